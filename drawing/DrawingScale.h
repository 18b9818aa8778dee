#pragma once
// The scale of a drawing: where its elements lie and how far they reach, so
// that an element far out of that scale (a stray coordinate of 1e300, a text
// 1e30 high) can be told from the rest (drawing/Limits.h).

#include "drawing/GElement.h"

#include <cstddef>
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
