// The print commands of the main window on a fake desktop: where the page goes, what happens on
// failure, and the colour scheme around the hard copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

struct PrintCommands : MainFormTest {
    PrintPart& print() { return form->Print; }
    // True only when the back colour is black and the text is white together, so a mixed scheme
    // counts as neither dark nor light.
    bool Dark() const { return form->Display().BackColor == colours::kBlack && form->Display().TextColor == colours::kWhite; }
};

TEST_F(PrintCommands, WithoutAPrintQueueTheReportGoesIntoANamedPdf) {
    form->State().Memory.CurrentName = "gamma.dat";
    // The file dialogs take these answers in order, and an empty path stands for a cancelled
    // dialog. Each of the three clicks below uses one answer.
    host.paths = {"", "/tmp/first.pdf", "/tmp/second.pdf"};
    form->Click("PlotLpt");  // cancelled: nothing printed, nothing kept
    EXPECT_TRUE(host.printTargets.empty());
    EXPECT_EQ(print().LastPdfName(), "");

    form->Click("PlotLpt");
    ASSERT_EQ(host.printTargets.size(), 1u);
    EXPECT_EQ(host.printTargets[0].PdfPath, "/tmp/first.pdf");
    // The title is "Report plot of " followed by the current memory's name.
    EXPECT_EQ(host.printTargets[0].Title, "Report plot of gamma.dat");
    EXPECT_TRUE(host.page.ended);
    // fileDialogs records every dialog shown, including the cancelled one at index 0.
    EXPECT_EQ(host.fileDialogs[1].Filter, "PDF (*.pdf)|*.pdf");
    EXPECT_EQ(host.fileDialogs[1].DefaultExt, "pdf");

    form->Click("PlotLpt");  // the last name is offered again
    // InitialDir carries the whole path chosen last, not just its folder.
    EXPECT_EQ(host.fileDialogs[2].InitialDir, "/tmp/first.pdf");
    EXPECT_EQ(print().LastPdfName(), "/tmp/second.pdf");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(PrintCommands, TheReportShowsTheDisplayedSpectrumAndTheDesktopsDate) {
    host.hasPrinter = true;
    form->State().Memory.CurrentName = "gamma.dat";
    form->State().Acq.RealTime = 1234;
    form->Display().DispStartCh = 100;
    form->Display().DispEndCh = 355;
    form->Click("PlotLpt");
    ASSERT_EQ(host.printTargets.size(), 1u);
    EXPECT_EQ(host.printTargets[0].PdfPath, "");  // on the printer, without asking
    EXPECT_TRUE(host.fileDialogs.empty());
    // A real time of 1234 shows as "   123.4": divided by ten, with one decimal, right-aligned in
    // eight characters.
    for (const char* text : {"gamma.dat", "   123.4", "100", "355", "2026/12/11", "9:30:15"})
        EXPECT_NE(host.page.FindText(text), nullptr) << text;  // the date and time come trimmed
}

TEST_F(PrintCommands, SetUpPrintKeepsItsChoiceAndCancelChangesNothing) {
    host.hasPrinter = true;
    // true asks for a file and false for the printer. No value means the setup dialog was
    // cancelled, which keeps the earlier choice.
    host.setupAnswer = true;  // print to file
    form->Click("SetupPrint");
    EXPECT_TRUE(print().PrintToFile());
    host.setupAnswer.reset();
    form->Click("SetupPrint");
    EXPECT_TRUE(print().PrintToFile());
    EXPECT_EQ(host.printerSetups, 2);

    host.paths = {"/tmp/chosen.pdf"};
    form->Click("PlotLpt");  // a queue exists, but a file was asked for
    ASSERT_EQ(host.printTargets.size(), 1u);
    EXPECT_EQ(host.printTargets[0].PdfPath, "/tmp/chosen.pdf");

    host.setupAnswer = false;
    form->Click("SetupPrint");
    EXPECT_FALSE(print().PrintToFile());
}

TEST_F(PrintCommands, AFailedPrintIsReportedWithItsReasonAndChangesNothing) {
    struct Case {
        const char* button;
        std::string begin, end, window;
        const char* reason;
    };
    // Each case makes one host step fail. The report fails at the page's begin or end, and the
    // hard copy fails while printing the window.
    const Case cases[] = {
        {"PlotLpt", "the folder /nowhere does not exist", "", "", "the folder /nowhere does not exist"},
        {"PlotLpt", "", "the printer lp reported an error", "", "the printer lp reported an error"},
        {"PrintSpec", "", "", "no file can be created in the folder /ro", "no file can be created in the folder /ro"},
    };
    for (const Case& c : cases) {
        // All three failure strings are set again each round, so one case's failure cannot carry
        // into the next.
        host.errors.clear();
        host.beginError = c.begin;
        host.endError = c.end;
        host.windowError = c.window;
        host.paths = {"/nowhere/report.pdf"};
        form->Click(c.button);
        ASSERT_EQ(host.errors.size(), 1u) << c.reason;
        EXPECT_EQ(host.errors[0], std::string("Printing failed: ") + c.reason);
        EXPECT_EQ(print().LastPdfName(), "") << c.reason;
        EXPECT_TRUE(Dark()) << c.reason;
    }
}

TEST_F(PrintCommands, TheHardCopyIsLightAndTheWindowEndsDarkInTheSameScale) {
    struct Case {
        bool startLight;
        bool log;
        bool fails;
    };
    // Four combinations of starting scheme, scale and failure. During the capture the window must
    // be light, with black text on white and a white plot blank. Afterwards it must be dark in
    // every case, even one that began light or failed, with an unchanged LogScale and a black
    // channel strip.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true},
                         Case{false, false, true}}) {
        if (c.log)
            form->Click("LogDisp");
        else
            form->View.DrawLinearAxis(true);
        // Button2 toggles the scheme, so it is clicked only when the current scheme differs from
        // the wanted start.
        if (c.startLight != !Dark()) form->Click("Button2");
        ASSERT_EQ(Dark(), !c.startLight);
        const int scale = form->Display().LogScale;

        bool printedLight = false;
        Colour plotAtPrint = 0;
        host.onWindowPrinted = [&] {
            printedLight = form->Display().BackColor == colours::kWhite && form->Display().TextColor == colours::kBlack;
            plotAtPrint = form->Bitmaps().PlotBlank.Pixel(5, 5);
        };
        host.windowError = c.fails ? "the printer lp reported an error" : "";
        host.paths = {"/tmp/window.pdf"};
        form->Click("PrintSpec");
        EXPECT_TRUE(printedLight) << c.startLight << c.log;
        EXPECT_EQ(plotAtPrint, colours::kWhite);
        EXPECT_TRUE(Dark()) << c.startLight << c.log;
        EXPECT_EQ(form->Bitmaps().PlotBlank.Pixel(5, 5), colours::kBlack);
        EXPECT_EQ(form->Display().LogScale, scale);
        EXPECT_EQ(form->Bitmaps().ChannelStrip.Pixel(5, 0), colours::kBlack);
    }
    // Only the two failing cases report an error, one each.
    EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(PrintCommands, ACancelledPdfNameLeavesTheWindowAlone) {
    int printed = 0;
    // With no path queued, the hard copy's dialog is cancelled: no capture happens, and the window
    // keeps the light scheme that Button2 set.
    host.onWindowPrinted = [&] { ++printed; };
    form->Click("Button2");  // light
    form->Click("PrintSpec");
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(form->Display().BackColor, colours::kWhite);
}

