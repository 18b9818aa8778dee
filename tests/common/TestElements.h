#pragma once
// Elements for the tests: a kind and its points, with bounds.

#include "drawing/GElement.h"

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

// As the painter leaves it: hit tests and the snap search take it.
inline GElement MakePaintedElement(int kind, std::vector<DPunkt> points)
{
    GElement e = MakeElement(kind, std::move(points));
    e.Painted = 1;
    return e;
}
