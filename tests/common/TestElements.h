#pragma once
// Elements for the tests: a kind and its points, with bounds.

#include "drawing/GElement.h"
#include "drawing/PaintedElements.h"

#include <algorithm>
#include <utility>
#include <vector>

inline GElement MakeElement(int kind, std::vector<DPunkt> points)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.Points = std::move(points);
    e.UpdateBounds();
    return e;
}

// What a pass that painted every one of `count` elements but `hidden` hands
// back to its view (the hit tests and the snap search look at these).
inline PaintedElements PaintedAllBut(std::size_t count, std::vector<std::size_t> hidden = {})
{
    PaintedElements p;
    for (std::size_t i = 0; i < count; ++i)
        if (std::find(hidden.begin(), hidden.end(), i) == hidden.end())
            p.Indices.push_back(std::uint32_t(i));
    return p;
}
