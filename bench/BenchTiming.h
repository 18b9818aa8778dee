#pragma once
// The best of a few timed runs, so that a stray pause of the machine does not
// count.

#include <algorithm>
#include <chrono>

template <class F> double BestSeconds(int runs, F&& f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

template <class F> double BestMs(F&& f, int runs = 3) { return 1000.0 * BestSeconds(runs, f); }
