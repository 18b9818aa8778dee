/*
 * Tests how a Document's section and profile extents are measured, how a section is cropped to a
 * selection rectangle, and how a view port is fitted to a span. Document parts are filled with
 * lines from lineElement and rods from rodAt before ComputeSectionExtents or ComputeProfileExtents
 * runs, and then the stored width, height, minima and pixel sizes are checked.
 * CropSectionToSelection runs on CropFixture's scene, which has elements inside the selection, on
 * its edge and outside it. Each expected pixel size is the span from the minimum to the maximum
 * divided by 2.3516 and rounded to the nearest integer.
 */
#include "model/ViewExtents.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A two-point line whose bounds are updated only after both points are set, so the bounds cover
// both ends.
GElement lineElement(double x1, double y1, double x2, double y2)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {DPunkt{x1, y1}, DPunkt{x2, y2}};
    e.UpdateBounds();
    return e;
}

// A rod between two integer points. Only its number and the coordinates of its two nodes are set.
std::unique_ptr<TOdcinek> rodAt(IntPoint a, IntPoint b)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = 1;
    rod->StartNode.X = a.x;
    rod->StartNode.Y = a.y;
    rod->EndNode.X = b.x;
    rod->EndNode.Y = b.y;
    return rod;
}

// Checks all six section fields at once. minX and minY default to 0, which fits content that does
// not reach left of or below the origin.
void expectSection(const Document& d, int w, int h, int wpx, int hpx, int minX = 0, int minY = 0)
{
    EXPECT_EQ(d.Section.Width, w);
    EXPECT_EQ(d.Section.Height, h);
    EXPECT_EQ(d.Section.MinX, minX);
    EXPECT_EQ(d.Section.MinY, minY);
    EXPECT_EQ(d.Section.WidthPx, wpx);
    EXPECT_EQ(d.Section.HeightPx, hpx);
}

} // namespace

TEST(SectionExtents, EmptySheet)
{
    Document d;
    // A stale width is set first. With nothing on the sheet, every field is expected to end at
    // zero, so the computation must overwrite old values.
    d.Section.Width = 77;
    ComputeSectionExtents(d);
    expectSection(d, 0, 0, 0, 0);
}

TEST(SectionExtents, BackgroundProjektRodsAndMarks)
{
    Document d;
    d.Project.Background.HasVector = true;
    d.Project.Background.Vector.Elements.push_back(lineElement(10, 10, 5000.4, 300));
    d.Project.DesignRods.push_back(rodAt({100, 200}, {6000, 250}));
    d.Session.RodJointMarks.Elements.push_back(lineElement(100, 7000, 115, 7015));
    // The width of 6000 comes from the rod's end x, and the height of 7015 from the mark's top y.
    // The background's x of 5000.4 stays below the rod's 6000.
    ComputeSectionExtents(d);
    // 6000 / 2.3516 = 2551.45, 7015 / 2.3516 = 2983.07
    expectSection(d, 6000, 7015, 2551, 2983);

    // Korekta and Realizacja rods, the terrain and a background that is not
    // present do not count.
    Document e;
    // HasVector is left false here, so this large background line is not measured.
    e.Project.Background.Vector.Elements.push_back(lineElement(0, 0, 90000, 90000));
    e.Project.CorrectionRods.push_back(rodAt({-900, 0}, {9000, 9000}));
    e.Project.AsBuiltRods.push_back(rodAt({0, -900}, {9000, 9000}));
    e.Project.TerrainDrawing.Elements.push_back(lineElement(-900, -900, 9000, 9000));
    ComputeSectionExtents(e);
    expectSection(e, 0, 0, 0, 0);
}

