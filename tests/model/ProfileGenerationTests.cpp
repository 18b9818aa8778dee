/*
 * Tests for the profile drawing built from a rod layer. GenerateProfile copies a shown vector
 * background into the profile, appends an upper wall, a lower wall and a dashed axis polyline, and
 * records their positions in PipeTopLineIndex, PipeBottomLineIndex and PipeAxisLineIndex.
 * ChangePipeDiameter later finds those lines again, even after deletions shift them, and rewrites
 * their points. DeleteMarkedProfileElements leaves an undo copy that RestoreProfileFromUndo brings
 * back and CloseProfile drops. ParsePipeDiameter and the numeric key rule decide the diameter text
 * before any of this runs.
 */
#include "model/ProfileGeneration.h"

#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "drawing/Numbers.h"
#include "model/NumericFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A two-point ekLine from (x1, y1) to (x2, y2), used for background elements and for elements the
// user drew.
GElement Line(double x1, double y1, double x2, double y2)
{
    return MakeElement(ekLine, {DPunkt{x1, y1}, DPunkt{x2, y2}});
}

// Three Projekt rods from (1000, 5000) down to (1276, 4940), numbered 1 .. 3.
void AddDesignRods(Document& doc)
{
    // Each rod starts where the previous one ends and runs 92 to the right and 20 down, so the
    // pipe axis is the four points of AxisOfDesignRods.
    doc.Project.DesignRods.push_back(PlacedRod(1, 1000, 5000, 1092, 4980));
    doc.Project.DesignRods.push_back(PlacedRod(2, 1092, 4980, 1184, 4960));
    doc.Project.DesignRods.push_back(PlacedRod(3, 1184, 4960, 1276, 4940));
}

void AddBackground(Document& doc, int count)
{
    // Both background flags are set, so the test runs with a shown vector background; element i
    // spans x from 10·i to 10·i + 5, which keeps each copy distinguishable.
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = true;
    for (int i = 0; i < count; ++i)
        doc.Project.Background.Vector.Elements.push_back(Line(10 * i, 0, 10 * i + 5, 100));
}

// The start of each design rod followed by the end of the last one: the expected points of every
// pipe line before its vertical shift.
const std::vector<DPunkt> AxisOfDesignRods = {
    {1000, 5000}, {1092, 4980}, {1184, 4960}, {1276, 4940}};

// The element is the pipe line shifted by dy from the axis, in the pipe's look.
void ExpectPipeLine(const Document& doc, int index, double dy, int lineStyle, const std::vector<DPunkt>& axis)
{
    // ASSERT rather than EXPECT, so an index of -1 from a missing pipe line ends the check before
    // the vector is indexed.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, int(doc.Project.ProfileDrawing.Elements.size()));
    const GElement& e = doc.Project.ProfileDrawing.Elements[std::size_t(index)];
    EXPECT_EQ(e.Kind, ekPolyline);
    EXPECT_EQ(e.LineStyle, lineStyle);
    EXPECT_EQ(e.LineColor, doc.Paint.AsBuiltColor);
    EXPECT_EQ(e.LineWidth, doc.Paint.PipeLineWidth);
    EXPECT_EQ(e.FillStyle, fsClear);
    ASSERT_EQ(e.Points.size(), axis.size());
    for (std::size_t i = 0; i < axis.size(); ++i) {
        EXPECT_EQ(e.Points[i].x, axis[i].x) << i;
        // x stays on the axis while y moves by dy, so the walls are the axis lifted and lowered by
        // the half width.
        EXPECT_EQ(e.Points[i].y, axis[i].y + dy) << i;
    }
}

int CountPolylines(const Document& doc)
{
    int n = 0;
    for (const GElement& e : doc.Project.ProfileDrawing.Elements)
        n += e.Kind == ekPolyline;
    return n;
}

} // namespace

TEST(ProfileGeneration, PipeHalfWidthIsTheDiameterAtTheVerticalScaleRoundedToEven)
{
    struct Case {
        double diameter, scale, r;
    } cases[] = {
        {200, 100, 10}, {200, 250, 4}, {250, 100, 12}, {270, 100, 14}, {0, 100, 0}, {160, 100, 8}, {200, 0, 0},
    };
    // The expected half widths fit diameter × 5 / scale with halves going to the even integer: 250
    // at 1:100 gives 12.5 and so 12, 270 gives 13.5 and so 14, and 200 at 1:250 gives 4; a zero
    // diameter or a zero scale gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(PipeHalfWidth(c.diameter, c.scale), c.r) << c.diameter << " at 1:" << c.scale;
}

