/*
 * Checks typed rod entry. EnterRodByValues reads a start distance, a start elevation, an end
 * elevation and a direction as texts, and converts them with the fixture's scales. It appends one
 * rod to the layer picked by Settings.CurrentLayer and reports a status, the texts that start the
 * next rod, and any text that failed to parse.
 */
#include "model/RodEntry.h"

#include "drawing/Numbers.h"

#include <gtest/gtest.h>

namespace {

class RodEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts below write decimals with a point, so the separator must be set before
        // anything is parsed.
        SetDecimalSeparator('.');
        // At 1:500 across a metre is 20 sheet units, and at 1:100 down it is 100 units; elevation
        // 100 m sits at Y 5000.
        d.Settings.RodLength = 4.6;
        d.Settings.HorizontalScale = 500.0;
        d.Settings.VerticalScale = 100.0;
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 5000.0;
        d.Settings.AxisZeroX = 0.0;
    }
    Document d;
};

TEST_F(RodEntry, WorkedExampleInBothDirectionsAndItsContinuation)
{
    struct Row {
        bool toRight;
        int endX;
        const char* nextX;
    };
    for (const Row& r : {Row{true, 291, "14.55"}, Row{false, 109, "5.45"}}) {
        d.Project.DesignRods.clear();
        RodEntryResult res = EnterRodByValues(d, {QStringLiteral("10.00"), QStringLiteral("100.00"),
                                                  QStringLiteral("99.50"), r.toRight});
        ASSERT_EQ(res.status, RodEntryStatus::Appended);
        ASSERT_EQ(d.Project.DesignRods.size(), 1u);
        const TOdcinek& rod = *d.Project.DesignRods[0];
        EXPECT_EQ(rod.StartNode.Position(), (IntPoint{200, 5000}));
        // The horizontal span is sqrt(4.6² − 0.5²) = 4.5727 m, which is 91.45 and rounds to 91
        // units, so the end lies at 200 ± 91. The 0.5 m drop is 50 units.
        EXPECT_EQ(rod.EndNode.Position(), (IntPoint{r.endX, 4950}));
        EXPECT_NEAR(rod.Slope, 0.5 / std::sqrt(4.6 * 4.6 - 0.25) * 100.0, 1e-12);
        EXPECT_EQ(FormatFloat("0.00", rod.Slope), QStringLiteral("10.93"));
        EXPECT_EQ(rod.Number, 1);
        EXPECT_EQ(rod.PenWidth, 6);
        EXPECT_EQ(rod.MidX, nearest((200 + r.endX) * 0.5));
        // The next start is taken from the rounded end node, 291 × 500 / 10000 = 14.55 m, not from
        // 10 + 4.5727.
        EXPECT_EQ(res.nextStartX, QString::fromLatin1(r.nextX));
        EXPECT_EQ(res.nextStartY, QStringLiteral("99.50"));

        // The next rod starts from the texts, continues the numbering and the direction.
        res = EnterRodByValues(d, {res.nextStartX, res.nextStartY, QStringLiteral("99.00"), r.toRight});
        ASSERT_EQ(res.status, RodEntryStatus::Appended);
        const TOdcinek& next = *d.Project.DesignRods[1];
        EXPECT_EQ(next.Number, 2);
        EXPECT_EQ(next.StartNode.Position(), rod.EndNode.Position());
        EXPECT_EQ(next.EndNode.Y, 4900);
        EXPECT_EQ(next.EndNode.X - next.StartNode.X, rod.EndNode.X - rod.StartNode.X);
        // The chain is computed from the entered rods.
        EXPECT_NEAR(next.EndNode.RodElevation, 99.0, 1e-9);
        EXPECT_GT(d.Section.Width, 0);
    }
}

TEST_F(RodEntry, RefusalsChangeNothing)
{
    d.Settings.CurrentLayer = 1;
    struct Row {
        const char* x;
        const char* y;
        const char* end;
        RodEntryStatus status;
        const char* badText;
    };
    // Each row must be refused with the layer untouched. badText names the field that failed,
    // while an empty x counts as 0 and does not fail.
    const Row rows[] = {
        {"1", "4.6", "0", RodEntryStatus::LevelStepTooLarge, ""},      // exactly one rod length
        {"1", "100", "95.4", RodEntryStatus::LevelStepTooLarge, ""},   // the same, with rounding noise
        {"1", "100", "106", RodEntryStatus::LevelStepTooLarge, ""},    // more than one
        {"1", "1x", "99", RodEntryStatus::NotANumber, "1x"},
        {"", "100", "abc", RodEntryStatus::NotANumber, "abc"},
    };
    for (const Row& r : rows) {
        const RodEntryResult res = EnterRodByValues(
            d, {QString::fromLatin1(r.x), QString::fromLatin1(r.y), QString::fromLatin1(r.end), true});
        EXPECT_EQ(res.status, r.status) << r.end;
        EXPECT_EQ(res.badText, QString::fromLatin1(r.badText));
        EXPECT_TRUE(d.Project.CorrectionRods.empty());
    }
    // Empty fields count as 0: a level rod at the distance zero on level 0.
    ASSERT_EQ(EnterRodByValues(d, {QString(), QString(), QString(), true}).status, RodEntryStatus::Appended);
    // Elevation 0 is 100 m below the reference, so Y is 5000 − 100 × 100 = −5000. A level 4.6 m
    // rod spans 4.6 × 20 = 92 units.
    EXPECT_EQ(d.Project.CorrectionRods[0]->StartNode.Position(), (IntPoint{0, -5000}));
    EXPECT_EQ(d.Project.CorrectionRods[0]->EndNode.Position(), (IntPoint{92, -5000}));
    EXPECT_EQ(d.Project.CorrectionRods[0]->LayerClass, 1);

    // Layer 2 accepts no typed rods.
    d.Settings.CurrentLayer = 2;
    EXPECT_EQ(EnterRodByValues(d, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), true}).status,
              RodEntryStatus::WrongLayer);
    EXPECT_TRUE(d.Project.AsBuiltRods.empty());
}

} // namespace