TEST(SectionExtents, WhatLiesLeftOfOrBelowTheOriginCountsToo)
{
    // Projekt rods at negative coordinates only: nothing reaches above 0, the
    // span is from their smallest x and y. 500 / 2.3516 = 212.6, 300 / 2.3516 = 127.6
    Document d;
    d.Project.DesignRods.push_back(rodAt({-500, -300}, {-100, -50}));
    ComputeSectionExtents(d);
    // Width and Height stay 0 because no point is positive, while MinX and MinY take the rods'
    // smallest coordinates. The pixels come from the spans 0 - (-500) = 500 and 0 - (-300) = 300.
    expectSection(d, 0, 0, 213, 128, -500, -300);
    // Reaching both ways: 1500 / 2.3516 = 637.9, 340 / 2.3516 = 144.6
    d.Project.DesignRods.push_back(rodAt({-500, 40}, {1000, -50}));
    // The added rod lifts the maxima to x 1000 and y 40, while the minima stay at -500 and -300.
    ComputeSectionExtents(d);
    expectSection(d, 1000, 40, 638, 145, -500, -300);

    // A line drawn left of an imported drawing, and a mark below it.
    Document b;
    b.Project.Background.HasVector = b.Project.Background.VectorShown = true;
    b.Project.Background.Vector.Elements.push_back(lineElement(0, 0, 4000, 2000));
    // This line's -597.4 rounds to a MinX of -597, and the mark's -15.6 rounds to a MinY of -16.
    b.Project.Background.Vector.Elements.push_back(lineElement(-597.4, 100, -10, 300));
    b.Session.RodJointMarks.Elements.push_back(lineElement(100, -15.6, 115, 0));
    ComputeSectionExtents(b);
    // 4597 / 2.3516 = 1954.8, 2016 / 2.3516 = 857.3
    expectSection(b, 4000, 2000, 1955, 857, -597, -16);

    // Content that starts right of and above the origin is measured from 0 as before.
    Document p;
    p.Project.Background.HasVector = p.Project.Background.VectorShown = true;
    p.Project.Background.Vector.Elements.push_back(lineElement(300, 200, 4000, 2000));
    // The smallest point is (300, 200), yet MinX and MinY stay 0. The pixels are 4000 / 2.3516 =
    // 1700.97, which rounds to 1701, and 2000 / 2.3516 = 850.48, which rounds to 850.
    ComputeSectionExtents(p);
    expectSection(p, 4000, 2000, 1701, 850);
}

TEST(ProfileExtents, LargestPointsFromZero)
{
    Document d;
    ComputeProfileExtents(d);
    EXPECT_EQ(d.Profile.Width, 0);
    EXPECT_EQ(d.Profile.Height, 0);
    EXPECT_EQ(d.Profile.WidthPx, 0);
    EXPECT_EQ(d.Profile.HeightPx, 0);

    // Width and Height are the largest coordinates rounded, while the pixel sizes below use the
    // unrounded 1000.5 and 13.5.
    d.Project.ProfileDrawing.Elements.push_back(lineElement(3, 2, 1000.5, 12.5));
    GElement noPoints;
    noPoints.Reset();
    // An element with no points sits between the two lines. The expected extents show that it adds
    // nothing.
    d.Project.ProfileDrawing.Elements.push_back(noPoints);
    d.Project.ProfileDrawing.Elements.push_back(lineElement(3, 13.5, 4, 1));
    ComputeProfileExtents(d);
    EXPECT_EQ(d.Profile.Width, 1000);   // halves to even
    EXPECT_EQ(d.Profile.Height, 14);
    EXPECT_EQ(d.Profile.MinX, 0);
    EXPECT_EQ(d.Profile.MinY, 0);
    EXPECT_EQ(d.Profile.WidthPx, 425);  // 1000.5 / 2.3516 = 425.45
    EXPECT_EQ(d.Profile.HeightPx, 6);   // 13.5 / 2.3516 = 5.74

    // Points left of and below the origin widen the span from there.
    d.Project.ProfileDrawing.Elements.push_back(lineElement(-50.5, -20, 0, 0));
    // The pixel spans run between the unrounded extremes: 1000.5 + 50.5 = 1051 and 13.5 + 20 =
    // 33.5.
    ComputeProfileExtents(d);
    EXPECT_EQ(d.Profile.Width, 1000);
    EXPECT_EQ(d.Profile.Height, 14);
    EXPECT_EQ(d.Profile.MinX, -50);     // halves to even
    EXPECT_EQ(d.Profile.MinY, -20);
    EXPECT_EQ(d.Profile.WidthPx, 447);  // 1051 / 2.3516 = 446.93
    EXPECT_EQ(d.Profile.HeightPx, 14);  // 33.5 / 2.3516 = 14.25
}

class CropFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.Project.Background.HasVector = true;
        d.Project.Background.Vector.Elements.push_back(lineElement(150, 250, 180, 260));  // inside
        d.Project.Background.Vector.Elements.push_back(lineElement(100, 250, 180, 260));  // on the left edge
        d.Project.Background.Vector.Elements.push_back(lineElement(900, 900, 950, 950));  // outside
        d.Session.RodJointMarks.Elements.push_back(lineElement(120, 220, 135, 235));      // inside
        d.Session.RodJointMarks.Elements.push_back(lineElement(0, 0, 15, 15));            // outside
        d.Project.DesignRods.push_back(rodAt({150, 250}, {242, 240}));
        d.Project.ReferenceY = 240;
        // The expectations treat the normalized selection as x 100..400 and y 200..300, a 300 by
        // 100 rectangle with its corner at (100, 200).
        d.Scratch.SelectionStart = {400, 200};
        d.Scratch.SelectionEnd = {100, 300};
        d.NormalizeSelection();
    }
    Document d;
};

TEST_F(CropFixture, KeepsWhatLiesStrictlyInsideAndMovesItToTheOrigin)
{
    // The minima are preset to -40, so the check below shows that the crop resets them to 0.
    d.Section.MinX = d.Section.MinY = -40; // the sheet reached below the origin before
    CropSectionToSelection(d);
    // 300 / 2.3516 = 127.57 rounds to 128, and 100 / 2.3516 = 42.52 rounds to 43. Kept elements
    // move by (-100, -200), so (150, 250) becomes (50, 50) and the mark's (120, 220) becomes (20,
    // 20).
    expectSection(d, 300, 100, 128, 43);
    ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 1u);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].Points[0].x, 50.0);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].Points[0].y, 50.0);
    ASSERT_EQ(d.Session.RodJointMarks.Elements.size(), 1u);
    EXPECT_EQ(d.Session.RodJointMarks.Elements[0].Points[0].x, 20.0);
    // Rods and the reference keep their sheet coordinates.
    EXPECT_EQ(d.Project.DesignRods[0]->StartNode.X, 150);
    EXPECT_EQ(d.Project.ReferenceY, 240.0);
    EXPECT_TRUE(d.Project.Background.HasVector);
}

TEST_F(CropFixture, RectangleWithoutElementsEmptiesTheBackground)
{
    d.Scratch.SelectionStart = {2000, 2000};
    d.Scratch.SelectionEnd = {2500, 2100};
    d.NormalizeSelection();
    CropSectionToSelection(d);
    // 500 / 2.3516 = 212.62 rounds to 213. No background element lies inside, yet HasVector stays
    // true.
    expectSection(d, 500, 100, 213, 43);
    EXPECT_TRUE(d.Project.Background.Vector.Elements.empty());
    EXPECT_TRUE(d.Project.Background.HasVector);
}

TEST_F(CropFixture, WithoutBackgroundOnlyTheSheetChanges)
{
    // With HasVector false, the marks are left uncropped as well: both lists keep their full
    // counts.
    d.Project.Background.HasVector = false;
    CropSectionToSelection(d);
    expectSection(d, 300, 100, 128, 43);
    EXPECT_EQ(d.Project.Background.Vector.Elements.size(), 3u);
    EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), 2u);
}

TEST_F(CropFixture, RectangleOfNoSizeDoesNothing)
{
    d.Section.Width = 4000;
    d.Section.Height = 3000;
    // Each end shares x or y with the start, so the normalized rectangle has zero width or height.
    // The preset 4000 by 3000 sheet and every element must stay as they were.
    for (IntPoint end : {IntPoint{400, 200}, IntPoint{400, 900}, IntPoint{900, 200}}) {
        d.Scratch.SelectionStart = {400, 200};
        d.Scratch.SelectionEnd = end;
        d.NormalizeSelection();
        CropSectionToSelection(d);
        EXPECT_EQ(d.Section.Width, 4000);
        EXPECT_EQ(d.Section.Height, 3000);
        EXPECT_EQ(d.Project.Background.Vector.Elements.size(), 3u);
        EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), 2u);
    }
}

