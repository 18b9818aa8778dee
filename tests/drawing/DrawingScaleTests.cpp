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
