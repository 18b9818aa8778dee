// The text tool and the text window's steps: size and style mappings, the
// placing click, the live layout, storing a new or an edited text and
// giving it up.

#include "model/TextTool.h"

#include "drawing/TextStyles.h"
#include "model/EditTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a stored text at (x, y) with size control 17. All four points start at the same spot,
// SetTextBoxFromTopLeft then sets the box from it, and UpdateBounds refreshes the bounds from
// those points.
GElement Text(double x, double y, const char* text)
{
    GElement e;
    e.Reset();
    e.Kind = ekText;
    e.Text = QString::fromUtf8(text);
    SetTextSize(e, 17, DefaultSheetUnitsPerPixel);
    e.Points.assign(4, DPunkt{x, y});
    e.SetTextBoxFromTopLeft();
    e.UpdateBounds();
    return e;
}

}  // namespace

TEST(TextMappings, SizeIsSheetUnitsPerPixelTimesTheControlAndBackRoundsHalfToEven)
{
    GElement e;
    e.Reset();
    SetTextSize(e, 17, DefaultSheetUnitsPerPixel);
    // 17 times DefaultSheetUnitsPerPixel gives a real height of 39.9772; the whole height rounds
    // to 40, and dividing back gives 17.
    EXPECT_NEAR(e.TextHeightReal, 39.9772, 1e-12);
    EXPECT_EQ(e.TextHeight, 40);
    EXPECT_EQ(TextSizeOf(e, DefaultSheetUnitsPerPixel), 17);
    struct Case {
        double size;
        int back;
    };
    // Halves round to the even neighbour: 16.5 gives 16 and 17.5 gives 18, while 0.4 gives 0.
    for (const Case c : {Case{16.5, 16}, Case{17.5, 18}, Case{0.4, 0}, Case{999.0, 999}}) {
        e.TextHeightReal = c.size * DefaultSheetUnitsPerPixel;
        EXPECT_EQ(TextSizeOf(e, DefaultSheetUnitsPerPixel), c.back) << c.size;
    }
    // 5000 is held to the control's top of 999 before scaling, so the height is 999 × 2.0 = 1998.
    SetTextSize(e, 5000, 2.0);  // the control's range holds
    EXPECT_EQ(e.TextHeight, 1998);
}

TEST(TextMappings, StyleListItemsAndBack)
{
    struct Case {
        int item, weight, italic;
    };
    // Items 0 to 3 are normal, italic, bold and bold italic: weight 200 or 800, Italic 0 or 1.
    // Reading an element back gives the same item.
    const Case items[] = {{0, 200, 0}, {1, 200, 1}, {2, 800, 0}, {3, 800, 1}};
    for (const Case& c : items) {
        GElement e;
        e.Reset();
        ApplyFontStyle(e, c.item);
        EXPECT_EQ(e.FontWeight, c.weight);
        EXPECT_EQ(e.Italic, c.italic);
        EXPECT_EQ(FontStyleIndexOf(e, -1), c.item);
    }
    struct Back {
        int weight, italic, current, item;
    };
    // Read back, a weight below 400 is normal and one above 400 is bold. Exactly 400, or an Italic
    // other than 0 or 1, keeps the current item.
    const Back back[] = {
        {100, 0, 3, 0},  // below 400: normal
        {399, 1, 0, 1},
        {401, 0, 1, 2},  // above 400: bold
        {700, 1, 0, 3},
        {400, 0, 2, 2},  // 400 leaves the list as it is
        {400, 1, 1, 1},
        {200, 5, 3, 3},  // an odd slant too
    };
    for (const Back& b : back) {
        GElement e;
        e.FontWeight = b.weight;
        e.Italic = b.italic;
        EXPECT_EQ(FontStyleIndexOf(e, b.current), b.item) << b.weight << " " << b.italic;
    }
    // No selection changes nothing.
    GElement e;
    e.Reset();
    ApplyFontStyle(e, -1);
    // With item -1 the weight stays at the 100 that Reset gave.
    EXPECT_EQ(e.FontWeight, 100);
}

