#pragma once
// Random shapes on a grid of whole units, for drawings of hatch paths that
// nest, touch, lie on one another or cross.

#include "drawing/DPunkt.h"

#include <random>
#include <vector>

// A box, a diamond, a right triangle with its right angle in any corner, or
// (with `bowTies`) a bow tie crossing itself, within 0..side both ways.
inline std::vector<DPunkt> RandomGridShape(std::mt19937& random, int side, bool bowTies)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto at = [](double x, double y) { return DPunkt{x, y}; };
    switch (pick(0, bowTies ? 3 : 2)) {
    case 0: {
        const int x = pick(0, side - 1), y = pick(0, side - 1);
        const double x1 = pick(x + 1, side), y1 = pick(y + 1, side);
        return {at(x, y), at(x1, y), at(x1, y1), at(x, y1)};
    }
    case 1: {
        const int r = pick(1, side / 2);
        const double cx = pick(r, side - r), cy = pick(r, side - r);
        return {at(cx + r, cy), at(cx, cy + r), at(cx - r, cy), at(cx, cy - r)};
    }
    case 2: {
        const int a = pick(1, side), x = pick(0, side - a), y = pick(0, side - a);
        std::vector<DPunkt> t = {at(0, 0), at(a, 0), at(0, a)};
        const int corner = pick(0, 3);
        for (DPunkt& q : t)
            q = at(x + (corner & 1 ? a - q.x : q.x), y + (corner & 2 ? a - q.y : q.y));
        return t;
    }
    default: {
        const int x = pick(0, side - 2), y = pick(0, side - 2);
        const double x1 = pick(x + 2, side), y1 = pick(y + 2, side);
        return {at(x, y), at(x1, y1), at(x1, y), at(x, y1)};
    }
    }
}
