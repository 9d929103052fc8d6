// Each file dialog of the window names the kind of file whose folder it starts in and remembers.
#include <gtest/gtest.h>

#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

TEST_F(MainFormTest, EachFileDialogNamesTheFolderOfItsKind) {
    const struct {
        const char* command;
        std::string_view kind;
    } cases[] = {
        {"Write1", folders::kSpectra},    {"Read1", folders::kSpectra},     {"Write2", folders::kDumps},
        {"SaveAcqInf", folders::kInformation}, {"Export1", folders::kExchange}, {"Import1", folders::kExchange},
        {"SaveRois1", folders::kRois},    {"LoadRois1", folders::kRois},    {"SavePicture1", folders::kPictures},
        {"PrintSpec", folders::kReports},
        // The recovery copies' folder is the program's own: never remembered.
        {"Recover1", {}},
    };
    for (const auto& c : cases) {
        host.fileDialogs.clear();
        form->Click(c.command);
        ASSERT_FALSE(host.fileDialogs.empty()) << c.command;
        EXPECT_EQ(host.fileDialogs.back().FolderKind, c.kind) << c.command;
    }
}

}  // namespace
}  // namespace ztmca
