// What the edit tools, the handles and the background commands leave in a
// drawing is what the project file and an element block give back: every
// kind of element, after every edit, read back with the same points and look.
// The files keep an ellipse as its centre, half axes and angle and a joint
// mark's centre as its first point, so those stored values must follow the
// points through every edit; an arc's stored circle must too (the DXF
// writer takes it). Every edit marks the project as changed.

#include "drawing/ArcGeometry.h"
#include "drawing/DxfWriter.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"
#include "drawing/TextStyles.h"
#include "model/BackgroundCommands.h"
#include "model/BackgroundUnit.h"
#include "model/EditTools.h"
#include "model/HandleDrag.h"
#include "model/Options.h"
#include "model/ProjectFile.h"
#include "model/ShiftState.h"
#include "model/ViewExtents.h"
#include "common/BackgroundEditFixture.h"
#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

namespace {

DPunkt P(double x, double y) { return DPunkt{x, y}; }

// ---- the kinds, as the drawing tools and the imports make them

GElement Ellipse(DPunkt centre, DPunkt radii)
{
    GElement e;
    e.Reset();
    e.Kind = ekEllipse;
    e.FillStyle = fsClear;
    e.Centre = centre;
    e.Radii = radii;
    RebuildEllipseOutline(e);
    e.UpdateBounds();
    return e;
}

// A DXF ellipse: turned, its outline held as a curve.
GElement ImportedEllipse(DPunkt centre, DPunkt radii, int angle)
{
    GElement e = Ellipse(centre, radii);
    e.FillAux = ImportedFillAux;
    e.Angle = angle;
    e.Points.setCurve(ImportedEllipseOutline(centre, radii, angle), EllipseOutlinePoints);
    e.UpdateBounds();
    return e;
}

GElement Arc(DPunkt a, DPunkt b, DPunkt c)
{
    ArcState s;
    s.ArcPoint1 = TArcPoint(a);
    s.ArcPoint2 = TArcPoint(b);
    s.ArcPoint3 = TArcPoint(c);
    EXPECT_TRUE(s.Compute());
    GElement e;
    e.Reset();
    e.Kind = ekArc;
    e.FillStyle = fsClear;
    s.StoreInto(e, true);
    e.UpdateBounds();
    return e;
}

GElement Text(DPunkt at, int orientation)
{
    GElement e;
    e.Reset();
    e.Kind = ekText;
    e.Text = QStringLiteral("Zażółć gęślą jaźń");
    e.TextHeightReal = 25.0;
    e.TextHeight = 25;
    e.FontWeight = 200;
    e.Points.assign(4, at);
    e.SetTextBoxFromTopLeft();
    if (orientation != 0) {
        e.Orientation = e.Escapement = orientation;
        TurnTextBox(e);
    }
    e.UpdateBounds();
    return e;
}

GElement JointMark(DPunkt at)
{
    GElement e;
    e.Kind = ekRodJoint;
    e.State = 0;
    e.Centre = at;
    e.Points = {at, P(at.x + 15.0, at.y + 15.0)};
    e.UpdateBounds();
    return e;
}

GElement Shape(int kind, std::vector<DPunkt> points)
{
    GElement e = MakeElement(kind, std::move(points));
    if (kind == ekRectangle || kind == ekPolygon)
        e.FillStyle = fsClear;
    e.UpdateCentre();
    return e;
}

struct Kind {
    const char* name;
    std::function<GElement()> make;
};

const Kind Kinds[] = {
    {"ellipse", [] { return Ellipse(P(400, 300), P(120, 60)); }},
    {"circle", [] { return Ellipse(P(700, 500), P(80, 80)); }},
    {"imported turned ellipse", [] { return ImportedEllipse(P(500, 700), P(150, 40), 30); }},
    {"arc", [] { return Arc(P(300, 300), P(400, 410), P(520, 310)); }},
    {"line", [] { return Shape(ekLine, {P(100, 100), P(400, 250)}); }},
    {"polyline", [] { return Shape(ekPolyline, {P(100, 100), P(200, 300), P(350, 120), P(420, 500)}); }},
    {"rectangle", [] { return Shape(ekRectangle, {P(200, 200), P(500, 200), P(500, 350), P(200, 350)}); }},
    {"polygon", [] { return Shape(ekPolygon, {P(200, 200), P(420, 260), P(300, 480)}); }},
    {"text", [] { return Text(P(300, 400), 0); }},
    {"turned text", [] { return Text(P(300, 400), 450); }},
    {"joint mark", [] { return JointMark(P(650, 420)); }},
    {"rounded rectangle", [] { return Shape(ekRoundRect, {P(200, 200), P(400, 330), P(20, 20)}); }},
    {"pie", [] { return Shape(ekPie, {P(200, 200), P(400, 330), P(400, 260), P(300, 330)}); }},
};

// ---- what is drawn

// Point k of the outline an ellipse's stored centre, half axes and angle give.
DPunkt StoredEllipsePoint(const GElement& e, int k)
{
    const double t = 6.0 * k * std::numbers::pi / 180.0;
    const double a = e.Angle * std::numbers::pi / 180.0;
    const double x = e.Radii.x * std::cos(t), y = e.Radii.y * std::sin(t);
    return P(e.Centre.x + std::cos(a) * x - std::sin(a) * y, e.Centre.y + std::sin(a) * x + std::cos(a) * y);
}

// The stored values describe the drawn points, within one sheet unit. An
// arc's outline points are whole numbers, off its circle by up to half a unit
// each way; `arcSpread` is what an edit has enlarged that by.
void ExpectStoredGeometryMatchesPoints(const GElement& e, double arcSpread)
{
    const double arcTolerance = 1.0 * arcSpread;
    switch (e.Kind) {
    case ekEllipse:
        ASSERT_EQ(e.Points.size(), std::size_t(EllipseOutlinePoints));
        for (int k = 0; k < EllipseOutlinePoints; ++k) {
            const DPunkt s = StoredEllipsePoint(e, k);
            EXPECT_NEAR(s.x, e.Points[std::size_t(k)].x, 1.0) << "outline point " << k;
            EXPECT_NEAR(s.y, e.Points[std::size_t(k)].y, 1.0) << "outline point " << k;
        }
        break;
    case ekArc: {
        // Every outline point lies on the stored circle (the outline's points
        // are whole numbers), the first at the start angle, the last at the end.
        for (const DPunkt& p : e.Points)
            EXPECT_NEAR(std::hypot(p.x - e.Centre.x, p.y - e.Centre.y), e.ArcRadius, arcTolerance);
        auto at = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180.0;
            return P(e.Centre.x + e.ArcRadius * std::cos(a), e.Centre.y + e.ArcRadius * std::sin(a));
        };
        EXPECT_NEAR(at(e.Radii.x).x, e.Points.front().x, arcTolerance);
        EXPECT_NEAR(at(e.Radii.x).y, e.Points.front().y, arcTolerance);
        EXPECT_NEAR(at(e.Radii.y).x, e.Points.back().x, arcTolerance);
        EXPECT_NEAR(at(e.Radii.y).y, e.Points.back().y, arcTolerance);
        break;
    }
    case ekRodJoint:
        EXPECT_NEAR(e.Centre.x, e.Points[0].x, 1e-6);
        EXPECT_NEAR(e.Centre.y, e.Points[0].y, 1e-6);
        break;
    default:
        break;
    }
}

