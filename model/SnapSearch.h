#pragma once
// Snapping in a view: the search for a handle under the cursor, the marking of
// the element under the cursor as snap candidate, and the test whether a press
// or release takes the snap point. Each step works on the drawing the view's
// tools edit (the section's background or the profile drawing; null when there
// is none), at the view's zoom, with the view's input state.

#include "drawing/GGrafika.h"
#include "model/Document.h"
#include "model/ViewInput.h"

#include <vector>

// The band width for the outline tests of the snap tools: the tolerance over the
// zoom, rounded, at least 2.
int SnapBandWidth(const DocumentSettings& settings, double zoom);

enum class SnapMarker { None, Circle, Square };

struct SnapSearchResult {
    std::vector<int> handleElements;  // elements under the cursor whose handles are shown
    SnapMarker marker = SnapMarker::None;  // at (SnapPixelX, SnapPixelY)
};

// The snap search at the rounded element position (x, y), the element
// position (ex, ey) unrounded: a midpoint or vertex handle of a painted
// element sets SnapPoint and its pixel. Elements of the group
// CopyGroupCounter are never snapped to.
SnapSearchResult SnapSearch(const Document& doc, GGrafika* drawing, const ViewPort& port, ViewInput& input,
                            int x, int y, double ex, double ey);

// The first painted element (not selected, not a text, not of the excluded
// group when excludeGroup is set) whose outline away from its handles is under
// (x, y) becomes the snap candidate (state 6); the elements before it that are
// not the last candidate go back to state 0. Returns its index or -1.
int MarkSnapCandidate(const Document& doc, GGrafika* drawing, double zoom, ViewInput& input, int x, int y,
                      bool excludeCopyGroup = false);

// The kinds of handle markers drawn at the snap pixel when it lies within the
// press square of (px, py): a square when some painted element has a vertex
// handle at (x, y), a circle when one has a midpoint handle there.
struct SnapMarkers {
    bool square = false;
    bool circle = false;
};
SnapMarkers SnapMarkersAt(const Document& doc, GGrafika* drawing, double zoom, const ViewInput& input,
                          int px, int py, int x, int y, bool excludeCopyGroup = false);

// The snap point applies to a press or release at pixel (px, py): snapping is
// on and the snap pixel lies in the square px - 5 <= sx < px + 5, likewise y.
bool SnapPointApplies(const Document& doc, const ViewInput& input, int px, int py);
