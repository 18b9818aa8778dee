#pragma once
// One element of a vector drawing. Coordinates are sheet units (tenths of a
// millimetre of the sheet), y growing upwards. Plain value type: copying an
// element with `=` copies everything; CopyFrom is the program's own partial copy.

#include "drawing/Colors.h"
#include "drawing/DPunkt.h"
#include "drawing/DrawingTypes.h"
#include "drawing/PointList.h"
#include "drawing/SharedValues.h"

#include <QString>

#include <cstdint>
#include <vector>

// Integer bounding box: Left/Top are the smallest x/y, Right/Bottom the largest.
struct ElementBounds {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const ElementBounds&) const = default;
};

class GElement {
public:
    // A new element has every field zero or empty; creators call Reset or
    // CopyFrom before use. What the visible-elements scan reads of every
    // element (bounds, state, kind) comes first. Codes that only the
    // program sets are bytes; fields the files carry keep their full width,
    // so that a writer refuses a value its field cannot hold. Lists and texts
    // are shared blocks, one pointer each (drawing/PointList.h,
    // drawing/SharedValues.h).
    ElementBounds Bounds;
    std::uint8_t State = 0;         // TElementState; rod layer for rod-joint marks
    std::uint8_t InProgress = 0;    // being drawn; in a drawing: pending-change mark
    std::uint8_t LineStyle = 0;     // TLineStyle
    std::uint8_t FillStyle = 0;     // TFillStyle
    int Kind = 0;                   // TElementKind
    int TextMode = 0;               // 1 = drawn with a font built from the font fields
    int Underline = 0;
    int StrikeOut = 0;
    int Italic = 0;
    int CharSet = 0;
    int LineWidth = 0;              // pixels on the screen, at every zoom
    TColor LineColor = 0;           // pen and text colour, 0x00BBGGRR
    TColor FillColor = 0;           // brush, text background and hatch colour
    int GroupId = 0;                // group given by the copy tool; 0 = none
    int FillAux = 0;                // carried through the element files (100 when imported)
    int Angle = 0;                  // rotation, whole degrees (16-bit unsigned range)
    int Escapement = 0;             // tenths of a degree
    int Orientation = 0;            // tenths of a degree
    int TextHeight = 0;             // TextHeightReal rounded; height of the text box
    int FontWidth = 0;              // 0 = natural
    int FontWeight = 0;             // 200 regular, 800 bold from the tools
    PointList Points;               // geometry, by kind
    PointList VertexHandles;        // cache, rebuilt by BuildVertexHandles
    PointList MidpointHandles;      // cache, rebuilt by BuildMidpointHandles
    DashList DashPattern;           // pen dash pattern, as read or imported
    DashList CustomDashPattern;     // the element's own imported line type
    IndexList Bridges;              // cache, rebuilt by UpdateBridges
    SharedText LayerName;
    SharedText FontName;
    SharedText Text;
    DPunkt Centre;                  // centroid; centre of ellipses and arcs; rod joint
    DPunkt Radii;                   // ellipse: half axes; arc: x start, y end angle (degrees)
    double DashOffset = 0.0;
    double CustomDashOffset = 0.0;
    double TextHeightReal = 0.0;    // sheet units
    double ArcRadius = 0.0;         // sheet units

    // Defaults of a fresh element; the dash data, FillAux, LayerName and the
    // handle caches are kept.
    void Reset();
    // Copies every attribute except the handles; clears InProgress. The points
    // are copied only when the source has any.
    void CopyFrom(const GElement& source);
    // Integer box of the rounded points this kind uses; nothing without points.
    void UpdateBounds();
    // Mean of the points; nothing with fewer than two.
    void UpdateCentre();
    // The same from the points as Points.read gave them.
    void UpdateBounds(const DPunkt* points);
    // The extremes of the points the bounds take, before rounding; false
    // without points or with a point that is not a number.
    bool PointExtent(const DPunkt* points, DPunkt& min, DPunkt& max) const;
    void UpdateCentre(const DPunkt* points);
    // The edges of an imported filled polygon's outline that join its
    // islands (edge i runs from point i to the next), left out of its
    // outline. They depend on the points alone and stay as they are when
    // the points move, scale or turn together; any other change of the
    // points calls this again.
    void UpdateBridges();
    // The handle caches from the points (the ellipse's centre too).
    void BuildVertexHandles();
    void BuildMidpointHandles();
    // Complete the four text-box corners from point 0 (FromTopLeft) or from
    // point 1 (FromBottomLeft), unrotated, W from TextWidthInFont, H = TextHeight.
    void SetTextBoxFromTopLeft();
    void SetTextBoxFromBottomLeft();
    // Points of an old labelled rectangle from Centre and Radii; the label
    // offset is 500 / scaleDenominator (none when it is not positive).
    void BuildLabelledRectangle(double scaleDenominator = 0.0);
};

// The handles BuildVertexHandles / BuildMidpointHandles would make, into
// `out`, the element left as it is (painters only read).
void VertexHandlesOf(const GElement& e, std::vector<DPunkt>& out);
void MidpointHandlesOf(const GElement& e, std::vector<DPunkt>& out);

// FillAux of the closed shapes an import makes. Their hatches leave the gaps
// between the hatch lines clear, as CAD draws a pattern over what lies under it;
// the shapes drawn in the program lay the hatch on white.
inline constexpr int ImportedFillAux = 100;
inline bool HatchGapsClear(const GElement& e) { return e.FillAux == ImportedFillAux; }

// Width of the element's own text as the text box measures it.
int ElementTextWidth(const GElement& e);
