#pragma once
// Zoom arithmetic shared by both views: the ladders of the zoom commands, the
// zoom list, the wheel bands and the dynamic zoom. Recentring and fitting are
// the ViewPort's.

#include "model/Limits.h"

#include <optional>

// The zoom as a whole percentage, as the ladders read it.
int ZoomPercent(double zoom);

// Next zoom of the zoom-in / zoom-out command; the same zoom when the ladder
// has no step in that direction.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom);

// Zoom of row `index` of the zoom list (0..23); nothing for any other index.
std::optional<double> ZoomListZoom(int index);

// The zoom after one wheel notch: a positive delta adds the band's step, a
// negative one subtracts it, 0 changes nothing; the result stays in 0.001..100.
double WheelZoom(double zoom, int delta, bool profileView);


// One step of the dynamic zoom for a move from the scaled pixel
// (lastXs, lastYs) to (xs, ys): right or up zooms in, left or down out. The
// profile view's steps (fine) are smaller.
double DynamicZoomStep(double zoom, int xs, int ys, int lastXs, int lastYs, bool fine = false);
