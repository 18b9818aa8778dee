/*
 * Checks the modifier and button helpers: each classification predicate compares the whole set, so
 * an extra flag turns a match off. AxisLockHorizontal picks the locked axis, and a tie goes
 * vertical. PanPress saves the running tool and cursor and switches to Pan, and PanRelease
 * restores them once. PanStep moves the scroll offsets with the cursor's travel since the last
 * sheet position.
 */
#include "model/ShiftState.h"

#include <gtest/gtest.h>

// Each row gives a set and the three expected answers; a single extra flag makes a true answer
// false, so ssLeft | ssAlt is not "left held" and ssLeft | ssCtrl | ssShift is not a Ctrl press.
TEST(ShiftState, ClassificationComparesTheWholeSet)
{
    struct Row {
        unsigned set;
        bool noButton, leftHeld, pressWithCtrl;
    };
    const Row rows[] = {
        {0, true, false, false},
        {ssCtrl, true, false, false},
        {ssShift, false, false, false},
        {ssAlt, false, false, false},
        {ssCtrl | ssShift, false, false, false},
        {ssLeft, false, true, false},
        {ssLeft | ssCtrl, false, true, true},
        {ssLeft | ssShift, false, true, false},
        {ssLeft | ssAlt, false, false, false},
        {ssLeft | ssCtrl | ssShift, false, false, false},
        {ssLeft | ssDouble, false, false, false},
        {ssRight, false, false, false},
        {ssLeft | ssRight, false, false, false},
        {ssMiddle | ssCtrl, false, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ShiftNoButton(r.set), r.noButton) << r.set;
        EXPECT_EQ(ShiftLeftHeld(r.set), r.leftHeld) << r.set;
        EXPECT_EQ(ShiftPressWithCtrl(r.set), r.pressWithCtrl) << r.set;
    }
    // A right or middle button makes a pan button even when left is held with it.
    EXPECT_TRUE(ShiftPanButton(ssRight | ssLeft));
    EXPECT_TRUE(ShiftPanButton(ssMiddle));
    EXPECT_FALSE(ShiftPanButton(ssLeft | ssCtrl));
}

TEST(ShiftState, AxisLockTiesAreVertical)
{
    // 110,103 against 100,100 moves 10 across and 3 down, so horizontal; 105,95 moves 5 each way,
    // a tie, so vertical.
    EXPECT_TRUE(AxisLockHorizontal(110, 103, 100, 100));
    EXPECT_FALSE(AxisLockHorizontal(103, 110, 100, 100));
    EXPECT_FALSE(AxisLockHorizontal(105, 95, 100, 100));
    EXPECT_FALSE(AxisLockHorizontal(100, 100, 100, 100));
    EXPECT_TRUE(AxisLockHorizontal(90, 101, 100, 100));
}

TEST(ShiftState, PanSuspendsAndResumesTheTool)
{
    Document doc;
    PanState pan;
    doc.Section.ToolMode = TToolMode::Polyline;
    // 35 is the cursor shown before the press; it is kept to hand back on release.
    int cursor = PanPress(doc.Section, pan, 35);
    EXPECT_EQ(cursor, PanCursor);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::Pan);
    // A second pan button while panning keeps the saved tool.
    cursor = PanPress(doc.Section, pan, cursor);
    EXPECT_EQ(cursor, PanCursor);
    // The release returns the saved cursor, or -1 when no pan is running.
    EXPECT_EQ(PanRelease(doc.Section, pan), 35);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::Polyline);
    // The second release finds no pan and changes nothing.
    EXPECT_EQ(PanRelease(doc.Section, pan), -1);
    EXPECT_EQ(doc.Section.ToolMode, TToolMode::Polyline);
}

TEST(ShiftState, PanStepMovesTheOffsetsWithTheCursor)
{
    Document doc;
    ViewInput input;
    input.LastSheetX = 100;
    input.LastSheetY = 200;
    doc.Section.ScrollX = 10;
    doc.Section.ScrollY = -5;
    // The cursor moved +30 in x and -20 in y; ScrollX gains 30 (10 to 40) and ScrollY gains 20 (-5
    // to 15), so y moves against the cursor's sign.
    PanStep(doc.Section, input, 130, 180);  // right and up
    EXPECT_EQ(doc.Section.ScrollX, 40);
    EXPECT_EQ(doc.Section.ScrollY, 15);
}
