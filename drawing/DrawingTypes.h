#pragma once
// Codes and constants of the drawing model. The codes are stored in plain int
// fields of GElement (and in the files), so the enums are unscoped and compare
// directly with those ints.

#include "drawing/Limits.h"

// GElement::Kind; the drawing tools also use the kind as their tool-mode code.
enum TElementKind : int {
    ekNone = 0,
    ekPoint = 1,
    ekLine = 2,
    ekPolyline = 3,
    ekRectangle = 4,
    ekEllipse = 5,
    ekPolygon = 6,
    ekRoundRect = 7,      // points 0, 1 corners; point 2 is the corner ellipse's size
    ekArc = 8,
    ekPie = 9,
    ekChord = 10,
    ekText = 11,
    ekLabelledRect = 12,
    ekDimension = 13,
    ekRodJoint = 50,      // State holds the rod layer instead of a display state
};

// Points of an ellipse's outline, however the ellipse was made or read.
inline constexpr int EllipseOutlinePoints = 60;

// GElement::State. 2, 3, 7 and 8 are set by no tool but still have a look.
enum TElementState : int {
    esNormal = 0,
    esMarked = 1,
    esSelected = 4,
    esHovered = 5,
    esSnapCandidate = 6,
};

// GElement::LineStyle
enum TLineStyle : int {
    lsSolid = 0,
    lsDash = 1,
    lsDot = 2,
    lsDashDot = 3,
    lsDashDotDot = 4,
    lsInsideFrame = 5,
    lsPattern = 6,
    lsClear = 7,
};

// GElement::FillStyle
enum TFillStyle : int {
    fsSolid = 0,
    fsClear = 1,
    fsHorizontal = 2,
    fsVertical = 3,
    fsFDiagonal = 4,
    fsBDiagonal = 5,
    fsCross = 6,
    fsDiagCross = 7,
    fsImage = 8,
    fsPattern = 9,
};

// Sheet units per screen pixel at zoom 1 (the program's SheetUnitsPerPixel
// starts with this value).
// The kinds drawn as an outline of their points (lines, polylines, arcs and
// the closed shapes), whose bounds hold everything they draw but the pen.
inline constexpr bool IsOutlineKind(int kind)
{
    return kind == ekLine || kind == ekPolyline || kind == ekArc || kind == ekRectangle || kind == ekEllipse
        || kind == ekPolygon;
}

inline constexpr double DefaultSheetUnitsPerPixel = 2.3516;


// Font of a freshly reset element and of imported texts.
inline constexpr const char* DefaultElementFontName = "Arial Narrow";

// Start value of the minimum in the extents scans (and the "nothing found" value).
inline constexpr double ExtentsMinStart = 1000000000.0;
