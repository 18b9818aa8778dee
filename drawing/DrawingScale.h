#pragma once
// The scale of a drawing: where its elements lie and how far they reach, so
// that an element far out of that scale (a stray coordinate of 1e300, a text
// 1e30 high) can be told from the rest (drawing/Limits.h).

#include "drawing/GElement.h"

#include <cstddef>
#include <utility>
#include <vector>

// A box of real coordinates.
struct ScaleBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

// The box of an element's points; false without points.
bool ElementScaleBox(const GElement& e, ScaleBox& box);

// Judged from the boxes of the items of a drawing (elements, or the entities
// of a file), offered in order: the median centre of the boxes and the median
// of how far they reach from it. With fewer than three boxes nothing is far.
class DrawingScale {
public:
    // `count` items will be offered; at most MaxScaleSamples of them, evenly
    // spread, are kept.
    explicit DrawingScale(std::size_t count);
    void offer(const ScaleBox& box);
    // Works the scale out from what was offered.
    void finish();
    // The box reaches farther from the centre than FarOutOfScaleFactor times
    // the median reach (at least MinScaleReach).
    bool far(const ScaleBox& box) const;

private:
    double reach(const ScaleBox& box) const;

    std::size_t stride_ = 1, seen_ = 0;
    std::vector<ScaleBox> samples_;
    double centreX_ = 0, centreY_ = 0;
    double limit_ = 0;
    bool any_ = false;
};

// A few elements lying far beyond the spread of the rest of a drawing, from
// the boxes of its elements: the spread is the box from the low to the high
// quantile of the boxes' edges (StraySpreadQuantile), its size the larger
// of its width and height (at least MinScaleReach). A stray lies wholly
// beyond StrayFactor times that size from the spread's box and from every
// element that is not a stray; there may be no more strays than
// MaxStrayElements and one in StrayShareDivisor of the boxes (one in a
// drawing of MinStrayDrawing boxes or more), else none is one (a group that
// large is a part of the drawing, however far).
class StrayFinder {
public:
    // `count` boxes will be offered; the spread is judged from at most
    // MaxScaleSamples of them, evenly spread.
    explicit StrayFinder(std::size_t count);
    // First walk: every box, in order.
    void offer(const ScaleBox& box);
    void finish();
    // Second walk: every box again, with its place.
    void judge(std::size_t place, const ScaleBox& box);
    // The places of the strays, in the order judged.
    std::vector<std::size_t> strays() const;

private:
    std::size_t stride_ = 1, seen_ = 0, most_ = 0;
    std::vector<ScaleBox> samples_;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0, far_ = 0;
    bool on_ = false;
    // What the second walk found: the boxes beyond the spread (one more than
    // may be strays at most), and the box of the rest.
    std::vector<std::pair<std::size_t, ScaleBox>> beyond_;
    bool tooMany_ = false, anyRest_ = false;
    ScaleBox rest_;
};