TEST_F(PrintCommands, TheSetUpsFileIsUsedWithoutAskingAndAnExistingOneIsReplacedOnlyWhenTheOperatorSays) {
    const std::string pdf = (std::filesystem::temp_directory_path() / "ztmca-setup-print.pdf").string();
    std::filesystem::remove(pdf);
    host.setupAnswer = true;
    // A file chosen in the setup dialog is then used by both print commands without a file dialog.
    host.setupFile = pdf;
    form->Click("SetupPrint");
    form->Click("PlotLpt");
    EXPECT_TRUE(host.fileDialogs.empty());
    EXPECT_TRUE(host.questions.empty());  // nothing there yet
    ASSERT_EQ(host.printTargets.size(), 1u);
    EXPECT_EQ(host.printTargets[0].PdfPath, pdf);

    // Writing the file makes it exist, so each later hard copy asks before replacing it.
    std::ofstream(pdf) << "an earlier report";
    // Only answer 0 prints, which raises the count to two. Answers 1 and -1 leave the count at
    // one.
    for (const auto& [answer, printed] : {std::pair{1, 1u}, std::pair{-1, 1u}, std::pair{0, 2u}}) {
        host.answers = {answer};
        form->Click("PrintSpec");
        EXPECT_EQ(host.printTargets.size(), printed) << answer;
        EXPECT_EQ(host.questions.back(), pdf + " exists. Overwrite it?");
        EXPECT_EQ(host.questionButtons.back(), (std::vector<std::string>{"Overwrite", "Cancel"}));
        EXPECT_TRUE(Dark());
    }
    EXPECT_TRUE(host.fileDialogs.empty());
    std::filesystem::remove(pdf);
}

TEST_F(PrintCommands, ReportAndHardCopyOfferTheirOwnNames) {
    // The dialogs run in this order: report, cancelled hard copy, hard copy, cancelled report,
    // cancelled hard copy. A cancelled dialog leaves the offer unchanged, and each command offers
    // its own last path.
    host.paths = {"/tmp/r.pdf", "", "/tmp/h.pdf", "", ""};
    form->Click("PlotLpt");
    form->Click("PrintSpec");  // cancelled
    EXPECT_EQ(host.fileDialogs[0].InitialDir, "report.pdf");
    EXPECT_EQ(host.fileDialogs[1].InitialDir, "hardcopy.pdf");
    form->Click("PrintSpec");
    form->Click("PlotLpt");
    form->Click("PrintSpec");
    EXPECT_EQ(host.fileDialogs[3].InitialDir, "/tmp/r.pdf");
    EXPECT_EQ(host.fileDialogs[4].InitialDir, "/tmp/h.pdf");
}

}  // namespace
}  // namespace ztmca