TEST(TextTool, StartPlaceTypeAndStoreInTheProfile)
{
    Document doc;
    doc.Project.ProfileDrawing.Elements = {Text(0, 0, "old")};
    doc.Project.ProfileDrawing.Elements[0].State = esSelected;
    // Beginning deselects the target drawing and sets the scratch element from the settings. Size
    // 20 gives height 47, and item 3 gives weight 800 with italic.
    BeginText(doc, &doc.Project.ProfileDrawing, TextSettings{0x00FF00, 20, 3});
    const GElement& e = doc.Scratch.EditElement;
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[0].State, esNormal);
    EXPECT_EQ(e.Kind, ekText);
    EXPECT_EQ(e.InProgress, 1);
    EXPECT_EQ(e.Points.size(), 4u);
    EXPECT_EQ(e.LineColor, 0x00FF00u);
    EXPECT_EQ(e.FontName, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(e.TextHeight, 47);
    EXPECT_EQ(e.FontWeight, 800);
    EXPECT_EQ(e.Italic, 1);

    // Point 0 goes to the click, and point 1 lies one text height below it, at 400 + 47.
    PlaceText(doc, 300, 400);
    EXPECT_EQ(e.State, esMarked);
    EXPECT_EQ(e.FillStyle, fsClear);
    EXPECT_DOUBLE_EQ(e.Points[0].x, 300);
    EXPECT_DOUBLE_EQ(e.Points[1].y, 400 + 47);

    // The typed text is stored, and the box gets its measured width from point 1 to point 2.
    LayOutLiveText(doc, QStringLiteral("Rzędna"));
    EXPECT_EQ(e.Text, QStringLiteral("Rzędna"));
    const double width = e.Points[2].x - e.Points[1].x;
    EXPECT_GT(width, 0);
    // The style changes the weight, not the box; the next text or size does.
    ApplyFontStyle(doc.Scratch.EditElement, 0);
    EXPECT_DOUBLE_EQ(e.Points[2].x - e.Points[1].x, width);

    // "Wprowadź" in the profile: the profile's undo copy only.
    doc.Project.Background.HasVector = true;
    // false sends the text to the profile. A normal copy is appended, an undo copy is taken of the
    // profile only, and the scratch element is emptied.
    ASSERT_TRUE(StoreNewText(doc, false));
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 2u);
    const GElement& stored = doc.Project.ProfileDrawing.Elements[1];
    EXPECT_EQ(stored.Text, QStringLiteral("Rzędna"));
    EXPECT_EQ(stored.State, esNormal);
    EXPECT_EQ(stored.InProgress, 0);
    EXPECT_EQ(doc.Session.ProfileUndo.Imported.size(), 1u);
    EXPECT_FALSE(doc.Session.BackgroundUndo.UndoCopyTaken);
    EXPECT_EQ(e.InProgress, 0);
    EXPECT_TRUE(e.Text.isEmpty());
    // The profile's width grows to take in the text placed at x 300.
    EXPECT_GT(doc.Profile.Width, 300);
}

TEST(TextTool, TurnedTextIsLaidOutAboutItsFirstPoint)
{
    Document doc;
    BeginText(doc, nullptr, TextSettings{});
    PlaceText(doc, 100, 100);
    // 900 is a quarter turn, which moves point 1 sideways from point 0 instead of down.
    doc.Scratch.EditElement.Orientation = 900;
    LayOutLiveText(doc, QStringLiteral("ab"));
    const GElement& e = doc.Scratch.EditElement;
    // Turned by 90 degrees: the top-left corner goes to the left of point 0.
    EXPECT_NEAR(e.Points[1].x, 100 - e.TextHeight, 1e-9);
    EXPECT_NEAR(e.Points[1].y, 100, 1e-9);
}

