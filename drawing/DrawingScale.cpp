/*
 * Judges a drawing's scale from the boxes of its items in two ways. DrawingScale keeps an even
 * sample of the boxes offered, and finish takes their median centre and the median of how far they
 * reach from it; far then tests one box against a multiple of that reach. StrayFinder needs two
 * walks over the same boxes: offer each box and call finish, which sets a spread from quantiles of
 * the sampled edges, then judge each box with its place. strays then keeps only the boxes that lie
 * far from both that spread and the rest. ElementScaleBox supplies the boxes.
 */
#include "drawing/DrawingScale.h"

#include "drawing/Limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A bound at either end of int's range may have been clamped there, so it no longer tells where
// the element's points lie.
bool Saturated(int v) { return v == std::numeric_limits<int>::min() || v == std::numeric_limits<int>::max(); }

// The upper median, moving the values about.
double Median(std::vector<double>& v)
{
    // With an even count this is the higher of the two middle values: for four values, mid is
    // index 2.
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// How far the box lies outside the other box (0 where they meet).
double Gap(const ScaleBox& b, const ScaleBox& from)
{
    // Each difference is positive only on the side where b lies past `from`. For b at x 10..12 and
    // `from` at x 0..5, the largest term is 10 - 5 = 5.
    return std::max({from.MinX - b.MaxX, b.MinX - from.MaxX, from.MinY - b.MaxY, b.MinY - from.MaxY, 0.0});
}

} // namespace

bool ElementScaleBox(const GElement& e, ScaleBox& box)
{
    if (e.Points.empty())
        return false;
    const ElementBounds& b = e.Bounds;
    // The integer bounds hold the box but stop at the ends of their range;
    // only an element beyond them needs its points read.
    if (!Saturated(b.Left) && !Saturated(b.Top) && !Saturated(b.Right) && !Saturated(b.Bottom)) {
        box = ScaleBox{double(b.Left), double(b.Top), double(b.Right), double(b.Bottom)};
        return true;
    }
    std::vector<DPunkt> scratch;
    const DPunkt* p = e.Points.read(scratch);
    // Points is not empty here, so the first point seeds the box and the loop widens it.
    box = ScaleBox{p[0].x, p[0].y, p[0].x, p[0].y};
    for (std::size_t i = 1; i < e.Points.size(); ++i) {
        box.MinX = std::min(box.MinX, p[i].x);
        box.MinY = std::min(box.MinY, p[i].y);
        box.MaxX = std::max(box.MaxX, p[i].x);
        box.MaxY = std::max(box.MaxY, p[i].y);
    }
    return true;
}

// The stride is count / MaxScaleSamples rounded up. For a count 2.5 times the cap it is 3, so
// every third box is kept, which stays within the cap.
DrawingScale::DrawingScale(std::size_t count)
    : stride_(count > MaxScaleSamples ? (count + MaxScaleSamples - 1) / MaxScaleSamples : 1)
{
    samples_.reserve(std::min(count, MaxScaleSamples));
}

void DrawingScale::offer(const ScaleBox& box)
{
    // seen_ counts every offer, so boxes 0, stride, 2 stride and so on are kept. The size check
    // stops sampling if more boxes come than were announced.
    if (seen_++ % stride_ == 0 && samples_.size() < MaxScaleSamples)
        samples_.push_back(box);
}

double DrawingScale::reach(const ScaleBox& b) const
{
    return std::max({std::fabs(b.MinX - centreX_), std::fabs(b.MaxX - centreX_), std::fabs(b.MinY - centreY_),
                     std::fabs(b.MaxY - centreY_)});
}