// The element read back is drawn as the one written: the same points within
// one sheet unit and the same look.
void ExpectDrawnAlike(const GElement& read, const GElement& drawn)
{
    ASSERT_EQ(read.Kind, drawn.Kind);
    ASSERT_EQ(read.Points.size(), drawn.Points.size());
    for (std::size_t i = 0; i < drawn.Points.size(); ++i) {
        EXPECT_NEAR(read.Points[i].x, drawn.Points[i].x, 1.0) << "point " << i;
        EXPECT_NEAR(read.Points[i].y, drawn.Points[i].y, 1.0) << "point " << i;
    }
    EXPECT_EQ(read.Bounds, drawn.Bounds);
    EXPECT_EQ(read.LineWidth, drawn.LineWidth);
    EXPECT_EQ(read.LineColor, drawn.LineColor);
    EXPECT_EQ(read.LineStyle, drawn.LineStyle);
    if (drawn.Kind == ekRodJoint) {
        // The mark is painted at its centre.
        EXPECT_NEAR(read.Centre.x, drawn.Centre.x, 1.0);
        EXPECT_NEAR(read.Centre.y, drawn.Centre.y, 1.0);
    }
    if (drawn.Kind == ekEllipse || drawn.Kind == ekRectangle || drawn.Kind == ekPolygon) {
        EXPECT_EQ(read.FillColor, drawn.FillColor);
        EXPECT_EQ(read.FillStyle, drawn.FillStyle);
        EXPECT_EQ(read.Angle, drawn.Angle);
        EXPECT_NEAR(read.Centre.x, drawn.Centre.x, 1.0);
        EXPECT_NEAR(read.Centre.y, drawn.Centre.y, 1.0);
    }
    if (drawn.Kind == ekEllipse) {
        EXPECT_NEAR(read.Radii.x, drawn.Radii.x, 1.0);
        EXPECT_NEAR(read.Radii.y, drawn.Radii.y, 1.0);
    }
    if (drawn.Kind == ekText) {
        EXPECT_EQ(read.Text, drawn.Text);
        EXPECT_EQ(read.Orientation, drawn.Orientation);
        EXPECT_EQ(read.Escapement, drawn.Escapement);
        EXPECT_EQ(read.TextHeight, drawn.TextHeight);
        // The file holds the rounded height.
        EXPECT_NEAR(read.TextHeightReal, drawn.TextHeightReal, 0.5);
    }
}