// A table of cases checking that ProjectChanged after a crop is true exactly when background
// elements are dropped, moved or altered.
TEST_F(CropFixture, MarksTheProjectOnlyWhenTheBackgroundChanges)
{
    GGrafika& g = d.Project.Background.Vector;
    auto select = [this](IntPoint start, IntPoint end) {
        d.Scratch.SelectionStart = start;
        d.Scratch.SelectionEnd = end;
        d.NormalizeSelection();
    };
    // Lines whose centres are the means of their points, as a crop leaves them.
    auto inPlace = [&] {
        // Both lines lie inside a selection from (0, 0), so a crop there moves them by zero.
        g.Elements = {lineElement(150, 250, 180, 260), lineElement(300, 100, 320, 140)};
        for (GElement& e : g.Elements)
            e.UpdateCentre();
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        bool marks;
    } cases[] = {
        {"some dropped, the rest moved", [] {}, true},
        {"all dropped", [&] { select({2000, 2000}, {2500, 2100}); }, true},
        {"all kept and moved", [&] { select({10, 10}, {1000, 1000}); }, true},
        {"all kept in place", [&] { inPlace(); select({0, 0}, {1000, 1000}); }, false},
        {"all kept in place, a centre taken anew",
         [&] {
             inPlace();
             // This centre is no longer the mean of the points, and the crop takes it anew. That
             // counts as a change even though no point moves.
             g.Elements[1].Centre = DPunkt{0, 0};
             select({0, 0}, {1000, 1000});
         },
         true},
        {"an empty background", [&] { g.Elements.clear(); }, false},
        {"no background", [&] { d.Project.Background.HasVector = false; }, false},
        {"a rectangle of no size", [&] { select({400, 200}, {400, 900}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing comes first because SetUp appends to these lists. Without it, each case would
        // add to the previous case's elements and rod.
        g.Elements.clear();
        d.Session.RodJointMarks.Elements.clear();
        d.Project.DesignRods.clear();
        // SetUp also restores HasVector and the selection that earlier cases changed.
        SetUp();
        c.setUp();
        // The project is marked saved after the case's own setup, so only the crop can make
        // ProjectChanged true.
        d.MarkProjectSaved();
        CropSectionToSelection(d);
        EXPECT_EQ(d.ProjectChanged(), c.marks);
    }
}

// Fit takes the whole span: what lies left of or below the origin lands on
// seen pixels as the rest does, the lowest edge on the bottom row; extents
// from the origin are fitted as before.
TEST(FitOfExtents, TheSpanFromTheSmallestPointLandsOnTheVisiblePixels)
{
    // Elements per pixel: the same 2.3516 factor that the extents use.
    constexpr double upp = 2.3516;
    const ViewSize size = ViewSize::FromPixels(800, 400, upp);
    const ViewPort port(size, upp, 1.0, 0, 0);
    // QRect's bottom is top + height - 1, so the visible rows run from 31 to 399, and low.y() is
    // expected on row 399.
    const QRect visible(0, 31, 800, 369);
    struct Case {
        int minX, minY, maxX, maxY;
    };
    const Case cases[] = {{-597, 0, 4000, 2000}, {-597, -300, 4000, 2000}, {-9000, -5000, 0, 0},
                          {-250000, -1000, 1500000, 300000}, {0, -20, 941, 941}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minX << " " << c.minY << " " << c.maxX << " " << c.maxY);
        const std::optional<ViewPort> fit = port.fitted(visible, c.minX, c.minY, c.maxX, c.maxY);
        ASSERT_TRUE(fit);
        const QPoint low = fit->elementToPixel(c.minX, c.minY), high = fit->elementToPixel(c.maxX, c.maxY);
        EXPECT_TRUE(visible.contains(low)) << low.x() << "," << low.y();
        EXPECT_TRUE(visible.contains(high)) << high.x() << "," << high.y();
        EXPECT_EQ(low.y(), visible.bottom());
    }
    // The four-argument fit with both minima at 0 must give the same zoom and scroll as the
    // two-argument fit, which takes only the maxima.
    const std::optional<ViewPort> fromOrigin = port.fitted(visible, 0, 0, 4000, 2000);
    const std::optional<ViewPort> asBefore = port.fitted(visible, 4000, 2000);
    ASSERT_TRUE(fromOrigin && asBefore);
    EXPECT_EQ(fromOrigin->zoom(), asBefore->zoom());
    EXPECT_EQ(fromOrigin->scrollX(), asBefore->scrollX());
    EXPECT_EQ(fromOrigin->scrollY(), asBefore->scrollY());
}