TEST(ProfileGeneration, BackgroundCopiesThenThreePipeLinesInTheAsBuiltColour)
{
    Document doc;
    AddBackground(doc, 10);
    // The copy of this selected element is expected to come back normal in the profile, while the
    // background keeps its selection.
    doc.Project.Background.Vector.Elements[4].State = esSelected;
    AddDesignRods(doc);
    doc.Settings.CurrentLayer = 0;  // Projekt, drawn in the Realizacja colour all the same
    // An annotation left in progress is expected to be cleared by generation.
    doc.Scratch.AnnotationElement.InProgress = 1;
    GenerateProfile(doc, 200);

    // Ten background copies come first, then the pipe lines at 10, 11 and 12; 200 at the default
    // 1:100 gives a half width of 10, as in the first case of the table above.
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 13u);
    EXPECT_EQ(doc.Project.PipeTopLineIndex, 10);
    EXPECT_EQ(doc.Project.PipeBottomLineIndex, 11);
    EXPECT_EQ(doc.Project.PipeAxisLineIndex, 12);
    ExpectPipeLine(doc, 10, +10, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 11, -10, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 12, 0, lsDash, AxisOfDesignRods);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[4].State, esNormal);
    EXPECT_EQ(doc.Project.Background.Vector.Elements[4].State, esSelected);  // the background is not touched
    EXPECT_EQ(doc.Scratch.AnnotationElement.InProgress, 0);
    ASSERT_EQ(doc.Scratch.ProfileRods.size(), 3u);
    for (const TOdcinek& rod : doc.Scratch.ProfileRods)
        EXPECT_EQ(rod.PipeDiameter, 200.0);
    EXPECT_EQ(doc.Session.ProfileUndo.Imported.size(), 13u);  // the undo point of the fresh profile
    // The extent matches the largest x of the axis, 1276, and its highest y raised by the half
    // width, 5000 + 10 = 5010.
    EXPECT_EQ(doc.Profile.Width, 1276);
    EXPECT_EQ(doc.Profile.Height, 5010);
}

TEST(ProfileGeneration, RodsOutOfOrderOrSharingANumberGivePointsInNumberOrder)
{
    Document doc;
    // Layer 1 takes the correction rods, listed here in the order 3, 1, 2; the axis must still
    // come out in number order.
    doc.Settings.CurrentLayer = 1;
    doc.Project.CorrectionRods.push_back(PlacedRod(3, 1184, 4960, 1276, 4940));
    doc.Project.CorrectionRods.push_back(PlacedRod(1, 1000, 5000, 1092, 4980));
    doc.Project.CorrectionRods.push_back(PlacedRod(2, 1092, 4980, 1184, 4960));
    GenerateProfile(doc, 200);
    ExpectPipeLine(doc, doc.Project.PipeAxisLineIndex, 0, lsDash, AxisOfDesignRods);

    // Two rods numbered 2 and none numbered 3: every entry is a rod, equal
    // numbers in layer order.
    Document twin;
    twin.Project.DesignRods.push_back(PlacedRod(2, 200, 50, 300, 50));
    twin.Project.DesignRods.push_back(PlacedRod(1, 100, 50, 200, 50));
    twin.Project.DesignRods.push_back(PlacedRod(2, 300, 50, 400, 50));
    GenerateProfile(twin, 200);
    ASSERT_EQ(twin.Scratch.ProfileRods.size(), 3u);
    EXPECT_EQ(twin.Scratch.ProfileRods[0].StartNode.X, 100);
    EXPECT_EQ(twin.Scratch.ProfileRods[1].StartNode.X, 200);
    EXPECT_EQ(twin.Scratch.ProfileRods[2].StartNode.X, 300);
    // The points follow the sorted rods from 100 to 400, not the entry order 200, 100, 300.
    ExpectPipeLine(twin, twin.Project.PipeAxisLineIndex, 0, lsDash, {{100, 50}, {200, 50}, {300, 50}, {400, 50}});
}

