#pragma once
// A vector drawing: an ordered list of elements with its extents.

#include "drawing/DPunkt.h"
#include "drawing/DrawingTypes.h"
#include "drawing/GElement.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class WorkCrew;

class GGrafika {
public:
    // Fields in their declared order.
    int Width = 0;              // Max.x rounded (UstalMinMax)
    int Height = 0;             // Max.y rounded
    DPunkt SelectionSize;       // extent of the selected elements (UstalRozmZazn)
    DPunkt SelectionMin;
    DPunkt SelectionMax;
    DPunkt Min;                 // smallest x, y of all elements
    DPunkt Max;                 // largest x, y (starts at 0, so never negative)
    DPunkt Centre;              // midpoint of Min and Max
    std::vector<GElement> Imported; // staging list: DXF import, undo copies, crop result
    std::vector<GElement> Elements; // drawing order: later ones are painted over earlier
    // An undo drawing holds a copy in Imported (TakeUndoCopy), possibly of no
    // elements; Inicjuj forgets it.
    bool UndoCopyTaken = false;

    // Empties both lists, zeroes Width, Height, Min and Max and forgets an undo copy.
    void Inicjuj();
    // Recomputes Min, Max, Width, Height and Centre (a long drawing on the
    // crew's threads, when one is given).
    void UstalMinMax(WorkCrew* crew = nullptr);
    // Recomputes SelectionMin, SelectionMax and SelectionSize over state 4.
    void UstalRozmZazn();
    // Shifts the drawing so that a positive minimum (of the last UstalMinMax) becomes 0.
    void ObetnijMinimum();
    // Subtracts (dx, dy) from the points of every element.
    void Obetnij(double dx, double dy);
    // The moves, turns and scales below (and the two above) carry what an
    // element stores of its geometry along with its points: the centre, an
    // ellipse's half axes, an arc's radius and angles. The files keep those
    // in place of an ellipse's outline, so they must describe what is drawn.
    //
    // Rotates the elements in `state` together about the centre of their box,
    // counter-clockwise by `angle` whole degrees.
    void Obroc(int angle, int state);
    // Rotates every element, whatever its state and group, about the centre of
    // the drawing's box.
    void RotateAll(int angle);
    // Scales the elements in `state` about the sheet origin.
    void PowiekszStan(int state, double factor);
    // Scales every element, whatever its state, about the sheet origin.
    void ScaleAll(double factor);
    // Scales the elements of one group about the sheet origin.
    void Powieksz(int group, double factor);
    // Moves the elements of one group.
    void Przesun(int group, double dx, double dy);
    // Moves every element, whatever its group.
    void MoveAll(double dx, double dy);
    // Moves the elements in `state`.
    void PrzesunStan(int state, double dx, double dy);
    // Keeps only the elements strictly inside the rectangle, shifted by (-left, -top).
    void Wytnij(int left, int top, int right, int bottom);

    // The same steps over the listed places only (ascending; places past the
    // end are passed over), for a tool that took the places of what it works
    // on once: a list that holds every element of the state (or group) gives
    // those elements what the whole-list step gives them. Only the changed
    // elements get their bounds recomputed; PrzesunStan and Przesun also
    // recompute everyone else's, which UpdateAllBounds does once afterwards.
    void UstalRozmZazn(std::span<const std::uint32_t> among);
    void Obroc(int angle, int state, std::span<const std::uint32_t> among);
    void PowiekszStan(int state, double factor, std::span<const std::uint32_t> among);
    void Przesun(int group, double dx, double dy, std::span<const std::uint32_t> among);
    // A long list is shared among the crew's threads, when one is given.
    void PrzesunStan(int state, double dx, double dy, std::span<const std::uint32_t> among,
                     WorkCrew* crew = nullptr);
    // Recomputes the bounds of every element with points (on the crew's
    // threads, when one is given), passing over the selected elements at the
    // places listed in `fresh` (ascending): a step over a list updated theirs.
    void UpdateAllBounds(WorkCrew* crew = nullptr, std::span<const std::uint32_t> fresh = {});

    // Last step of the DXF import (whose other steps dxf/DxfImport.h declares):
    // moves Imported into Elements shifted by -extMin, completes line widths,
    // dash patterns, ellipse outlines and text boxes, empties Imported and
    // recomputes the extents.
    void PrzepiszDXF(const DPunkt& extMin, double sheetUnitsPerPixel = DefaultSheetUnitsPerPixel,
                     WorkCrew* crew = nullptr);
};

// The take-over of PrzepiszDXF one staged element at a time, so that an
// import may finish each element while it is at hand: the element becomes
// the drawing's own in place and widens the extents.
class ImportTakeOver {
public:
    ImportTakeOver(const DPunkt& extMin, double sheetUnitsPerPixel);
    void element(GElement& staged);
    // What another take-over of other elements of the drawing took.
    void merge(const ImportTakeOver& other);
    // Min, Max, Width, Height and Centre of the drawing, when any element was taken.
    void finish(GGrafika& g) const;

private:
    struct Scaled {
        DashList Source, Result;
        double Offset = 0.0;
        int Width = 0;
    };
    // Neighbouring elements mostly share line type, offset and width: the
    // pattern scaled for the last one serves the next (its source is held,
    // so that no other pattern can take its place in memory).
    static void scale(Scaled& last, DashList& pattern, double offset, int width);
    double ox_, oy_, unitsPerPixel_;
    DPunkt min_, max_;
    std::size_t count_ = 0;
    Scaled lastDash_, lastCustom_;
    std::vector<DPunkt> scratch_;
};

// The outline the DXF take-over gives an ellipse of this centre, half axes
// and angle (whole degrees): EllipseOutlinePoints points, turned about the centre.
PointCurve ImportedEllipseOutline(const DPunkt& centre, const DPunkt& radii, int angle);

// One-level undo of a drawing. The copy lives in the undo drawing's Imported
// list: one element per element of the drawing, states included.
void TakeUndoCopy(const GGrafika& drawing, GGrafika& undo);
// The drawing's elements become copies of the undo copy, each in state 0; the
// copy stays, so restoring again gives the same state. A copy of an empty
// drawing empties the drawing; with no copy taken nothing changes: false.
bool RestoreUndoCopy(const GGrafika& undo, GGrafika& drawing);

// The smallest and the largest x and y of all points of the drawing, from 0:
// Min is never above 0 and Max never below (extents of the profile and of
// exported drawings).
struct PointBounds {
    DPunkt Min{0.0, 0.0};
    DPunkt Max{0.0, 0.0};
};
PointBounds PointBoundsFromOrigin(const GGrafika& g);
DPunkt LargestPoint(const GGrafika& g);
