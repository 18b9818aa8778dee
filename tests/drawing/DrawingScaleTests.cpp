// The scale of a drawing, and what lies far out of it.

#include "drawing/DrawingScale.h"
#include "drawing/Limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

DrawingScale ScaleOf(const std::vector<ScaleBox>& boxes)
{
    DrawingScale s(boxes.size());
    for (const ScaleBox& b : boxes)
        s.offer(b);
    s.finish();
    return s;
}

TEST(DrawingScale, FarOutOfTheScaleOfTheRest)
{
    // A plan of a hundred metres at 1:500 (2000 sheet units across).
    const std::vector<ScaleBox> plan = {{0, 0, 2000, 1000}, {100, 100, 400, 300}, {1500, 200, 1900, 900}};
    const struct {
        const char* what;
        ScaleBox box;
        bool far;
    } cases[] = {
        {"on the plan", {500, 500, 600, 600}, false},
        {"a stray point at its grid's origin", {-3e7, -5e7, -3e7, -5e7}, false},
        {"a coordinate of 1e300", {0, 0, 1e300, 1e300}, true},
        {"a coordinate of -1e300", {-1e300, 0, 0, 0}, true},
        {"a text 1e30 high", {200, 200, 1e31, 1.3e30}, true},
        {"a hundred thousand times the plan away", {0, 0, 2e8, 0}, false},
        {"ten million times the plan away", {0, 0, 2e10, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ScaleBox> boxes = plan;
        boxes.push_back(c.box);
        const DrawingScale s = ScaleOf(boxes);
        EXPECT_EQ(s.far(c.box), c.far);
        for (const ScaleBox& b : plan)
            EXPECT_FALSE(s.far(b));
    }
    // Two boxes tell no scale: nothing is far.
    const DrawingScale two = ScaleOf({{0, 0, 10, 10}, {0, 0, 1e300, 1e300}});
    EXPECT_FALSE(two.far({0, 0, 1e300, 1e300}));
}

// A large drawing is judged from samples spread over it: stray elements
// among many are found, and none of the plan's.
TEST(DrawingScale, SamplesOfALargeDrawing)
{
    std::vector<ScaleBox> boxes;
    for (int i = 0; i < 100000; ++i) {
        const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
        boxes.push_back({x, y, x + 5, y + 5});
        if (i % 10000 == 5000)
            boxes.push_back({x, y, 1e20, y});
    }
    const DrawingScale s = ScaleOf(boxes);
    std::size_t far = 0;
    for (const ScaleBox& b : boxes)
        far += s.far(b) ? 1 : 0;
    EXPECT_EQ(far, 10u);
}

} // namespace

namespace {

// The places of the strays among the boxes.
std::vector<std::size_t> StraysOf(const std::vector<ScaleBox>& boxes)
{
    StrayFinder f(boxes.size());
    for (const ScaleBox& b : boxes)
        f.offer(b);
    f.finish();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        f.judge(i, boxes[i]);
    return f.strays();
}

// `n` boxes of 40 by 30 on a grid over `w` by `h` from (x, y).
std::vector<ScaleBox> Cluster(std::size_t n, double x, double y, double w, double h)
{
    std::vector<ScaleBox> boxes;
    const std::size_t cols = 20;
    for (std::size_t i = 0; i < n; ++i) {
        const double bx = x + double(i % cols) * (w - 40) / double(cols - 1);
        const double by = y + double(i / cols) * (h - 30) / double((n + cols - 1) / cols);
        boxes.push_back({bx, by, bx + 40, by + 30});
    }
    return boxes;
}

// A plan in national grid coordinates (a kilometre at 10 units a metre,
// 7,481,000 m east) with a few elements far from it: each of those, and
// none of the plan, is a stray, wherever the strays lie among the plan's
// elements.
TEST(StrayFinder, AFewElementsFarBeyondTheRest)
{
    const double E = 7.481e7, N = 5.5e7;
    const std::vector<ScaleBox> plan = Cluster(600, E, N, 1e4, 8e3);
    const struct {
        const char* what;
        std::vector<ScaleBox> strays;
    } cases[] = {
        {"a short line at the origin", {{0, 0, 50, 0}}},
        {"a dimension's point, line and text at the origin", {{0, 0, 0, 0}, {0, 0, 0, 30}, {-10, 40, 90, 70}}},
        {"strays at several places",
         {{0, 0, 0, 0}, {0, N, 5, N + 5}, {E, 0, E + 1, 1}, {1e9, 1e9, 1e9, 1e9}, {-E, -N, -E, -N}}},
        {"a text far above", {{E, 5e8, E + 2000, 5e8 + 300}}},
        {"as many as may be strays",
         std::vector<ScaleBox>(std::min(MaxStrayElements, plan.size() / StrayShareDivisor), ScaleBox{0, 0, 1, 1})},
    };
    for (const auto& c : cases) {
        for (const std::size_t at : {std::size_t(0), plan.size() / 2, plan.size()}) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << at);
            std::vector<ScaleBox> boxes = plan;
            boxes.insert(boxes.begin() + std::ptrdiff_t(at), c.strays.begin(), c.strays.end());
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < c.strays.size(); ++i)
                expected.push_back(at + i);
            EXPECT_EQ(StraysOf(boxes), expected);
        }
    }
}