TEST(ProfileGeneration, GeneratingAgainReplacesThePipeInsteadOfAddingASecond)
{
    Document doc;  // no background: the profile keeps its own elements
    AddDesignRods(doc);
    GenerateProfile(doc, 200);
    // Pushed after the first three pipe lines, so it sits at index 3.
    doc.Project.ProfileDrawing.Elements.push_back(Line(0, 0, 50, 50));  // an element the user drew
    doc.Project.DesignRods[2]->EndNode.Y = 4900;
    GenerateProfile(doc, 400);

    // The user's line is now at index 0: the old pipe lines were removed and the new ones appended
    // after it, and 400 at 1:100 doubles the half width to 20.
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 4u);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[0].Kind, ekLine);
    EXPECT_EQ(CountPolylines(doc), 3);
    std::vector<DPunkt> axis = AxisOfDesignRods;
    axis.back().y = 4900;
    ExpectPipeLine(doc, 1, +20, lsSolid, axis);
    ExpectPipeLine(doc, 2, -20, lsSolid, axis);
    ExpectPipeLine(doc, 3, 0, lsDash, axis);

    // An empty layer takes the pipe away and leaves nothing for "Zmień".
    doc.Project.DesignRods.clear();
    GenerateProfile(doc, 200);
    EXPECT_EQ(CountPolylines(doc), 0);
    EXPECT_EQ(doc.Project.PipeTopLineIndex, -1);
    EXPECT_FALSE(ChangePipeDiameter(doc, 300));
    // Only the user's line is left.
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements.size(), 1u);
}

TEST(ProfileGeneration, ChangingTheDiameterRewritesOnlyThePipeLinesAfterADelete)
{
    Document doc;
    AddBackground(doc, 10);
    AddDesignRods(doc);
    GenerateProfile(doc, 200);
    GElement note = Line(1100, 4000, 1100, 4100);
    note.Kind = ekPolyline;  // a polyline that is no pipe line
    doc.Project.ProfileDrawing.Elements.push_back(note);

    // A background copy before the pipe is deleted: the recorded positions
    // now hold the lower wall, the axis and the user's polyline.
    doc.Project.ProfileDrawing.Elements.erase(doc.Project.ProfileDrawing.Elements.begin() + 2);
    // Before the erase the pipe lines sat at 10, 11 and 12 and the note at 13; afterwards they are
    // at 9, 10, 11 and 12, and the recorded indices must follow.
    ASSERT_TRUE(ChangePipeDiameter(doc, 400));
    EXPECT_EQ(doc.Project.PipeTopLineIndex, 9);
    EXPECT_EQ(doc.Project.PipeBottomLineIndex, 10);
    EXPECT_EQ(doc.Project.PipeAxisLineIndex, 11);
    ExpectPipeLine(doc, 9, +20, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 10, -20, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 11, 0, lsDash, AxisOfDesignRods);
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 13u);
    // The note at 12 is a polyline too, yet it keeps its two points and its y of 4000, so only the
    // lines the pipe indices name are rewritten.
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[12].Points.size(), 2u);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[12].Points[0].y, 4000.0);

    // The upper wall deleted: the other two follow the diameter, nothing is
    // written in its place.
    doc.Project.ProfileDrawing.Elements.erase(doc.Project.ProfileDrawing.Elements.begin() + 9);
    ASSERT_TRUE(ChangePipeDiameter(doc, 100));
    // With the upper wall gone its index becomes -1; 100 at 1:100 gives the lower wall a half
    // width of 5.
    EXPECT_EQ(doc.Project.PipeTopLineIndex, -1);
    ExpectPipeLine(doc, 9, -5, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 10, 0, lsDash, AxisOfDesignRods);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements.size(), 12u);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[11].Points[0].y, 4000.0);
}

TEST(ProfileGeneration, ZeroDiameterLinesAreFoundAgainByTheirStyleAfterAnUndo)
{
    Document doc;
    AddDesignRods(doc);
    GenerateProfile(doc, 0);  // an empty diameter field: the three lines coincide
    ExpectPipeLine(doc, 0, 0, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, 2, 0, lsDash, AxisOfDesignRods);

    // Selecting the upper wall at index 0 and deleting it leaves two elements.
    doc.Project.ProfileDrawing.Elements[0].State = esSelected;
    DeleteMarkedProfileElements(doc);
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 2u);
    ASSERT_TRUE(RestoreProfileFromUndo(doc));
    ASSERT_TRUE(RestoreProfileFromUndo(doc));  // repeated, the same state
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), 3u);
    // Restored elements come back in the normal state, not selected.
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements[0].State, esNormal);

    // All three lines lie on the same points, so only their solid and dash styles tell the axis
    // from the walls; ChangePipeDiameter is expected to find all three.
    ASSERT_TRUE(ChangePipeDiameter(doc, 200));
    ExpectPipeLine(doc, doc.Project.PipeTopLineIndex, +10, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, doc.Project.PipeBottomLineIndex, -10, lsSolid, AxisOfDesignRods);
    ExpectPipeLine(doc, doc.Project.PipeAxisLineIndex, 0, lsDash, AxisOfDesignRods);
}

