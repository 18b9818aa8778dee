#pragma once
// The level annotations of the profile view (tool modes 61 and 62) and the
// zero of its distance axis (mode 69): what they compute and add to the
// profile drawing. The tool classes feed them the mouse positions and the
// text window's values, and redraw.

#include "model/Document.h"
#include "model/ToolMode.h"
#include "model/ViewInput.h"

#include <optional>

// The annotation tools' own state between events.
struct ProfileAnnotationState {
    std::uint8_t AnnotationStep = 0;  // 0 waiting for the point, 1 the text follows the cursor
    std::int32_t AnnotationX = 0;     // sheet x where the level is taken
    double AnnotationLevel = 0.0;     // metres
};

// Level of the bore axis of a layer at sheet x: the rod elevation of a node
// at x, or interpolated along x between the nodes of a rod that spans x. The
// rods are taken in list order and a later rod wins. None where no rod reaches x.
std::optional<double> ProfileLevelAt(const RodLayer& rods, double x);

// Mode 62 hover at step 0, at the rounded sheet point (x, y): the previous
// leader, when still in the drawing and hovered (state 5), goes back to 0; the
// topmost painted element (input.Painted) whose outline is under the point
// becomes the leader and, in state 0, is shown hovered (input.Marked).
// Returns the leader, or -1.
int ProfileLeaderHover(GGrafika& drawing, ViewInput& input, int leader, int x, int y, int bandWidth);

// The first press of an annotation (step 0): mode 61 (LevelAnnotation)
// measures at the press x rounded, mode 62 (DepthAnnotation) at point 0 of
// the leader element (the view's LeaderElementIndex). Sets AnnotationX,
// AnnotationLevel and step 1 and shows the floating text. A level outside
// every rod of the current layer, or mode 62 with no leader (or one no longer
// in the drawing), places nothing: false, nothing changes.
bool AnnotationFirstPress(Document& doc, ProfileAnnotationState& state, const ViewInput& input, TToolMode mode,
                          double pressX);

// The text window's values the annotation text takes.
struct AnnotationTextStyle {
    int FontSize = 17;    // GRAF_updCzcionka, 1 .. 999
    TColor Color = 0;     // GRAF_clbKolorLinii
    int StyleIndex = -1;  // GRAF_cmbAtrybutyCzcionki, -1 none selected
};

// The floating annotation text at the sheet point `at`: a vertical text of
// the level in "0.00", in "Arial Narrow" of the window's size (times sheet
// units per pixel), colour and style; its box turned about point 0. Other
// attributes of the element stay.
void BuildAnnotationText(GElement& e, const DPunkt& at, double level, const AnnotationTextStyle& style,
                         double sheetUnitsPerPixel);

// The second press (step 1): the undo copy of the profile drawing is taken,
// the floating text becomes a new element at its end (group 0), the extents
// are recomputed and the tool waits for the next annotation.
void PlaceAnnotation(Document& doc, ProfileAnnotationState& state);

// Mode 69 press at pixel (px, py), sheet x ex: AxisZeroX becomes the snap
// point's x when it applies there, else ex; every profile element goes back to
// state 0. The caller gives the tool back (SavedToolMode, SavedCursor).
// Nothing else writes AxisZeroX: the hover only shows the snap markers.
void ProfileDistanceZeroPress(Document& doc, const ViewInput& input, int px, int py, double ex);