// ---- the edits

class SavedEditsTest : public BackgroundEditTest {
public:
    // The element under test and a line far off, both selected, so that a
    // turn about the selection's box moves the element's centre too.
    void draw(const GElement& e)
    {
        g().Inicjuj();
        g().Elements = {e, Shape(ekLine, {P(1500, 1200), P(1650, 1300)})};
        for (GElement& each : g().Elements)
            each.State = esSelected;
        ComputeSectionExtents(doc);
    }

    void deselect()
    {
        for (GElement& e : g().Elements)
            e.State = esNormal;
    }

    // The move tool dragged by (dx, dy) element units in steps, then released.
    void moveBy(double dx, double dy, int steps)
    {
        input.HandleUnderCursor = false;
        for (int i = 0; i < steps; ++i) {
            ToolPointer p;
            p.shift = ssLeft;
            p.pos.xs = input.LastSheetX + int(dx / steps);
            p.pos.ys = input.LastSheetY - int(dy / steps);
            MoveDrag(doc, g(), input, p, 1.0);
            input.LastSheetX = p.pos.xs;
            input.LastSheetY = p.pos.ys;
        }
        MoveRelease(doc, g(), input, ToolPointer{}, true);
    }

    // A drag of the grabbed handle of element 0 at `handle` by (dx, dy).
    void dragHandle(DPunkt handle, double dx, double dy)
    {
        deselect();
        g().Elements[0].State = esSelected;
        input.HandleUnderCursor = true;
        input.HandleElementIndex = 0;
        input.SnapPoint = handle;
        ASSERT_TRUE(GrabHandle(g(), input, true));
        input.LastSheetX = 0;
        input.LastSheetY = 0;
        HandleDragWork work;
        DPunkt cursor = handle;
        for (int i = 1; i <= 4; ++i) {
            cursor = P(cursor.x + dx / 4, cursor.y + dy / 4);
            ToolPointer p;
            p.shift = ssLeft;
            p.pos.elemX = cursor.x;
            p.pos.elemY = cursor.y;
            p.pos.xs = input.LastSheetX + int(dx / 4);
            p.pos.ys = input.LastSheetY - int(dy / 4);
            DPunkt moved;
            ASSERT_TRUE(HandleDragStep(doc, g(), input, p, 1.0, work, moved));
            input.LastSheetX = p.pos.xs;
            input.LastSheetY = p.pos.ys;
        }
        ComputeSectionExtents(doc);
    }

    // Every element of the drawing as the project file and an element block
    // give it back.
    void expectSavedAsDrawn(double arcSpread = 1.0)
    {
        for (const GElement& e : g().Elements) {
            SCOPED_TRACE("stored values");
            ExpectStoredGeometryMatchesPoints(e, arcSpread);
        }
        ProjectFileData project;
        ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(doc), project).ok());
        GGrafika block;
        ASSERT_TRUE(CzytajMGFBytes(block, ElementBlockBytes(g())));
        ASSERT_EQ(project.Background.Elements.size(), g().Elements.size());
        ASSERT_EQ(block.Elements.size(), g().Elements.size());
        for (std::size_t i = 0; i < g().Elements.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i));
            {
                SCOPED_TRACE("project file");
                ExpectDrawnAlike(project.Background.Elements[i], g().Elements[i]);
            }
            {
                SCOPED_TRACE("element block");
                ExpectDrawnAlike(block.Elements[i], g().Elements[i]);
            }
        }
    }
};

