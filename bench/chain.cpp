// Recomputes the rod chain of a large Projekt layer whose rods are stored out of
// number order, and prints the time of one recomputation. A smaller layer is
// timed too, so the ratio shows how the walk grows with the rod count.

#include "model/RodChain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

Document makeBore(int rods)
{
    Document doc;
    doc.ReferenceElevation = 100.0;
    doc.ReferenceY = 5000.0;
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
        doc.DesignRods.push_back(std::move(rod));
    }
    std::shuffle(doc.DesignRods.begin(), doc.DesignRods.end(), rng);
    return doc;
}

// Milliseconds per recomputation, the best of a few rounds.
double timeChain(Document& doc, int repeats)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            RecalcRodChain(doc);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count() / repeats);
    }
    return best;
}

} // namespace

int main()
{
    Document small = makeBore(1000);
    Document large = makeBore(10000);
    const double tSmall = timeChain(small, 200);
    const double tLarge = timeChain(large, 20);
    // Keep the results alive.
    volatile double sink = large.DesignRods.front()->EndNode.RodElevation + small.DesignRods.front()->EndNode.Distance;
    (void)sink;
    std::printf("1000 rods: %.4f ms per recomputation\n", tSmall);
    std::printf("10000 rods: %.4f ms per recomputation\n", tLarge);
    std::printf("ratio 10000/1000: %.1f (10 is linear, 100 quadratic)\n", tSmall > 0 ? tLarge / tSmall : 0.0);
    std::printf("chain: %d rods in %.4f ms\n", 10000, tLarge);
    return 0;
}
