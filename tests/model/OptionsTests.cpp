/*
 * Tests ApplyOptions and the separate option setters on a Document whose vector background holds
 * three elements in the normal, selected and hovered states. apply() passes the rod length, radius
 * and unit list item as strings, the way the options dialog hands them over. The tests check that
 * a unit change rescales each element and the section size, that bad numbers are refused before
 * anything changes, and that detail levels, scales, layer colours, the layer choice and the hide
 * toggles change the project only when their value actually changes.
 */
#include "model/Options.h"

#include "drawing/Numbers.h"
#include "model/BackgroundUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Bounds are recomputed after the points are set, so the section size derived from them matches
// the coordinates.
GElement line(DPunkt a, DPunkt b, int state)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {a, b};
    e.State = state;
    e.UpdateBounds();
    return e;
}

class Options : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        GGrafika& g = d.Project.Background.Vector;
        // At the start the background unit factor is 10, as the rows in the validation test
        // assume.
        g.Elements.push_back(line({0, 0}, {30, 40}, esNormal));
        g.Elements.push_back(line({10, 20}, {50, 60}, esSelected));
        GElement text = line({5, 5}, {5, 5}, esHovered);
        text.TextHeightReal = 25.0;
        g.Elements.push_back(text);
        d.Project.Background.HasVector = true;
        d.Project.Background.VectorShown = true;  // shown, as an import or a project leaves it
    }
    OptionsResult apply(int unitItem, const char* rodLength = "4.6", const char* radius = "33")
    {
        return ApplyOptions(d, {QString::fromLatin1(rodLength), QString::fromLatin1(radius), unitItem});
    }
    Document d;
};

TEST_F(Options, UnitChangeRescalesEveryElementByTheImportRule)
{
    // "1 mm" to "1 m": one drawing unit was 10 sheet units and becomes 10000.
    OptionsResult r = apply(2);
    ASSERT_EQ(r.status, OptionsStatus::Applied);
    EXPECT_TRUE(r.backgroundRescaled);
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 10000.0);
    const auto& e = d.Project.Background.Vector.Elements;
    EXPECT_EQ(e[0].Points[1].x, 30000.0);
    EXPECT_EQ(e[1].Points[0].y, 20000.0);   // selected elements too
    EXPECT_EQ(e[2].TextHeightReal, 25000.0); // and hovered ones
    EXPECT_EQ(d.Section.Width, 50000);
    EXPECT_EQ(d.Section.Height, 60000);

    // Back to "1 cm": a hundredth.
    r = apply(1);
    EXPECT_TRUE(r.backgroundRescaled);
    EXPECT_EQ(e[1].Points[1].x, 500.0);
    EXPECT_EQ(BackgroundUnitRescale(10000.0, 100.0), BackgroundToSheet(1.0, 100.0) / BackgroundToSheet(1.0, 10000.0));

    // The same unit again touches nothing.
    r = apply(1);
    EXPECT_FALSE(r.backgroundRescaled);
    EXPECT_EQ(e[1].Points[1].x, 500.0);
    // No list item keeps the unit.
    r = apply(-1);
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100.0);
}

TEST_F(Options, NumbersAreCheckedBeforeAnyChange)
{
    d.Settings.RodLength = 4.6;
    d.Settings.MinBendRadius = 33.0;
    struct Row {
        const char* rodLength;
        const char* radius;
        OptionsStatus status;
    };
    const Row rows[] = {
        {"0", "20", OptionsStatus::RodLengthNotPositive},
        {"-1", "20", OptionsStatus::RodLengthNotPositive},
        {"", "20", OptionsStatus::RodLengthNotPositive},
        {"3,x", "20", OptionsStatus::NotANumber},
        {"3", "2..", OptionsStatus::NotANumber},
    };
    for (const Row& r : rows) {
        // Each refused row leaves the rod length, the radius, the unit factor of 10 and the
        // coordinates untouched, even though item 2 asks for a new unit. So validation finishes
        // before anything is written. An empty rod length counts as not positive.
        EXPECT_EQ(apply(2, r.rodLength, r.radius).status, r.status) << r.rodLength;
        EXPECT_EQ(d.Settings.RodLength, 4.6);
        EXPECT_EQ(d.Settings.MinBendRadius, 33.0);
        EXPECT_EQ(d.Settings.BackgroundUnitFactor, 10.0);
        EXPECT_EQ(d.Project.Background.Vector.Elements[0].Points[1].x, 30.0);
    }
    // An empty radius is 0; the detail level in use follows the snap switch.
    d.Settings.DetailReductionNormal = 12;
    d.Settings.DetailReduction = 6;
    ASSERT_EQ(apply(0, "1,5", "").status, OptionsStatus::Applied);
    EXPECT_EQ(d.Settings.RodLength, 1.5);
    EXPECT_EQ(d.Settings.MinBendRadius, 0.0);
    // With snapping off, the level in use takes the normal value, 12. After snapping is switched
    // on it takes the snap value, 26.
    EXPECT_EQ(d.Settings.DetailReduction, 12);
    d.Settings.SnapEnabled = true;
    apply(0);
    EXPECT_EQ(d.Settings.DetailReduction, 26);
}