TEST(ProfileGeneration, DeleteRemovesEveryMarkedElementAndUndoNeedsACopy)
{
    Document doc;
    // A fresh document has no undo copy yet.
    EXPECT_FALSE(RestoreProfileFromUndo(doc));
    for (int i = 0; i < 4; ++i)
        doc.Project.ProfileDrawing.Elements.push_back(Line(i, 0, i, 10));
    for (GElement& e : doc.Project.ProfileDrawing.Elements)
        e.State = esSelected;
    DeleteMarkedProfileElements(doc);  // all selected: all go
    EXPECT_TRUE(doc.Project.ProfileDrawing.Elements.empty());
    // The delete itself left an undo copy of the four elements.
    ASSERT_TRUE(RestoreProfileFromUndo(doc));
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements.size(), 4u);
    // Closing the profile drops the copy, so undo fails again.
    CloseProfile(doc);
    EXPECT_TRUE(doc.Session.ProfileUndo.Imported.empty());
    EXPECT_FALSE(RestoreProfileFromUndo(doc));
}

TEST(ProfileGeneration, DiameterTextIsReadBeforeAnythingChanges)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"200", true, 200}, {"12,5", true, 12.5}, {"12.5", true, 12.5}, {"", true, 0},
                 {"abc", false, 0},  {"-5", false, 0},     {"1.234,5", false, 0}};
    for (const Case& c : cases) {
        // d starts at -1 so a refused text visibly leaves it untouched; the empty text is accepted
        // as 0, comma and dot both mark decimals, and a minus or a grouped number is refused.
        double d = -1;
        EXPECT_EQ(ParsePipeDiameter(QString::fromUtf8(c.text), d), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(d, c.value) << c.text;
        else
            EXPECT_EQ(d, -1) << c.text;
    }
}

// The diameter field's key rule: digits, backspace and one separator; no
// minus; Enter does not apply the diameter.
TEST(ProfileGeneration, DiameterFieldKeyRule)
{
    // The separator is fixed to a dot so the expected texts do not depend on the locale.
    SetDecimalSeparator(QLatin1Char('.'));
    const NumericFieldRule* rule = NumericFieldRuleOf(u"Profil_DzPrzew");
    ASSERT_NE(rule, nullptr);
    // No field takes the focus on Enter.
    EXPECT_EQ(rule->enterFocus, nullptr);
    // Simulates typing: each key is classified against the text so far; Accept appends it or, for
    // backspace (code 8), removes the last character; Separator appends the current decimal
    // separator; Enter and Drop leave the text as it is.
    auto type = [rule](QString text, const QString& keys) {
        for (QChar k : keys) {
            switch (ClassifyNumericKey(QString(k), text, rule->form)) {
            case NumericKey::Accept:
                if (k == QChar(8))
                    text.chop(1);
                else
                    text += k;
                break;
            case NumericKey::Separator:
                text += DecimalSeparator();
                break;
            case NumericKey::Enter:
            case NumericKey::Drop:
                break;
            }
        }
        return text;
    };
    // The typed comma is stored as the dot separator; a second separator of either kind is
    // dropped, and so are minus, letters, space and control code 7.
    EXPECT_EQ(type(QString(), QStringLiteral("12,5")), QStringLiteral("12.5"));
    EXPECT_EQ(type(QStringLiteral("12.5"), QStringLiteral(",.")), QStringLiteral("12.5"));
    EXPECT_EQ(type(QStringLiteral("20"), QStringLiteral("-a ")), QStringLiteral("20"));
    EXPECT_EQ(type(QStringLiteral("20"), QString(QChar(7))), QStringLiteral("20"));
    EXPECT_EQ(type(QStringLiteral("205"), QString(QChar(8))), QStringLiteral("20"));
    EXPECT_EQ(ClassifyNumericKey(QString(QChar(13)), QStringLiteral("20"), rule->form), NumericKey::Enter);
}
