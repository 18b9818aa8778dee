#pragma once
// Three-point arcs and circles: the circle through three points, the arc from
// A through B to C with its outline, and the recomputation of a drawing's arcs
// and ellipses from their points.

#include "drawing/DPunkt.h"
#include "drawing/Limits.h"

#include <vector>

class GElement;
class GGrafika;

// A point of the arc routines, in extended precision (sheet units, y upwards).
struct TArcPoint {
    long double x = 0.0L;
    long double y = 0.0L;
    TArcPoint() = default;
    TArcPoint(long double ax, long double ay) : x(ax), y(ay) {}
    explicit TArcPoint(const DPunkt& p) : x(p.x), y(p.y) {}
    DPunkt toDPunkt() const { return DPunkt{double(x), double(y)}; }
};

// Outline points of an arc.
using TPunktyLuku = std::vector<DPunkt>;

// Centre of the circle through three points; false (centre untouched) when
// there is none.
bool CircleCentreFrom3Points(TArcPoint p1, TArcPoint p2, TArcPoint p3, TArcPoint& centre);

// Radius of the circle through three points, in single precision.
float CircumRadius(const TArcPoint& p1, const TArcPoint& p2, const TArcPoint& p3);

// The arc from A through B to C. On success: the outline (counter-clockwise
// from the start angle to the end angle, whole-number points, an even number of
// segments), the centre, the radius and the two angles in degrees. False, with
// every output untouched, when the points give no arc.
bool ArcFrom3Points(const TArcPoint& A, const TArcPoint& B, const TArcPoint& C,
                    TPunktyLuku& outline, TArcPoint& centre, double& radius,
                    double& startAngle, double& endAngle);

// The picked points and last results shared by the arc tools.
struct ArcState {
    TArcPoint ArcPoint1;
    TArcPoint ArcPoint2;
    TArcPoint ArcPoint3;
    TArcPoint ArcCentre;
    double ArcRadius = 0.0;
    double ArcStartAngle = 0.0;
    double ArcEndAngle = 0.0;
    TPunktyLuku ArcOutline;

    // ArcFrom3Points on ArcPoint1..3 into the result fields.
    bool Compute();
    // Compute, and while it fails, again with the middle point's x 0.1
    // further right, at most MaxArcRecalcRetries times.
    bool ComputeNudgingMiddle();
    // The arc element stores the circle of the last result: its centre,
    // radius and angles (Radii), with the outline as its points when asked.
    void StoreInto(GElement& e, bool withOutline) const;
};


// Recomputes the half axes of every ellipse and the centre, radius and angles
// of every arc of the drawing from their points; the points stay as they are.
// An arc that yields no arc within the retries keeps its previous values.
void RecalcArcs(GGrafika& drawing, ArcState& state);
void RecalcArcs(GGrafika& drawing);