// A new size lays the typed text out again and touches no drawing.
TEST(TextTool, SizeChangeLaysTheTypedTextOutAgain)
{
    Document doc;
    GGrafika& g = doc.Project.Background.Vector;
    doc.Project.Background.HasVector = true;
    g.Elements = {Text(0, 0, "a"), Text(0, 100, "b")};
    BeginText(doc, &g, TextSettings{});
    PlaceText(doc, 0, 0);
    doc.MarkProjectSaved();
    // Size 30 gives height 71; the typed text is laid out again, no drawing is written, and the
    // project stays unmarked.
    ChangeTextSize(doc, 30, QStringLiteral("xyz"), DefaultSheetUnitsPerPixel);
    EXPECT_EQ(g.Elements[0].Text, QStringLiteral("a"));
    EXPECT_EQ(g.Elements[1].Text, QStringLiteral("b"));
    EXPECT_FALSE(doc.ProjectChanged());
    EXPECT_EQ(doc.Scratch.EditElement.TextHeight, 71);
    EXPECT_EQ(doc.Scratch.EditElement.Text, QStringLiteral("xyz"));
    EXPECT_DOUBLE_EQ(doc.Scratch.EditElement.Points[1].y, 71);
}

TEST(TextTool, ChangeAndCancelOfAPickedTextNeverWriteThroughAStaleIndex)
{
    Document doc;
    GGrafika& g = doc.Project.Background.Vector;
    doc.Project.Background.HasVector = true;
    g.Elements = {Text(0, 0, "first"), Text(0, 100, "second")};
    // Picking keeps the element's text, so a cancel can give it back later.
    PickTextForEditing(doc, g.Elements[1]);
    EXPECT_EQ(doc.Scratch.SavedElementText, QStringLiteral("second"));
    LayOutLiveText(doc, QStringLiteral("changed"));
    // Index 1 still names a text, so the store writes through and succeeds.
    ASSERT_TRUE(StoreEditedText(doc, &g, 1, true));
    EXPECT_EQ(g.Elements[1].Text, QStringLiteral("changed"));
    EXPECT_EQ(g.Elements[1].State, esNormal);
    EXPECT_FALSE(doc.Session.BackgroundUndo.UndoCopyTaken);  // "Zmień" takes no undo copy

    // "Anuluj" gives the picked text back even after the element changed.
    PickTextForEditing(doc, g.Elements[0]);
    g.Elements[0].Text = QStringLiteral("typed over");
    g.Elements[0].State = esSelected;
    // The cancel writes the saved text back at index 0, returns it to normal, and empties the
    // scratch element.
    CancelText(doc, &g, 0);
    EXPECT_EQ(g.Elements[0].Text, QStringLiteral("first"));
    EXPECT_EQ(g.Elements[0].State, esNormal);
    EXPECT_EQ(doc.Scratch.EditElement.InProgress, 0);
    EXPECT_TRUE(doc.Scratch.EditElement.Text.isEmpty());

    // After a delete the index names nothing, or something else.
    PickTextForEditing(doc, g.Elements[1]);
    g.Elements.erase(g.Elements.begin());
    // After the erase only one element is left, so index 1 names nothing and the store fails.
    EXPECT_FALSE(StoreEditedText(doc, &g, 1, true));
    CancelText(doc, &g, 1);
    GElement line;
    line.Reset();
    line.Kind = ekLine;
    line.Points = {DPunkt{0, 0}, DPunkt{5, 5}};
    g.Elements.insert(g.Elements.begin(), line);
    // Index 0 now holds a line, not a text, so nothing is written and the text at 1 keeps
    // "changed".
    EXPECT_FALSE(StoreEditedText(doc, &g, 0, true));
    EXPECT_EQ(g.Elements[0].Kind, ekLine);
    EXPECT_EQ(g.Elements[1].Text, QStringLiteral("changed"));
}

TEST(TextTool, NewTextInTheSectionMakesItsDrawingWhenThereIsNone)
{
    Document doc;
    BeginText(doc, nullptr, TextSettings{});
    PlaceText(doc, 10, 10);
    LayOutLiveText(doc, QStringLiteral("x"));
    // With no section drawing, storing makes one, sets HasVector and adds the text to it.
    ASSERT_TRUE(StoreNewText(doc, true));
    EXPECT_TRUE(doc.Project.Background.HasVector);
    EXPECT_EQ(doc.Project.Background.Vector.Elements.size(), 1u);
    EXPECT_FALSE(doc.Session.BackgroundUndo.UndoCopyTaken);  // there was nothing to copy
    // Not a text: nothing is stored.
    doc.Scratch.EditElement.Kind = ekLine;
    EXPECT_FALSE(StoreNewText(doc, true));
}