TEST_F(Options, DetailLevelsActOnlyWithApply)
{
    // SetDetailLevel writes only the normal or the snap field and returns the stored value as
    // text, capped at 30, so 99 becomes "30". The level in use stays 6 until options are applied.
    EXPECT_EQ(SetDetailLevel(d.Settings, false, 12), QStringLiteral("12"));
    EXPECT_EQ(d.Settings.DetailReductionNormal, 12);
    EXPECT_EQ(d.Settings.DetailReduction, 6);
    EXPECT_EQ(SetDetailLevel(d.Settings, true, 99), QStringLiteral("30"));
    EXPECT_EQ(d.Settings.DetailReductionSnap, 30);
}

// Only finite positive values are taken. The other axis is never touched. Resetting the scale to
// its current value returns true but does not mark the project as changed.
TEST_F(Options, ScalesTakeOnlyPositiveNumbersAndANewOneMarksTheProject)
{
    d.Settings.HorizontalScale = 500.0;
    d.Settings.VerticalScale = 100.0;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        bool vertical;
        double value;
        bool taken;
        bool marks;
    } cases[] = {
        {false, 250.0, true, true},   {true, 50.5, true, true},     {false, 500.0, true, false},
        {false, 0.0, false, false},   {true, -100.0, false, false}, {true, inf, false, false},
        {false, std::nan(""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.vertical ? " vertical" : " horizontal"));
        d.Settings.HorizontalScale = 500.0;
        d.Settings.VerticalScale = 100.0;
        d.MarkProjectSaved();
        EXPECT_EQ(SetScale(d, c.vertical, c.value), c.taken);
        const double kept = c.vertical ? d.Settings.VerticalScale : d.Settings.HorizontalScale;
        EXPECT_EQ(kept, c.taken ? c.value : (c.vertical ? 100.0 : 500.0));
        EXPECT_EQ(c.vertical ? d.Settings.HorizontalScale : d.Settings.VerticalScale, c.vertical ? 500.0 : 100.0);
        EXPECT_EQ(d.ProjectChanged(), c.marks);
    }
}

TEST_F(Options, LayerChoiceColoursAndHiding)
{
    d.MarkProjectSaved();
    // Layer 1 is the correction colour, and the design and as-built colours keep their defaults,
    // red and blue.
    SetLayerColor(d, 1, 0x00FFFF);
    EXPECT_EQ(d.Paint.CorrectionColor, 0x00FFFFu);
    EXPECT_EQ(d.Paint.DesignColor, 0xFF0000u);
    EXPECT_EQ(d.Paint.AsBuiltColor, 0x0000FFu);
    EXPECT_EQ(d.LayerColor(1), 0x00FFFFu);
    // The colours are saved with the project; the colour a layer has already is no change.
    EXPECT_TRUE(d.ProjectChanged());
    d.MarkProjectSaved();
    SetLayerColor(d, 1, 0x00FFFF);
    // Reapplying the colour layer 1 already has, or passing index 3, leaves the project unmarked.
    SetLayerColor(d, 3, 0x00FF00);
    EXPECT_FALSE(d.ProjectChanged());

    auto rod = std::make_unique<TOdcinek>();
    rod->Selected = true;
    d.Project.DesignRods.push_back(std::move(rod));
    // Switching the layer returns true and clears the selection on the design rods. Choosing the
    // same layer again returns false and keeps the selection.
    EXPECT_TRUE(ChooseLayer(d, 1));
    EXPECT_EQ(d.Settings.CurrentLayer, 1);
    EXPECT_FALSE(d.Project.DesignRods[0]->Selected);
    d.Project.DesignRods[0]->Selected = true;
    EXPECT_FALSE(ChooseLayer(d, 1)); // the second choice does nothing
    EXPECT_TRUE(d.Project.DesignRods[0]->Selected);
    EXPECT_EQ(LayerCaption(0), QStringLiteral("PROJEKT"));
    EXPECT_EQ(LayerCaption(1), QStringLiteral("KOREKTA"));
    EXPECT_EQ(LayerCaption(2), QStringLiteral("REALIZACJA"));

    // Numbers: hidden on Projekt and Korekta, never on Realizacja.
    d.Project.AsBuiltRods.push_back(std::make_unique<TOdcinek>());
    // Each toggle flips the hidden flag and switches design rods between label modes 0 and 2,
    // while as-built rods stay at 2. With no design or correction rods the toggle returns false
    // and the flag stays as it was.
    EXPECT_TRUE(ToggleRodNumbers(d));
    EXPECT_TRUE(d.Settings.RodNumbersHidden);
    EXPECT_EQ(d.Project.DesignRods[0]->LabelMode, 0);
    EXPECT_EQ(d.Project.AsBuiltRods[0]->LabelMode, 2);
    EXPECT_TRUE(ToggleRodNumbers(d));
    EXPECT_EQ(d.Project.DesignRods[0]->LabelMode, 2);
    d.Project.DesignRods.clear();
    EXPECT_FALSE(ToggleRodNumbers(d)); // only Realizacja rods: nothing
    EXPECT_FALSE(d.Settings.RodNumbersHidden);

    // Returns the layer's new hidden state and touches only that index.
    EXPECT_TRUE(ToggleLayerHidden(d.Settings, 2));
    EXPECT_TRUE(d.Settings.LayerHidden[2]);
    EXPECT_FALSE(d.Settings.LayerHidden[0]);
    EXPECT_FALSE(ToggleLayerHidden(d.Settings, 2));
}

} // namespace