struct Edit {
    const char* name;
    std::function<void(SavedEditsTest&, Document&, GGrafika&, ViewInput&)> apply;
    double arcSpread = 1.0;
};

constexpr int UnitFrom = 0, UnitTo = 1;

}  // namespace

TEST_F(SavedEditsTest, EveryEditOfEveryKindComesBackFromTheFilesAsDrawn)
{
    const Edit edits[] = {
        {"move", [](SavedEditsTest& t, Document&, GGrafika&, ViewInput&) { t.moveBy(640, -180, 8); }},
        {"copy and place",
         [](SavedEditsTest&, Document& doc, GGrafika& g, ViewInput& input) {
             ASSERT_TRUE(CopySelection(doc, g, true));
             CopiesFollow(doc, g, 900, 1700);
             CopiesFollow(doc, g, 2400.5, 2100.25);
             PlaceCopies(doc, g, input, ToolPointer{}, true);
         }},
        {"rotate steps",
         [](SavedEditsTest&, Document& doc, GGrafika& g, ViewInput&) {
             double angle = 0.0;
             for (int i = 0; i < 25; ++i)
                 RotateStep(doc, g, 100 - i, 101 - i, angle);
             for (int i = 0; i < 7; ++i)
                 RotateStep(doc, g, 101 + i, 100 + i, angle);
         }},
        {"scale steps",
         [](SavedEditsTest&, Document& doc, GGrafika& g, ViewInput&) {
             double factor = 1.0;
             for (int i = 0; i < 40; ++i)
                 ScaleStep(doc, g, 100 - i, 101 - i, factor);
             for (int i = 0; i < 9; ++i)
                 ScaleStep(doc, g, 101 + i, 100 + i, factor);
             ArcState arc;
             RecomputeSelectedArcs(doc, g, arc);
         }},
        {"quarter turn",
         [](SavedEditsTest&, Document& doc, GGrafika& g, ViewInput&) { TurnSelectionQuarter(doc, g, true); }},
        {"background turns",
         [](SavedEditsTest& t, Document& doc, GGrafika&, ViewInput&) {
             t.deselect();
             ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Left));
             ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Left));
             ASSERT_TRUE(TurnBackground(doc, QuarterTurn::Right));
         }},
        {"background unit",
         [](SavedEditsTest&, Document& doc, GGrafika&, ViewInput&) {
             doc.Settings.BackgroundUnitFactor = BackgroundUnitFactors[UnitFrom];
             OptionsInput in{QStringLiteral("3"), QStringLiteral("100"), UnitTo};
             ASSERT_TRUE(ApplyOptions(doc, in).backgroundRescaled);
         },
         BackgroundUnitRescale(BackgroundUnitFactors[UnitFrom], BackgroundUnitFactors[UnitTo])},
        {"crop",
         [](SavedEditsTest& t, Document& doc, GGrafika&, ViewInput&) {
             t.moveBy(300, 400, 1);
             doc.Scratch.SelectionBounds = TSelectionBounds{150, 2500, 120, 2400};
             CropSectionToSelection(doc);
         }},
        {"move after a crop",
         [](SavedEditsTest& t, Document& doc, GGrafika& g, ViewInput&) {
             doc.Scratch.SelectionBounds = TSelectionBounds{50, 2500, 60, 2400};
             CropSectionToSelection(doc);
             for (GElement& e : g.Elements)
                 e.State = esSelected;
             t.moveBy(-40, 70, 2);
         }},
    };
    for (const Kind& kind : Kinds) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(kind.name) + ", " + edit.name);
            draw(kind.make());
            doc.MarkProjectSaved();
            edit.apply(*this, doc, g(), input);
            ASSERT_FALSE(g().Elements.empty());
            // The steps themselves mark the project: no caller can forget it.
            EXPECT_TRUE(doc.ProjectChanged());
            expectSavedAsDrawn(edit.arcSpread);
        }
    }
}

