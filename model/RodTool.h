#pragma once
// The rod drawing tool (section tool mode 21) without its window: the press
// that starts or ends a stroke, the move that lays whole rods toward the
// cursor, and the turning of the stroke's joint marks into rods.
//
// The view converts the mouse position and hands over the inclination panel's
// values; the steps change the Document, the view's input state and the
// tool's own RodStroke, and tell the view what to show.

#include "model/Document.h"
#include "model/Limits.h"
#include "model/ViewInput.h"

#include <QString>


// The rod tool's own working values between events.
struct RodStroke {
    double PrevRodSlope = 100000.0;      // a free start has no previous rod
    double PrevRodSpan = 0.0;
    int PrevRodDirection = 1;
    double StrokeSlope = 100000.0;
    double StrokeRise = 0.0;
    double CursorDirection = 0.0;
    double RodAngle = 0.0;
    double BendRadius = 0.0;
    double ImposedSlope = 0.0;
    int PendingRodCount = 0;
};

// A mouse position of the section view as the rod steps need it.
struct RodToolInput {
    double elemX = 0.0, elemY = 0.0;   // element position, not rounded
    int roundedX = 0, roundedY = 0;    // element position, rounded
    bool imposeSlope = false;          // ChB_NarzNach checked
    QString imposedSlopeText;          // LE_NachNarz
};

enum class RodPressResult {
    Ignored,          // layer Realizacja
    StrokeStarted,    // free start
    StrokeContinued,  // start on the free end of a chain
    Refused,          // on the start node of a rod
    StrokeFinished,   // rods appended (maybe none)
};

// Press of the left button in mode 21.
// An imposed inclination that does not convert keeps the previous ImposedSlope. On StrokeFinished the chain is
// recomputed and the extents updated; the view updates its bars and redraws.
RodPressResult RodToolPress(Document& doc, ViewInput& input, RodStroke& stroke, const RodToolInput& in);

// What a move step shows.
struct RodMoveFeedback {
    bool hover = false;          // idle: only the node hover ran
    QString label;               // cursor label, may be empty
    bool labelRed = false;       // 0 < BendRadius < MinBendRadius (never when straight)
    bool labelLeft = false;      // the cursor is left of the stroke start
    QString status3;             // position of the last rod end
    QString status4;             // bend radius message
};

// Move with no button in mode 21. The stroke is laid from its start toward
// the cursor in sheet units, whatever the view did since the first press.
RodMoveFeedback RodToolMove(Document& doc, const ViewInput& input, RodStroke& stroke,
                            const RodToolInput& in);

// Node hover before a stroke (also the distance-zero tool): the first start
// node of the current layer near (x, y), else the first end node, is copied
// into CurrentNode with Hovered set; a miss clears Hovered. True on a hit.
bool HoverLayerNode(Document& doc, int x, int y);
// The same over the nodes of any layer (the point-parameters tool).
bool HoverNodeOfLayer(Document& doc, int layer, int x, int y);

// Drops a stroke that was never finished (the rod tool is left, a new
// project, an import): its joint marks, its rod and the presses counted.
void AbandonRodStroke(Document& doc, ViewInput& input);

// Turns the joint marks of the stroke into rods of the current layer and
// recomputes the chain and the section extents. Returns the rods added.
int RodsFromJointMarks(Document& doc, const RodStroke& stroke);

// Sheet lengths of one rod along x and y.
double RodSpanX(const DocumentSettings& settings);
double RodSpanY(const DocumentSettings& settings);

// Bend radius in metres of the arc through the joints of rods of length
// rodLength when the inclination changes from prevSlope to strokeSlope (per
// cent): L / (2 sin(theta / 2)); infinity for a straight or nearly straight
// continuation (no bend, or a radius above StraightBendRadius).
double RodBendRadius(double prevSlope, double strokeSlope, double rodLength);

// A bend radius as the label and the status bar show it: "0.0" layout and
// the unit, or "∞" alone for a straight continuation.
QString BendRadiusText(double radius, const QString& unit);

// Direction in degrees (0 .. <360, counter-clockwise from +x) of a
// displacement in sheet units (y upwards), in real proportions.
double CursorDirectionOf(double dx, double dy, double horizontalScale, double verticalScale);
