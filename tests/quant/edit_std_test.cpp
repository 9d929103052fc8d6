// The standards editor: rows from the table, wt% into CF, the result column, saving and export.
#include <gtest/gtest.h>

#include "quant/edit_std_form.h"
#include "quant_fixture.h"

namespace ztmca {
namespace {

using testing::QuantTest;
using testing::ReadBytes;

class EditStdTest : public QuantTest {
protected:
    EditStdForm& Editor() {
        if (!editor) editor = std::make_unique<EditStdForm>(host, quant.Dm(), MeasuredSpectrumFacts{currentName, liveTime});
        return *editor;
    }
    const std::string& Text(const std::string& name) { return Editor()[name].Text; }
    std::unique_ptr<EditStdForm> editor;
};

// With every slot zeroed, each row gets an empty, unchecked element box, and the CF and K-ratio
// boxes are formatted from zeros. The wt% box keeps its design text, which is the control's own
// name. Rows 1 and 16 are the two ends, and rows 9 and 10 sit on either side of the change from
// one-digit to two-digit control names.
TEST_F(EditStdTest, TheAllZeroTableFillsEveryRow) {
    // The title is set before Editor() first builds the form, so the StdTableFile box shows it
    // exactly, leading spaces and brackets included.
    quant.Dm().StdTableTitle = "  [  t.ref  ]";
    for (int row : {1, 9, 10, 16}) {
        const std::string n = std::to_string(row);
        EXPECT_EQ(Text("StdNo" + n), "");
        EXPECT_FALSE(Editor()["StdNo" + n].Checked);
        // CF is shown 8 wide with 3 decimals, so 0 becomes "   0.000" and 0.5 becomes "   0.500".
        EXPECT_EQ(Text("Std" + n + "Cf"), "   0.000");
        // K-ratio is shown 9 wide with 2 decimals, then "  +/-  ", then the error 9 wide with 3
        // decimals: 100 and 2.5 give "   100.00  +/-    2.500".
        EXPECT_EQ(Text("Std" + n + "Kratio"), "     0.00  +/-    0.000");
        EXPECT_EQ(Text("Std" + n + "Wtper"), "Std" + n + "Wtper");
    }
    EXPECT_EQ(Text("StdTableFile"), "  [  t.ref  ]");
    EXPECT_EQ(Editor().Caption, "Zovo Standard Element Editer");
    EXPECT_EQ(Text("Kratio"), "K-Ratio");
    EXPECT_FALSE(Editor()["WtperON"].Checked);
}

// A name that is blank but not empty, with Active set, checks the row's box and labels it by
// number (slot 2 is "Std No. 3"). The row's other boxes keep their design texts.
TEST_F(EditStdTest, ABlankNameKeepsTheRowsDesignTexts) {
    Slot(2).ElementName[0] = ' ';
    Slot(2).Active = 1;
    EXPECT_EQ(Text("StdNo3"), "Std No. 3");
    // Row 10's slot is inactive, so its label stays empty.
    EXPECT_EQ(Text("StdNo10"), "");
    EXPECT_TRUE(Editor()["StdNo3"].Checked);
    EXPECT_EQ(Text("Std3Kratio"), "Std3Kratio");
    EXPECT_EQ(Text("Std3FileName"), "Std3FileName");
}

// In wt% mode each value is the K-ratio times CF: 100 × 0.5 = 50.00, and the error 2.5 × 0.5 =
// 1.250.
TEST_F(EditStdTest, TheResultColumnShowsKRatioOrWtPercent) {
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    Slot(0).KRatioPct = 100.0f;
    Slot(0).KRatioErrPct = 2.5f;
    Slot(0).ConvFactor = 1.0f;
    EXPECT_EQ(Text("Std1Kratio"), "   100.00  +/-    2.500");
    EXPECT_EQ(Text("StdNo1"), "Cu");
    EXPECT_EQ(Text("Std1FileName"), "cu.dat");
    // The CF is changed after the form was filled, so only the refill triggered by the click can
    // show 0.5.
    Slot(0).ConvFactor = 0.5f;
    Editor().Click("WtperON");
    EXPECT_EQ(Text("Kratio"), "Wt %");
    EXPECT_EQ(Text("Std1Kratio"), "    50.00  +/-    1.250");
    EXPECT_EQ(Text("Std1Cf"), "   0.500");
    // A second click turns the mode back off and refills the column with plain K-ratios.
    Editor().Click("WtperON");
    EXPECT_EQ(Text("Kratio"), "K-Ratio");
    EXPECT_EQ(Text("Std1Kratio"), "   100.00  +/-    2.500");
}

// Each parsed keystroke stores the wt% and CF = wt% / K-ratio, so with K-ratio 100, "5" gives
// 0.05. Text that fails to parse keeps the last good pair: a trailing 'x', an empty box, a lone
// '-', or 1e39, which is beyond float. " 2.5e1 " parses as 25, giving 0.25.
TEST_F(EditStdTest, TypingAWtPercentStoresItAndItsCfAtOnce) {
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    Slot(0).KRatioPct = 100.0f;
    Slot(0).ConvFactor = 1.0f;
    Editor();
    struct Step {
        const char* Text;
        float Wt, Cf;
    };
    // Each keystroke that converts updates the slot; one that does not changes nothing.
    for (const Step s : {Step{"5", 5.0f, 0.05f}, Step{"50", 50.0f, 0.5f}, Step{"50x", 50.0f, 0.5f},
                         Step{"", 50.0f, 0.5f}, Step{"-", 50.0f, 0.5f}, Step{" 2.5e1 ", 25.0f, 0.25f},
                         Step{"1e39", 25.0f, 0.25f}, Step{"50", 50.0f, 0.5f}}) {
        // Each call replaces the box's whole text; the keys are not appended.
        Editor().EnterText("Std1Wtper", s.Text);
        EXPECT_EQ(Slot(0).ChemWtPct, s.Wt) << s.Text;
        EXPECT_FLOAT_EQ(Slot(0).ConvFactor, s.Cf) << s.Text;
    }
    // The slot's CF changed with every step, but the CF box still shows 1.000, the value it had
    // when the form was built.
    EXPECT_EQ(Text("Std1Cf"), "   1.000");  // refreshed only by the next fill
    // Cancel only closes the form: the CF typed earlier (0.5 from "50") stays in the slot.
    Editor().Click("EditCancel");
    EXPECT_EQ(Editor().Result, ModalResult::Cancel);
    EXPECT_EQ(Slot(0).ConvFactor, 0.5f);
    EXPECT_TRUE(host.errors.empty());
}

// MakeStandard leaves the K-ratio at zero, so wt% / K-ratio cannot be formed. The wt% is stored
// but the CF keeps 0.8, and the problem is reported later, not on each keystroke.
TEST_F(EditStdTest, AZeroKRatioKeepsTheCfAndIsReportedOncePerEdit) {
    MakeStandard(1, "Zn", "zn.dat", 0, 10);
    Slot(1).ConvFactor = 0.8f;
    // "40." parses as 40, so the stored wt% ends at 40.
    for (const char* text : {"4", "40", "40."}) Editor().EnterText("Std2Wtper", text);
    EXPECT_EQ(Slot(1).ChemWtPct, 40.0f);
    EXPECT_EQ(Slot(1).ConvFactor, 0.8f);
    EXPECT_TRUE(host.errors.empty());
    // Leaving the box reports the pending zero-K-ratio problem. The second leave follows no new
    // typing and adds nothing, so exactly one error results.
    Editor().Leave("Std2Wtper");
    Editor().Leave("Std2Wtper");
    ASSERT_EQ(host.errors.size(), 1u);
    // The message names the row number together with its element.
    EXPECT_NE(host.errors[0].find("Std No. 2 (Zn)"), std::string::npos) << host.errors[0];
    EXPECT_EQ(Text("Std2Cf"), "   0.800");
    // Typed again and closed without leaving the box: the close reports it.
    Editor().EnterText("Std2Wtper", "41");
    // Closing while an unreported edit is pending reports it too, raising the count to two.
    Editor().Close();
    EXPECT_EQ(host.errors.size(), 2u);
    // The first click switches to wt% and the second switches back, so Std2Kratio is checked in
    // wt% mode (0 × 0.8) and Std2Cf in K-ratio mode. Neither may print inf or nan.
    for (const char* row : {"Std2Kratio", "Std2Cf"}) {
        Editor().Click("WtperON");
        EXPECT_EQ(Text(row).find("inf"), std::string::npos);
        EXPECT_EQ(Text(row).find("nan"), std::string::npos);
    }
}

// The two dialogs consume host.paths in order: the table first, then the CSV. The CSV gets a
// header and one CRLF-ended row per active slot, so inactive slot 4 is left out. wt% is K-ratio ×
// CF (39.5 × 2 = 79.00), a name with a comma is quoted, and the live time 1234 prints as 123.4, a
// tenth of it.
TEST_F(EditStdTest, SaveTableWritesTheTableAndExportWritesTheResults) {
    MakeStandard(0, "Cu", "cu.dat", 10, 20);
    MakeStandard(1, "Zn,a", "zn.dat", 30, 40);
    Slot(0).KRatioPct = 60.5f;
    Slot(0).KRatioErrPct = 1.25f;
    Slot(0).ConvFactor = 1.0f;
    Slot(1).KRatioPct = 39.5f;
    Slot(1).ConvFactor = 2.0f;
    MakeStandard(4, "Fe", "fe.dat", 0, 0);
    Slot(4).Active = 0;
    currentName = "brass.dat";
    liveTime = 1234;
    host.paths = {Path("t.ref"), Path("results.csv")};
    Editor().Click("SaveRef");
    Editor().Click("ExportRes");
    // The table file is always the full fixed size, however many slots are active.
    EXPECT_EQ(ReadBytes(dir / "t.ref").size(), kStdTableBytes);
    const auto csv = ReadBytes(dir / "results.csv");
    EXPECT_EQ(std::string(csv.begin(), csv.end()),
              "Element,Standard file,K-ratio %,3-sigma %,CF,wt %,Spectrum,Live time s\r\n"
              "Cu,cu.dat,60.50,1.250,1.000,60.50,brass.dat,123.4\r\n"
              "\"Zn,a\",zn.dat,39.50,0.000,2.000,79.00,brass.dat,123.4\r\n");
    EXPECT_EQ(host.fileDialogs[1].DefaultExt, "csv");
    // The table remembers the standards' folder, the results the reports'.
    EXPECT_EQ(host.fileDialogs[0].FolderKind, folders::kStandards);
    EXPECT_EQ(host.fileDialogs[1].FolderKind, folders::kReports);
    EXPECT_TRUE(host.errors.empty());
    // The directory does not exist, so the export fails, and the message carries the full target
    // path.
    host.paths = {Path("no/dir/results.csv")};
    Editor().Click("ExportRes");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "File Write Error ! " + Path("no/dir/results.csv"));
}

// None of these buttons or boxes changes the slot's Active, CF or wt%, and Ok only sets the modal
// result.
TEST_F(EditStdTest, OkAndCancelOnlyCloseAndTheOtherControlsWriteNothing) {
    MakeStandard(0, "Cu", "cu.dat", 10, 20);
    const StdEntry before = Slot(0);
    for (const char* button : {"InitRef", "UpDateRef", "StdNo1"}) Editor().Click(button);
    for (const char* box : {"Std1Kratio", "Std1Cf", "Std1FileName", "HVinKV", "TubeuA"}) Editor().EnterText(box, "5");
    EXPECT_EQ(Slot(0).Active, before.Active);
    EXPECT_EQ(Slot(0).ConvFactor, before.ConvFactor);
    EXPECT_EQ(Slot(0).ChemWtPct, before.ChemWtPct);
    Editor().Click("EditOk");
    EXPECT_EQ(Editor().Result, ModalResult::Ok);
}

}  // namespace
}  // namespace ztmca