// A plan too small for one in a hundred of its elements to be a stray (of
// 40 or 60 parcels, or the fewest whose spread can leave one out) still has
// its one stray, wherever it lies among the plan's elements.
TEST(StrayFinder, ASmallPlanHasItsOneStray)
{
    const double E = 7.481e7, N = 5.5e7;
    const struct {
        const char* what;
        std::vector<ScaleBox> plan, strays;
    } cases[] = {
        {"40 parcels and a line at the origin", Cluster(40, E, N, 1e4, 8e3), {{0, 0, 50, 0}}},
        {"60 parcels and a point far east", Cluster(60, E, N, 1e4, 8e3), {{9e9, N, 9e9, N}}},
        {"99 parcels and a text far above", Cluster(99, E, N, 1e4, 8e3), {{E, 5e8, E + 2000, 5e8 + 300}}},
        {"the fewest elements and a line at the origin", Cluster(MinStrayDrawing - 1, E, N, 1e4, 8e3),
         {{0, 0, 50, 0}}},
    };
    for (const auto& c : cases) {
        for (const std::size_t at : {std::size_t(0), c.plan.size() / 2, c.plan.size()}) {
            SCOPED_TRACE(::testing::Message() << c.what << " at " << at);
            std::vector<ScaleBox> boxes = c.plan;
            boxes.insert(boxes.begin() + std::ptrdiff_t(at), c.strays.begin(), c.strays.end());
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < c.strays.size(); ++i)
                expected.push_back(at + i);
            EXPECT_EQ(StraysOf(boxes), expected);
        }
    }
}

// Parts of a drawing that are merely far apart, and elements that the rest
// reaches, are never strays; nor is any element of a drawing too small to
// tell strays from, or of one with more far elements than strays may be
// (two in a small plan).
TEST(StrayFinder, PartsFarApartAreNoStrays)
{
    const double E = 7.481e7, N = 5.5e7;
    const std::vector<ScaleBox> plan = Cluster(600, E, N, 1e4, 8e3);
    auto with = [](std::vector<ScaleBox> a, const std::vector<ScaleBox>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<ScaleBox> stray = {{0, 0, 50, 0}};
    const struct {
        const char* what;
        std::vector<ScaleBox> boxes;
    } cases[] = {
        {"a key plan beside its detail",
         with(Cluster(2000, 0, 0, 1000, 1000), Cluster(8, 30000, 0, 5000, 5000))},
        {"a key plan far beside its detail", with(Cluster(2000, 0, 0, 1000, 1000), Cluster(8, 9e4, 9e4, 500, 500))},
        {"two parts of equal weight far apart", with(Cluster(200, 0, 0, 1000, 1000), Cluster(200, E, N, 1000, 1000))},
        {"a part of one in twenty far away", with(plan, Cluster(20, 0, 0, 1000, 1000))},
        {"more far elements than strays may be",
         with(plan, std::vector<ScaleBox>(std::min(MaxStrayElements, plan.size() / StrayShareDivisor) + 1,
                                          ScaleBox{0, 0, 1, 1}))},
        {"a line from the plan to the origin", with(plan, {{0, 0, E + 10, N + 10}})},
        {"a line from the plan to the origin, and an element there", with(plan, {{0, 0, E + 10, N + 10}, {0, 0, 5, 5}})},
        {"a line running far out of the plan", with(plan, {{E, N, 1e12, N}})},
        {"two elements", {{0, 0, 1, 1}, {E, N, E + 1, N + 1}}},
        {"three elements, one far", {{0, 0, 1, 1}, {2, 2, 3, 3}, {E, N, E + 1, N + 1}}},
        {"too few elements to tell a stray", with(Cluster(MinStrayDrawing - 2, E, N, 1e4, 8e3), stray)},
        {"a small plan and two strays", with(Cluster(60, E, N, 1e4, 8e3), {{0, 0, 50, 0}, {0, 0, 0, 30}})},
        {"two small parts of equal weight far apart",
         with(Cluster(30, 0, 0, 1000, 1000), Cluster(30, E, N, 1000, 1000))},
        {"a small detail and its key plan of one element",
         with(Cluster(40, 0, 0, 1000, 1000), {{30000, 0, 35000, 5000}})},
        {"a plan alone", plan},
        {"boxes on one spot and a box away", with(std::vector<ScaleBox>(300, ScaleBox{5, 5, 5, 5}), {{2e3, 0, 2e3, 0}})},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StraysOf(c.boxes), std::vector<std::size_t>());
    }
}

} // namespace
