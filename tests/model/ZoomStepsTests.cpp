// Zoom arithmetic of the views: ladders, list, wheel bands, recentring, fit
// and dynamic zoom.

#include "model/NodeRodPainting.h"
#include "model/ViewPort.h"
#include "model/ZoomSteps.h"
#include "drawing/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ZoomLadder, StepsFromTheSpecifiedPoints)
{
    struct Case {
        double from, in, out;
    };
    const Case cases[] = {
        {1.0, 1.5, 0.75},   {0.37, 0.5, 0.3},  {60.0, 60.0, 50.0}, {0.025, 0.03, 0.01},
        {20.0, 30.0, 10.0}, {0.02, 0.03, 0.01}, {0.05, 0.1, 0.03}, {50.0, 60.0, 40.0},
        {0.0, 0.02, 0.0},   {1.5, 2.0, 1.0},   {7.5, 10.0, 5.0},   {100.0, 100.0, 50.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in) << c.from;
        EXPECT_DOUBLE_EQ(ZoomOutStep(c.from, MinZoom), c.out) << c.from;
    }
}

// Below the ladder's first rung (1 %) each command doubles or halves the
// zoom; zooming out stops at the smallest zoom the view can take.
TEST(ZoomLadder, BelowOnePercentTheZoomDoublesAndHalves)
{
    struct Case {
        double from, smallest, in, out;
    };
    const Case cases[] = {
        {0.0014, 1e-6, 0.0028, 0.0007},   // a river section at a 1 m unit
        {0.009, 1e-6, 0.018, 0.0045},
        {0.01, 1e-6, 0.02, 0.005},
        {0.014, 1e-6, 0.02, 0.007},       // the first rung's own zooms halve too
        {0.02, 1e-6, 0.03, 0.01},         // the ladder from 2 % up
        {0.0014, 0.001, 0.0028, 0.001},   // not below the smallest ...
        {0.001, 0.001, 0.002, 0.001},     // ... and not further once there
        {3e-6, 2e-6, 6e-6, 2e-6},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in) << c.from;
        EXPECT_DOUBLE_EQ(ZoomOutStep(c.from, c.smallest), c.out) << c.from << " " << c.smallest;
    }
    // Out to the smallest zoom in a few steps, and back in the same number.
    double z = 0.0014;
    int steps = 0;
    for (double next = ZoomOutStep(z, 2e-6); next != z; next = ZoomOutStep(z, 2e-6)) {
        z = next;
        ASSERT_LT(++steps, 20);
    }
    EXPECT_DOUBLE_EQ(z, 2e-6);
    EXPECT_EQ(steps, 10);  // 0.0014 / 2^9 = 2.7e-6, then 2e-6
    for (int i = 0; i < steps; ++i)
        z = ZoomInStep(z);
    EXPECT_GT(z, 0.0014);
    EXPECT_LT(z, 0.004);
    // The wheel and the dynamic zoom never raise such a zoom by a step out.
    EXPECT_DOUBLE_EQ(WheelZoom(0.0005, -120, false), 0.0005);
    EXPECT_DOUBLE_EQ(WheelZoom(0.0005, -120, true), 0.0005);
    EXPECT_DOUBLE_EQ(DynamicZoomStep(0.0005, 9, 0, 10, 0), 0.0005);
}