TEST_F(SavedEditsTest, HandleDragsOfEveryKindComeBackFromTheFilesAsDrawn)
{
    struct Drag {
        const char* name;
        GElement element;
        int handle; // index into the element's vertex handles
    };
    const Drag drags[] = {
        {"ellipse by its centre", Ellipse(P(400, 300), P(120, 60)), 0},
        {"ellipse by its x axis", Ellipse(P(400, 300), P(120, 60)), 1},
        {"circle by its y axis", Ellipse(P(700, 500), P(80, 80)), 2},
        {"turned ellipse by its centre", ImportedEllipse(P(500, 700), P(150, 40), 30), 0},
        {"arc by its first end", Arc(P(300, 300), P(400, 410), P(520, 310)), 0},
        {"arc by its middle", Arc(P(300, 300), P(400, 410), P(520, 310)), 1},
        {"polyline vertex", Shape(ekPolyline, {P(100, 100), P(200, 300), P(350, 120)}), 1},
        {"rectangle corner", Shape(ekRectangle, {P(200, 200), P(500, 200), P(500, 350), P(200, 350)}), 2},
        {"text", Text(P(300, 400), 450), 0},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        draw(d.element);
        GElement& e = g().Elements[0];
        e.BuildVertexHandles();
        const DPunkt handle = e.VertexHandles[std::size_t(d.handle)];
        doc.MarkProjectSaved();
        dragHandle(handle, 90, -60);
        EXPECT_TRUE(doc.ProjectChanged());
        if (d.element.Kind != ekArc) // an arc may swap its ends
            EXPECT_EQ(input.HandleIndex, d.handle);
        // Then the whole selection moves, which the ellipse's centre must follow.
        for (GElement& each : g().Elements)
            each.State = esSelected;
        moveBy(-250, 130, 5);
        expectSavedAsDrawn();
    }
}

TEST_F(SavedEditsTest, ADxfExportOfAMovedEllipseLiesWhereItIsDrawn)
{
    // The DXF writer takes an ellipse's centre and an arc's circle as stored.
    draw(Ellipse(P(400, 300), P(120, 60)));
    g().Elements.push_back(Arc(P(300, 300), P(400, 410), P(520, 310)));
    g().Elements.back().State = esSelected;
    moveBy(1000, 500, 4);
    double angle = 0.0;
    RotateStep(doc, g(), 100, 101, angle);
    LineWriter out;
    std::int32_t counter = 100;
    DopiszDoDXF(g(), out, counter);

    // The group values of each entity by code.
    std::istringstream lines(out.data());
    std::string code, value, entity;
    std::map<std::string, std::map<std::string, double>> groups;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(' '));
            while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
                s.pop_back();
            return s;
        };
        code = trim(code);
        value = trim(value);
        if (code == "0")
            entity = value;
        else if (code == "10" || code == "20" || code == "11" || code == "21" || code == "40" || code == "50"
                 || code == "51")
            std::from_chars(value.data(), value.data() + value.size(), groups[entity][code]);
    }
    ASSERT_TRUE(groups.count("ELLIPSE"));
    ASSERT_TRUE(groups.count("ARC"));

    const GElement& ellipse = g().Elements[0];
    double sx = 0.0, sy = 0.0;
    for (const DPunkt& p : ellipse.Points) {
        sx += p.x;
        sy += p.y;
    }
    const double cx = sx / EllipseOutlinePoints, cy = sy / EllipseOutlinePoints;
    EXPECT_NEAR(groups["ELLIPSE"]["10"], cx / 10.0, 0.1);
    EXPECT_NEAR(groups["ELLIPSE"]["20"], cy / 10.0, 0.1);
    EXPECT_NEAR(std::hypot(groups["ELLIPSE"]["11"], groups["ELLIPSE"]["21"]), 12.0, 0.1);

    const GElement& arc = g().Elements[2];
    const double ax = groups["ARC"]["10"] * 10.0, ay = groups["ARC"]["20"] * 10.0, r = groups["ARC"]["40"] * 10.0;
    for (const DPunkt& p : arc.Points)
        EXPECT_NEAR(std::hypot(p.x - ax, p.y - ay), r, 1.0);
    const double a0 = groups["ARC"]["50"] * std::numbers::pi / 180.0;
    EXPECT_NEAR(ax + r * std::cos(a0), arc.Points.front().x, 1.0);
    EXPECT_NEAR(ay + r * std::sin(a0), arc.Points.front().y, 1.0);
}
