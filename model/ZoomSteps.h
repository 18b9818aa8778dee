#pragma once
// Zoom arithmetic shared by both views: the ladders of the zoom commands, the
// zoom list, the wheel bands and the dynamic zoom. Recentring and fitting are
// the ViewPort's.

#include "model/Limits.h"

#include <QString>

#include <optional>

// The zoom as a whole percentage, as the ladders read it.
int ZoomPercent(double zoom);
// The zoom as the zoom box shows it: the whole percentage and "%", below 1 %
// two significant digits ("0,14%").
QString ZoomText(double zoom);

// Next zoom of the zoom-in / zoom-out command; the same zoom when the ladder
// has no step in that direction. Below the ladder's first rung (1 %) each
// step doubles or halves the zoom, zooming out no further than `smallest`.
double ZoomInStep(double zoom);
double ZoomOutStep(double zoom, double smallest);

// Zoom of row `index` of the zoom list (0..23); nothing for any other index.
std::optional<double> ZoomListZoom(int index);

// The zoom after one wheel notch: a positive delta adds the band's step, a
// negative one subtracts it, 0 changes nothing; the result stays in
// MinZoom..MaxZoom (a zoom already below MinZoom is not raised by a step out).
double WheelZoom(double zoom, int delta, bool profileView);

// One step of the dynamic zoom for a move from the scaled pixel
// (lastXs, lastYs) to (xs, ys): right or up zooms in, left or down out. The
// profile view's steps (fine) are smaller; the range as the wheel's.
double DynamicZoomStep(double zoom, int xs, int ys, int lastXs, int lastYs, bool fine = false);
