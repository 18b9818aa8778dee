#include "drawing/ElementPainter.h"
#include "drawing/ParallelRun.h"

#include "common/TestElements.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Starts the first `allowed` helpers, then refuses as the system does when
// the user may run no more threads.
WorkCrew::ThreadStart StartsOnly(int allowed, int* attempts = nullptr)
{
    return [allowed, attempts, started = 0](std::function<void()> body) mutable {
        if (attempts)
            ++*attempts;
        if (started >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(body));
    };
}

} // namespace

TEST(WorkCrew, HelpersThatCannotStartLeaveTheJobToThoseRunningAndNoneOutlivesIt)
{
    // Tasks that take a while and touch the caller's data: when run returns,
    // every one has run once and none is still running.
    struct Case {
        int allowed;      // helpers the system lets start
        int maxThreads;   // threads the tasks may then run on
    };
    for (const Case c : {Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.allowed);
        int attempts = 0;
        WorkCrew crew(7, StartsOnly(c.allowed, &attempts));
        for (int job = 0; job < 3; ++job) {
            std::vector<int> runs(40, 0);
            std::atomic<int> inside{0};
            std::mutex lock;
            std::set<std::thread::id> threads;
            EXPECT_NO_THROW(crew.run(int(runs.size()), [&](int i) {
                ++inside;
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    threads.insert(std::this_thread::get_id());
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ++runs[std::size_t(i)];
                --inside;
            }));
            EXPECT_EQ(inside.load(), 0);
            EXPECT_EQ(runs, std::vector<int>(runs.size(), 1));
            EXPECT_LE(int(threads.size()), c.maxThreads);
            if (c.allowed == 0)
                EXPECT_EQ(*threads.begin(), std::this_thread::get_id());
        }
        EXPECT_GT(attempts, c.allowed);
    }
}

TEST(WorkCrew, ATaskFailureStillComesBackAfterARefusedStart)
{
    WorkCrew crew(3, StartsOnly(1));
    std::atomic<int> ran{0};
    EXPECT_THROW(crew.run(8, [&](int i) {
        ++ran;
        if (i == 5)
            throw std::runtime_error("task");
    }), std::runtime_error);
    EXPECT_EQ(ran.load(), 8);
}

TEST(WorkCrew, ARedrawThatCannotGetThreadsPaintsTheSamePictureOnTheCallingThread)
{
    // Enough elements for the banded pass; the picture is the one a crew
    // with all its threads paints.
    GGrafika g;
    for (int k = 0; k < 3000; ++k) {
        const int x = (k * 37) % 600, y = (k * 53) % 380;
        g.Elements.push_back(
            MakeElement(ekLine, {{10.0 * x, 10.0 * y}, {10.0 * x + 400, 10.0 * y + 250}}));
    }
    auto paint = [&](WorkCrew& crew) {
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(QTransform(0.1, 0, 0, -0.1, 0, 400));
        KeptPictureRules rules;
        rules.Crew = &crew;
        const PaintedElements painted = NarysujWidoczne(p, g, ElementPaintSettings{}, 0, 0, 6400, 4000, 1.0, &rules);
        p.end();
        EXPECT_FALSE(painted.empty());
        return image;
    };
    WorkCrew full(7);
    WorkCrew refused(7, StartsOnly(0));
    EXPECT_TRUE(paint(full) == paint(refused));
}

#ifdef __linux__
TEST(WorkCrew, ThreadsFollowTheCpusTheProcessMayUse)
{
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &saved))
            cpus.push_back(c);
    for (std::size_t n = 1; n <= cpus.size(); ++n) {
        cpu_set_t only;
        CPU_ZERO(&only);
        for (std::size_t k = 0; k < n; ++k)
            CPU_SET(cpus[k], &only);
        ASSERT_EQ(sched_setaffinity(0, sizeof only, &only), 0);
        EXPECT_EQ(PaintThreads(), int(n));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}
#endif

TEST(WorkCrew, ASelectionMovedAndBoundsMadeUpOnSeveralThreadsLandAsOnOne)
{
    // Elements whose point lists a copy of the drawing shares: the copy
    // keeps its points, and both ways of moving give the same elements.
    GGrafika g;
    for (int k = 0; k < 40000; ++k) {
        GElement e = MakeElement(k % 3 ? ekLine : ekPolyline,
                                 {{k * 0.5, k * 0.25}, {k * 0.5 + 7.3, k * 0.25 - 2.1}, {k * 0.5 + 1, k * 0.25 + 9}});
        e.State = k % 2 ? esSelected : esNormal;
        g.Elements.push_back(e);
    }
    std::vector<std::uint32_t> among;
    for (std::uint32_t i = 0; i < g.Elements.size(); i += 2)
        among.push_back(i + 1);
    among.push_back(std::uint32_t(g.Elements.size() + 5));  // past the end: passed over
    const GGrafika copy = g;
    GGrafika alone = g;
    WorkCrew crew(7);
    for (const double d : {3.7, -0.123456789, 1e5 / 3}) {
        g.PrzesunStan(esSelected, d, -d, among, &crew);
        alone.PrzesunStan(esSelected, d, -d, among);
    }
    // Stale bounds made up on the threads as on one.
    for (GGrafika* d : {&g, &alone})
        for (GElement& e : d->Elements)
            e.Bounds = ElementBounds{1, 2, 3, 4};
    g.UpdateAllBounds(&crew);
    alone.UpdateAllBounds();
    for (std::size_t i = 0; i < g.Elements.size(); ++i) {
        const GElement &a = g.Elements[i], &b = alone.Elements[i], &c = copy.Elements[i];
        ASSERT_NE(a.Bounds, (ElementBounds{1, 2, 3, 4})) << i;
        ASSERT_EQ(a.Bounds, b.Bounds) << i;
        for (std::size_t p = 0; p < a.Points.size(); ++p)
            ASSERT_EQ(a.Points[p], b.Points[p]) << i;
        ASSERT_EQ(c.Points[0], (DPunkt{i * 0.5, i * 0.25})) << i;
        if (i % 2)
            ASSERT_NE(a.Points[0], c.Points[0]) << i;
    }
}

// Every item in one part alone, for counts around the part size: spread in
// parts on a crew, in one run without.
TEST(WorkCrew, PartsCoverEveryItemOnce)
{
    WorkCrew crew(3);
    for (WorkCrew* w : {static_cast<WorkCrew*>(nullptr), &crew}) {
        for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(99), std::size_t(100),
                                  std::size_t(101), std::size_t(1000)}) {
            std::vector<int> seen(count, 0);
            RunInParts(w, count, 100, [&](std::size_t from, std::size_t to) {
                if (w)
                    EXPECT_LE(to - from, 100u);
                for (std::size_t i = from; i < to; ++i)
                    ++seen[i];
            });
            EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), std::ptrdiff_t(count)) << count;
        }
    }
}
