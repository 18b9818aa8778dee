#include "model/ViewExtents.h"

#include <gtest/gtest.h>

namespace {

GElement lineElement(double x1, double y1, double x2, double y2)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {DPunkt{x1, y1}, DPunkt{x2, y2}};
    e.UpdateBounds();
    return e;
}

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

void expectSection(const Document& d, int w, int h, int wpx, int hpx)
{
    EXPECT_EQ(d.Section.Width, w);
    EXPECT_EQ(d.Section.Height, h);
    EXPECT_EQ(d.Section.WidthPx, wpx);
    EXPECT_EQ(d.Section.HeightPx, hpx);
}

} // namespace

TEST(SectionExtents, EmptySheet)
{
    Document d;
    d.Section.Width = 77;
    ComputeSectionExtents(d);
    expectSection(d, 0, 0, 0, 0);
}

TEST(SectionExtents, BackgroundProjektRodsAndMarks)
{
    Document d;
    d.Background.HasVector = true;
    d.Background.Vector.Elements.push_back(lineElement(10, 10, 5000.4, 300));
    d.DesignRods.push_back(rodAt({100, 200}, {6000, 250}));
    d.RodJointMarks.Elements.push_back(lineElement(100, 7000, 115, 7015));
    ComputeSectionExtents(d);
    // 6000 / 2.3516 = 2551.45, 7015 / 2.3516 = 2983.07
    expectSection(d, 6000, 7015, 2551, 2983);

    // Rods at negative coordinates and Korekta rods beyond do not count; the
    // background only when it is present.
    Document e;
    e.Background.Vector.Elements.push_back(lineElement(0, 0, 90000, 90000));
    e.DesignRods.push_back(rodAt({-500, -300}, {-100, -50}));
    e.CorrectionRods.push_back(rodAt({0, 0}, {9000, 9000}));
    e.AsBuiltRods.push_back(rodAt({0, 0}, {9000, 9000}));
    e.TerrainDrawing.Elements.push_back(lineElement(0, 0, 9000, 9000));
    ComputeSectionExtents(e);
    expectSection(e, 0, 0, 0, 0);
    e.DesignRods.push_back(rodAt({-500, 40}, {1000, -50}));
    ComputeSectionExtents(e);
    expectSection(e, 1000, 40, 425, 17);
}

TEST(ProfileExtents, LargestPointsFromZero)
{
    Document d;
    ComputeProfileExtents(d);
    EXPECT_EQ(d.Profile.Width, 0);
    EXPECT_EQ(d.Profile.Height, 0);
    EXPECT_EQ(d.Profile.WidthPx, 0);
    EXPECT_EQ(d.Profile.HeightPx, 0);

    d.ProfileDrawing.Elements.push_back(lineElement(-50, -20, 1000.5, 12.5));
    GElement noPoints;
    noPoints.Reset();
    d.ProfileDrawing.Elements.push_back(noPoints);
    d.ProfileDrawing.Elements.push_back(lineElement(3, 13.5, 4, 1));
    ComputeProfileExtents(d);
    EXPECT_EQ(d.Profile.Width, 1000);   // halves to even
    EXPECT_EQ(d.Profile.Height, 14);
    EXPECT_EQ(d.Profile.WidthPx, 425);  // 1000.5 / 2.3516 = 425.45
    EXPECT_EQ(d.Profile.HeightPx, 6);   // 13.5 / 2.3516 = 5.74
}

class CropFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        d.Background.HasVector = true;
        d.Background.Vector.Elements.push_back(lineElement(150, 250, 180, 260));  // inside
        d.Background.Vector.Elements.push_back(lineElement(100, 250, 180, 260));  // on the left edge
        d.Background.Vector.Elements.push_back(lineElement(900, 900, 950, 950));  // outside
        d.RodJointMarks.Elements.push_back(lineElement(120, 220, 135, 235));      // inside
        d.RodJointMarks.Elements.push_back(lineElement(0, 0, 15, 15));            // outside
        d.DesignRods.push_back(rodAt({150, 250}, {242, 240}));
        d.ReferenceY = 240;
        d.SelectionStart = {400, 200};
        d.SelectionEnd = {100, 300};
        d.NormalizeSelection();
    }
    Document d;
};

TEST_F(CropFixture, KeepsWhatLiesStrictlyInsideAndMovesItToTheOrigin)
{
    CropSectionToSelection(d);
    expectSection(d, 300, 100, 128, 43);
    ASSERT_EQ(d.Background.Vector.Elements.size(), 1u);
    EXPECT_EQ(d.Background.Vector.Elements[0].Points[0].x, 50.0);
    EXPECT_EQ(d.Background.Vector.Elements[0].Points[0].y, 50.0);
    ASSERT_EQ(d.RodJointMarks.Elements.size(), 1u);
    EXPECT_EQ(d.RodJointMarks.Elements[0].Points[0].x, 20.0);
    // Rods and the reference keep their sheet coordinates.
    EXPECT_EQ(d.DesignRods[0]->StartNode.X, 150);
    EXPECT_EQ(d.ReferenceY, 240.0);
    EXPECT_TRUE(d.Background.HasVector);
}

TEST_F(CropFixture, RectangleWithoutElementsEmptiesTheBackground)
{
    d.SelectionStart = {2000, 2000};
    d.SelectionEnd = {2500, 2100};
    d.NormalizeSelection();
    CropSectionToSelection(d);
    expectSection(d, 500, 100, 213, 43);
    EXPECT_TRUE(d.Background.Vector.Elements.empty());
    EXPECT_TRUE(d.Background.HasVector);
}

TEST_F(CropFixture, WithoutBackgroundOnlyTheSheetChanges)
{
    d.Background.HasVector = false;
    CropSectionToSelection(d);
    expectSection(d, 300, 100, 128, 43);
    EXPECT_EQ(d.Background.Vector.Elements.size(), 3u);
    EXPECT_EQ(d.RodJointMarks.Elements.size(), 2u);
}

TEST_F(CropFixture, RectangleOfNoSizeDoesNothing)
{
    d.Section.Width = 4000;
    d.Section.Height = 3000;
    for (IntPoint end : {IntPoint{400, 200}, IntPoint{400, 900}, IntPoint{900, 200}}) {
        d.SelectionStart = {400, 200};
        d.SelectionEnd = end;
        d.NormalizeSelection();
        CropSectionToSelection(d);
        EXPECT_EQ(d.Section.Width, 4000);
        EXPECT_EQ(d.Section.Height, 3000);
        EXPECT_EQ(d.Background.Vector.Elements.size(), 3u);
        EXPECT_EQ(d.RodJointMarks.Elements.size(), 2u);
    }
}
