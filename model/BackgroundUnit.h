#pragma once
// The unit of the background drawing: how many sheet units one drawing unit
// is. The DXF import multiplies the drawing's coordinates by it; a change of
// the unit afterwards rescales the drawing by the same rule.

// The items "1 mm", "1 cm", "1 m" of the unit list and their factors.
constexpr int BackgroundUnitCount = 3;
constexpr double BackgroundUnitFactors[BackgroundUnitCount] = {10.0, 100.0, 10000.0};

// The factor of a list item; 0 for no item.
double BackgroundUnitFactorOfItem(int item);
// The list item of a factor; -1 when none has it.
int BackgroundUnitItemOf(double factor);

// A coordinate of the background drawing in sheet units.
inline double BackgroundToSheet(double value, double unitFactor) { return value * unitFactor; }

// The factor that turns a drawing read with oldFactor into the drawing read
// with newFactor.
inline double BackgroundUnitRescale(double oldFactor, double newFactor)
{
    return BackgroundToSheet(1.0, newFactor) / BackgroundToSheet(1.0, oldFactor);
}
