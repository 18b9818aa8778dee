#pragma once
// One element of a vector drawing. Coordinates are sheet units (tenths of a
// millimetre of the sheet), y growing upwards. Plain value type: copying an
// element with `=` copies everything; CopyFrom is the program's own partial copy.

#include "drawing/Colors.h"
#include "drawing/DPunkt.h"
#include "drawing/DrawingTypes.h"

#include <QString>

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
    // element (kind, state, bounds, Painted) sits together in the first cache line.
    int InProgress = 0;             // being drawn; in a drawing: pending-change mark
    int Kind = 0;                   // TElementKind
    int GroupId = 0;                // group given by the copy tool; 0 = none
    int State = 0;                  // TElementState; rod layer for rod-joint marks
    ElementBounds Bounds;
    int Painted = 0;                // drawn by the last visible-elements pass
    int LineWidth = 0;              // pixels on the screen, at every zoom
    TColor LineColor = 0;           // pen and text colour, 0x00BBGGRR
    int LineStyle = 0;              // TLineStyle
    std::vector<float> DashPattern; // pen dash pattern (filled by the painter)
    double DashOffset = 0.0;
    std::vector<float> CustomDashPattern; // the element's own imported line type
    double CustomDashOffset = 0.0;
    TColor FillColor = 0;           // brush, text background and hatch colour
    int FillStyle = 0;              // TFillStyle
    int FillAux = 0;                // carried through the element files (100 when imported)
    int Angle = 0;                  // rotation, whole degrees (16-bit unsigned range)
    std::vector<DPunkt> Points;     // geometry, by kind
    std::vector<DPunkt> VertexHandles;   // cache, rebuilt by BuildVertexHandles
    std::vector<DPunkt> MidpointHandles; // cache, rebuilt by BuildMidpointHandles
    DPunkt Centre;                  // centroid; centre of ellipses and arcs; rod joint
    DPunkt Radii;                   // ellipse: half axes; arc: x start, y end angle (degrees)
    int TextMode = 0;               // 1 = drawn with a font built from the font fields
    int Escapement = 0;             // tenths of a degree
    int Orientation = 0;            // tenths of a degree
    double TextHeightReal = 0.0;    // sheet units
    int TextHeight = 0;             // TextHeightReal rounded; height of the text box
    int FontWidth = 0;              // 0 = natural
    int FontWeight = 0;             // 200 regular, 800 bold from the tools
    int Underline = 0;
    int StrikeOut = 0;
    int Italic = 0;
    int CharSet = 0;
    QString FontName;
    QString Text;
    QString LayerName;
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

// Width of the element's own text as the text box measures it.
int ElementTextWidth(const GElement& e);