TEST(ZoomText, WholePercentsAndTwoDigitsBelowOne)
{
    SetDecimalSeparator(QLatin1Char(','));
    struct Case {
        double zoom;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "100%"},  {1.44, "144%"},  {0.015, "2%"},     {0.01, "1%"},       {0.00996, "1%"},
        {0.0099, "0,99%"}, {0.0014, "0,14%"}, {0.005, "0,50%"}, {0.0007, "0,070%"}, {0.000999, "0,10%"},
        {2e-6, "0,00020%"}, {0.0, "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomText(c.zoom), QString::fromUtf8(c.text)) << c.zoom;
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(ZoomText(0.0014), QStringLiteral("0.14%"));
}

TEST(ZoomLadder, OnTheLadderEachCommandMovesOneRung)
{
    const double rungs[] = {0.1,  0.15, 0.2, 0.25, 0.3, 0.4, 0.5,  0.75, 1.0,  1.5, 2.0,
                            2.5,  3.0,  4.0, 5.0,  7.5, 10., 20.0, 30.0, 40.0, 50.0};
    for (std::size_t i = 0; i + 1 < std::size(rungs); ++i) {
        EXPECT_DOUBLE_EQ(ZoomInStep(rungs[i]), rungs[i + 1]) << rungs[i];
        EXPECT_DOUBLE_EQ(ZoomOutStep(rungs[i + 1], MinZoom), rungs[i]) << rungs[i + 1];
    }
}

TEST(ZoomList, RowsAndOutOfRange)
{
    EXPECT_DOUBLE_EQ(*ZoomListZoom(0), 0.05);
    EXPECT_DOUBLE_EQ(*ZoomListZoom(9), 1.0);
    EXPECT_DOUBLE_EQ(*ZoomListZoom(18), 20.0);
    EXPECT_DOUBLE_EQ(*ZoomListZoom(23), 100.0);
    EXPECT_FALSE(ZoomListZoom(-1).has_value());
    EXPECT_FALSE(ZoomListZoom(24).has_value());
}

TEST(WheelZoom, BandsOfBothViews)
{
    struct Case {
        double zoom;
        int delta;
        bool profile;
        double expected;
    };
    const Case cases[] = {
        {0.1, 120, false, 0.2},      {0.09, 120, false, 0.1},   {1.0, 120, false, 1.1},
        {99.8, 120, false, 100.0},   {2.0, -120, false, 1.5},   {0.005, 120, false, 0.015},
        {0.005, -120, false, 0.001}, {1.0, 0, false, 1.0},      {0.1, 120, true, 0.15},
        {0.05, 120, true, 0.055},    {0.005, 120, true, 0.0055}, {1.0, -120, true, 0.95},
        {3.0, 120, true, 3.1},       {100.0, 120, true, 100.0},  {0.001, -120, true, 0.001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WheelZoom(c.zoom, c.delta, c.profile), c.expected, 1e-12)
            << c.zoom << " " << c.delta << " " << c.profile;
}

TEST(Recentre, KeepsTheCentrePoint)
{
    // Centre 500, offset 100: the sheet point under the centre is at 400 / z.
    EXPECT_EQ(RecentreOffset(500, 100, 2.0), -300);
    EXPECT_EQ(RecentreOffset(500, 100, 1.0), 100);
    EXPECT_EQ(RecentreOffset(500, -300, 0.5), 100);
    EXPECT_EQ(RecentreOffset(3, 0, 0.5), 1);  // 3 - nearest(1.5) = 3 - 2
}

TEST(Fit, NothingToFitOrNoViewGivesNothing)
{
    const QRect box(0, 0, 800, 400);
    EXPECT_FALSE(FitToView(box, 941, 0, 0, 2.3516));
    EXPECT_FALSE(FitToView(box, 941, 100, 0, 2.3516));
    EXPECT_FALSE(FitToView(QRect(0, 0, 0, 400), 941, 100, 100, 2.3516));
    EXPECT_FALSE(FitToView(QRect(0, 0, 800, 0), 941, 100, 100, 2.3516));
    // The tool bar covers all of it.
    EXPECT_FALSE(FitToView(QRect(0, 400, 800, 0), 941, 100, 100, 2.3516));
}

// The whole drawing on seen pixels: its corners land inside the visible
// rectangle (not one pixel under the scroll bar, nor under the tool bar), it
// fills the limiting direction to within a pixel and is centred across.
TEST(Fit, TheExtentsLandOnTheVisiblePixels)
{
    constexpr double upp = 2.3516;
    struct Case {
        const char* name;
        QRect visible;  // of a paint box boxW x boxH
        int boxW, boxH;
        int width, height;  // extents, sheet units
        bool byWidth;
    };
    const Case cases[] = {
        {"wide and low", QRect(0, 0, 800, 400), 800, 400, 3763, 24, true},
        {"narrow and high", QRect(0, 0, 800, 400), 800, 400, 941, 941, false},
        {"under a tool bar", QRect(0, 31, 800, 369), 800, 400, 9000, 5000, false},
        {"odd sizes", QRect(0, 27, 1317, 611), 1317, 638, 123457, 9876, true},
        {"smaller window", QRect(0, 29, 640, 271), 640, 300, 50000, 30000, false},
        {"survey map", QRect(0, 30, 1578, 852), 1578, 882, 2500000, 300000, true},
    };
    for (const Case& c : cases) {
        const ViewSize size = ViewSize::FromPixels(c.boxW, c.boxH, upp);
        const ViewPort port = *ViewPort(size, upp, 1.0, 0, 0).fitted(c.visible, c.width, c.height);
        // Lines are drawn on the pixel their rounded point falls in.
        const QPoint low = port.elementToPixel(0, 0), high = port.elementToPixel(c.width, c.height);
        for (const QPoint& corner : {low, high})
            EXPECT_TRUE(c.visible.contains(corner)) << c.name << " " << corner.x() << "," << corner.y();
        // The bottom edge on the bottom row.
        EXPECT_EQ(low.y(), c.visible.bottom()) << c.name;
        if (c.byWidth) {
            EXPECT_LE(c.visible.right() - high.x(), 1) << c.name;
            EXPECT_LE(low.x() - c.visible.left(), 1) << c.name;
        } else {
            EXPECT_LE(high.y() - c.visible.top(), 1) << c.name;
            const int leftGap = low.x() - c.visible.left(), rightGap = c.visible.right() - high.x();
            EXPECT_LE(std::abs(leftGap - rightGap), 1) << c.name;
        }
    }
}

// The fit's area leaves every side a margin beyond the node marks: a node on
// any corner of the extents shows whole with a few white pixels around it.
TEST(Fit, TheAreaSparesTheNodeMarksAndAMargin)
{
    constexpr double upp = 2.3516;
    const int reach = int(std::ceil(NodeMarkReach / upp));  // 6 pixels
    struct Case {
        const char* name;
        QRect visible;
        int boxW, boxH;
        int width, height;
    };
    const Case cases[] = {
        {"wide and low", QRect(0, 0, 800, 400), 800, 400, 3763, 24},
        {"high", QRect(0, 31, 800, 369), 800, 400, 900, 5000},
        {"about 144 %", QRect(0, 27, 1317, 611), 1317, 638, 2100, 900},
        {"river crossing at 1 m", QRect(0, 30, 1578, 852), 1578, 882, 2500000, 300000},
        // Below MinZoom: 420 m drawn in metres.
        {"420 m crossing at 1 m", QRect(0, 30, 1578, 852), 1578, 882, 4200000, 450000},
    };
    for (const Case& c : cases) {
        const QRect area = FitArea(c.visible, upp);
        EXPECT_EQ(area, c.visible.adjusted(4 + reach, 4 + reach, -4 - reach, -4 - reach)) << c.name;
        const ViewSize size = ViewSize::FromPixels(c.boxW, c.boxH, upp);
        const ViewPort port = *ViewPort(size, upp, 1.0, 0, 0).fitted(area, c.width, c.height);
        for (const QPoint& node : {port.elementToPixel(0, 0), port.elementToPixel(c.width, c.height),
                                   port.elementToPixel(0, c.height), port.elementToPixel(c.width, 0)}) {
            const QRect mark(node - QPoint(reach, reach), node + QPoint(reach, reach));
            EXPECT_TRUE(c.visible.adjusted(4, 4, -4, -4).contains(mark))
                << c.name << " " << node.x() << "," << node.y();
        }
    }
    // A view too small to spare the margins is filled as it is.
    EXPECT_EQ(FitArea(QRect(0, 0, 30, 300), upp), QRect(0, 0, 30, 300));
}

TEST(Fit, TinyDrawingStaysWithinTheZoomRange)
{
    const auto fit = FitToView(QRect(0, 0, 1600, 1000), 2352, 1, 1, 2.3516);
    ASSERT_TRUE(fit);
    EXPECT_DOUBLE_EQ(fit->zoom, MaxZoom);
    // A long drawing goes below MinZoom, an absurd one no further than MinFitZoom.
    const auto crossing = FitToView(QRect(0, 0, 1600, 1000), 2352, 4200000, 450000, 2.3516);
    ASSERT_TRUE(crossing);
    EXPECT_NEAR(crossing->zoom, 1599 * 2.3516 / 4200000, 1e-6);
    const auto absurd = FitToView(QRect(0, 0, 1600, 1000), 2352, 2000000000, 1, 2.3516);
    ASSERT_TRUE(absurd);
    EXPECT_DOUBLE_EQ(absurd->zoom, MinFitZoom);
}

TEST(DynamicZoom, StepsOfTheDrag)
{
    double z = DynamicZoomStep(1.0, 11, 0, 10, 0);  // right
    EXPECT_DOUBLE_EQ(z, 1.1);
    EXPECT_DOUBLE_EQ(DynamicZoomStep(z, 12, 0, 11, 0), 1.35);
    EXPECT_NEAR(DynamicZoomStep(1.1, 9, 0, 10, 0), 0.85, 1e-12);  // left
    EXPECT_DOUBLE_EQ(DynamicZoomStep(0.001, 9, 0, 10, 0), 0.001);
    EXPECT_DOUBLE_EQ(DynamicZoomStep(100.0, 11, 0, 10, 0), 100.0);
    // Up and to the left: one step up, then one down from there.
    EXPECT_NEAR(DynamicZoomStep(0.5, 9, 9, 10, 10), 0.5, 1e-12);
}

TEST(DynamicZoom, TheProfileStepsAreFiner)
{
    const bool fine = true;
    // From 1.0 to the right: 1.05 (1 belongs to the lower range), 1.15, 1.25.
    double z = DynamicZoomStep(1.0, 11, 0, 10, 0, fine);
    EXPECT_NEAR(z, 1.05, 1e-12);
    z = DynamicZoomStep(z, 12, 0, 11, 0, fine);
    EXPECT_NEAR(z, 1.15, 1e-12);
    EXPECT_NEAR(DynamicZoomStep(z, 13, 0, 12, 0, fine), 1.25, 1e-12);
    // Right and down at 1.05: up to 1.15 and back down to 1.05.
    EXPECT_NEAR(DynamicZoomStep(1.05, 11, 11, 10, 10, fine), 1.05, 1e-12);
    // The other ranges and their bounds.
    EXPECT_NEAR(DynamicZoomStep(0.005, 9, 0, 10, 0, fine), 0.0049, 1e-12);
    EXPECT_NEAR(DynamicZoomStep(0.01, 11, 0, 10, 0, fine), 0.0101, 1e-12);
    EXPECT_NEAR(DynamicZoomStep(0.1, 11, 0, 10, 0, fine), 0.102, 1e-12);
    EXPECT_NEAR(DynamicZoomStep(0.5, 11, 0, 10, 0, fine), 0.55, 1e-12);
    EXPECT_DOUBLE_EQ(DynamicZoomStep(0.001, 9, 0, 10, 0, fine), 0.001);
    EXPECT_DOUBLE_EQ(DynamicZoomStep(100.0, 11, 0, 10, 0, fine), 100.0);
}
