#pragma once
// Shapes of more points than one element holds, made into elements without
// losing what they show: a line is cut into consecutive pieces that share
// their joint points; a closed outline drops the points that lie within a
// tolerance of the outline through the points it keeps.

#include "dxf/DxfCurves.h"

#include <cstddef>
#include <functional>
#include <vector>

// Streams the points of one shape to the sink; called again for every try.
using DxfShapePoints = std::function<void(const DxfPointSink&)>;

// Keeps the points of an outline streamed to it that the outline needs: a
// point is dropped only where it lies within the tolerance of the segment
// between the points kept before and after it. The first and the last point
// are kept, and those added as fixed. Once more than `most` points are kept
// it keeps no more.
class OutlineSimplifier {
public:
    OutlineSimplifier(double tolerance, std::size_t most, std::vector<DPunkt>& out);
    void add(const DPunkt& p, bool fixed = false);
    // Keeps the last point; false when more than `most` were kept.
    bool finish();

private:
    void keep(const DPunkt& p);
    double along_;  // how far a dropped point may lie off the segment's line
    double beyond_; // and beyond its end
    std::size_t most_;
    std::vector<DPunkt>& out_;
    bool over_ = false, started_ = false, pending_ = false;
    DPunkt anchor_{}, last_{};
    // The directions from the anchor that pass every point dropped since it
    // near enough, as angles from the direction `ref_`; none yet while
    // `aimed_` is false. `reach_`: how far the farthest of them lies.
    bool aimed_ = false;
    DPunkt ref_{};
    double lo_ = 0, hi_ = 0, reach_ = 0;
};

struct DxfSimplified {
    bool Fits = false;        // at most `most` points
    bool Simplified = false;  // points were dropped
    double Tolerance = 0;     // the tolerance that made it fit
};
// The streamed outline in `out`: as it is when it has at most `most` points,
// else simplified with the tolerance, which `further` doubles until the
// outline fits. `fixed`, when given, marks the points (by their place in the
// stream) that must stay.
DxfSimplified SimplifyOutline(const DxfShapePoints& points, double tolerance, std::size_t most, bool further,
                              std::vector<DPunkt>& out, const std::vector<char>* fixed = nullptr);

// Marks the points of an outline that it passes more than once, such as the
// ends of an edge it walks there and back.
std::vector<char> RepeatedPoints(const std::vector<DPunkt>& outline);

// Cuts a streamed line into pieces of at most `most` points (two or more),
// each starting at the last point of the one before, and hands each to
// `piece` when it is complete; a line of at most `most` points is one piece.
class LineSplitter {
public:
    using Piece = std::function<bool(const std::vector<DPunkt>&)>;
    LineSplitter(std::size_t most, std::vector<DPunkt>& scratch, Piece piece);
    void add(const DPunkt& p);
    // Hands over the last piece; false as soon as `piece` refused one.
    bool finish();
    std::size_t pieces() const { return pieces_; }

private:
    std::size_t most_;
    std::vector<DPunkt>& run_;
    Piece piece_;
    std::size_t pieces_ = 0;
    bool refused_ = false;
};
