#pragma once
// Shared by the benchmarks of the rod chain and the profile: a Projekt layer
// of level rods with random slopes, stored out of number order, and the
// best-of-rounds timer.

#include "model/Document.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

inline Document MakeShuffledBore(int rods)
{
    Document doc;
    doc.Project.ReferenceElevation = 100.0;
    doc.Project.ReferenceY = 5000.0;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> slope(-300, 300);
    for (int k = 1; k <= rods; ++k) {
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = k;
        rod->Slope = slope(rng) / 10.0;
        rod->StartNode.X = (k - 1) * 92;
        rod->StartNode.Y = 5000;
        rod->EndNode.X = k * 92;
        rod->EndNode.Y = 5000;
        doc.Project.DesignRods.push_back(std::move(rod));
    }
    std::shuffle(doc.Project.DesignRods.begin(), doc.Project.DesignRods.end(), rng);
    return doc;
}

// Milliseconds per run of `run`, the best of five rounds of `repeats` runs.
template <class Run>
double BestMillisPerRun(int repeats, Run run)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            run();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count() / repeats);
    }
    return best;
}
