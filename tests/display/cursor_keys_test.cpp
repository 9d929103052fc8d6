// The cursor keys move the cursor exactly as the wheel does: same command, same read-outs.
#include <gtest/gtest.h>

#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

TEST_F(MainFormTest, ArrowKeysSendTheWheelsCursorCommand) {
    Open();
    const std::int32_t start = form->Display().CursorCh;
    form->MouseWheel(true);
    const std::vector<std::string> wheel = Commands();
    const std::string wheelLabel = Text("Label3");
    ASSERT_FALSE(wheel.empty());

    // A single Left move returns the cursor to where it was before the wheel step.
    form->CursorKeyDown(CursorKey::Left, false);
    EXPECT_EQ(form->Display().CursorCh, start);
    // The traffic is cleared so that only the Right key's commands are compared with the wheel's.
    t.traffic.clear();
    form->CursorKeyDown(CursorKey::Right, false);
    EXPECT_EQ(Commands(), wheel);
    EXPECT_EQ(Text("Label3"), wheelLabel);
}

TEST_F(MainFormTest, ShiftMovesTenAndHomeEndGoToTheDisplayedEnds) {
    const std::int32_t start = form->Display().CursorCh;
    // Shift makes each step 10 channels, so two shifted Left presses go from start + 10 to start -
    // 10.
    form->CursorKeyDown(CursorKey::Right, true);
    EXPECT_EQ(form->Display().CursorCh, start + 10);
    form->CursorKeyDown(CursorKey::Left, true);
    form->CursorKeyDown(CursorKey::Left, true);
    EXPECT_EQ(form->Display().CursorCh, start - 10);
    form->CursorKeyDown(CursorKey::Home, false);
    EXPECT_EQ(form->Display().CursorCh, form->Display().DispStartCh);
    EXPECT_EQ(Text("Label3"), std::to_string(form->Display().DispStartCh));
    // End goes to the displayed end with or without Shift.
    form->CursorKeyDown(CursorKey::End, true);
    EXPECT_EQ(form->Display().CursorCh, form->Display().DispEndCh);
}

}  // namespace
}  // namespace ztmca