void DrawingScale::finish()
{
    any_ = samples_.size() >= 3;
    if (!any_)
        return;
    std::vector<double> v(samples_.size());
    // Halving before adding keeps the centre finite for boxes near the largest doubles, where MinX
    // + MaxX would overflow to infinity.
    std::transform(samples_.begin(), samples_.end(), v.begin(), [](const ScaleBox& b) { return 0.5 * b.MinX + 0.5 * b.MaxX; });
    centreX_ = Median(v);
    std::transform(samples_.begin(), samples_.end(), v.begin(), [](const ScaleBox& b) { return 0.5 * b.MinY + 0.5 * b.MaxY; });
    centreY_ = Median(v);
    std::transform(samples_.begin(), samples_.end(), v.begin(), [this](const ScaleBox& b) { return reach(b); });
    // The reach is floored at MinScaleReach, so a drawing of tiny or coincident boxes does not
    // make every slightly larger box far.
    limit_ = FarOutOfScaleFactor * std::max(Median(v), MinScaleReach);
}

bool DrawingScale::far(const ScaleBox& box) const { return any_ && reach(box) > limit_; }

StrayFinder::StrayFinder(std::size_t count)
    : stride_(count > MaxScaleSamples ? (count + MaxScaleSamples - 1) / MaxScaleSamples : 1),
      most_(std::min(MaxStrayElements, std::max(count / StrayShareDivisor, std::size_t(count >= MinStrayDrawing))))
{
    if (most_ > 0)
        samples_.reserve(std::min(count, MaxScaleSamples));
}

void StrayFinder::offer(const ScaleBox& box)
{
    if (most_ > 0 && seen_++ % stride_ == 0 && samples_.size() < MaxScaleSamples)
        samples_.push_back(box);
}

void StrayFinder::finish()
{
    on_ = most_ > 0 && !samples_.empty();
    if (!on_)
        return;
    std::vector<double> v(samples_.size());
    // high mirrors low from the top. For 100 samples and a quantile of 0.05, low is 5 and high is
    // 94.
    const std::size_t low = std::size_t(StraySpreadQuantile * double(v.size()));
    const std::size_t high = v.size() - 1 - low;
    // v is refilled for each edge before nth_element reorders it, so one buffer serves all four
    // quantiles.
    auto quantile = [&](double ScaleBox::*edge, std::size_t at) {
        std::transform(samples_.begin(), samples_.end(), v.begin(), [edge](const ScaleBox& b) { return b.*edge; });
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(at), v.end());
        return v[at];
    };
    minX_ = quantile(&ScaleBox::MinX, low);
    minY_ = quantile(&ScaleBox::MinY, low);
    maxX_ = quantile(&ScaleBox::MaxX, high);
    maxY_ = quantile(&ScaleBox::MaxY, high);
    const double size = std::max({maxX_ - minX_, maxY_ - minY_, MinScaleReach});
    far_ = StrayFactor * size;
    // A spread so large that the threshold overflows to infinity turns the finder off.
    on_ = std::isfinite(far_);
    samples_ = {};
}

void StrayFinder::judge(std::size_t place, const ScaleBox& box)
{
    if (!on_ || tooMany_)
        return;
    // A box beyond the spread is only a candidate. Once there are more candidates than most_,
    // judging stops and strays returns none.
    if (Gap(box, ScaleBox{minX_, minY_, maxX_, maxY_}) > far_) {
        beyond_.emplace_back(place, box);
        tooMany_ = beyond_.size() > most_;
        return;
    }
    // The first box inside the spread starts the box of the rest, and later ones widen it.
    if (!anyRest_) {
        rest_ = box;
        anyRest_ = true;
        return;
    }
    rest_.MinX = std::min(rest_.MinX, box.MinX);
    rest_.MinY = std::min(rest_.MinY, box.MinY);
    rest_.MaxX = std::max(rest_.MaxX, box.MaxX);
    rest_.MaxY = std::max(rest_.MaxY, box.MaxY);
}

std::vector<std::size_t> StrayFinder::strays() const
{
    std::vector<std::size_t> out;
    // Without a box of the rest there is nothing to measure candidates against, so none is a
    // stray.
    if (!on_ || tooMany_ || !anyRest_)
        return out;
    // One that the rest reaches out to belongs to it: leaving it out would
    // not bring the rest into view either.
    for (const auto& [place, box] : beyond_)
        if (Gap(box, rest_) > far_)
            out.push_back(place);
    return out;
}
