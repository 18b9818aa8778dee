// Generates the profile of a bore whose rods are stored out of number order
// and prints the time of one generation for 1,000 and 10,000 rods; the ratio
// shows how the generation grows with the rod count.

#include "model/ProfileGeneration.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

Document makeBore(int rods)
{
    Document doc;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> drop(-20, 20);
    int y = 50000;
    for (int k = 1; k <= rods; ++k) {
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = k;
        rod->StartNode.X = (k - 1) * 92;
        rod->StartNode.Y = y;
        y += drop(rng);
        rod->EndNode.X = k * 92;
        rod->EndNode.Y = y;
        doc.DesignRods.push_back(std::move(rod));
    }
    std::shuffle(doc.DesignRods.begin(), doc.DesignRods.end(), rng);
    return doc;
}

// Milliseconds per generation, the best of a few rounds. Each generation
// replaces the pipe lines of the one before.
double timeGeneration(Document& doc, int repeats)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            GenerateProfile(doc, 200.0);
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
    const double tSmall = timeGeneration(small, 200);
    const double tLarge = timeGeneration(large, 20);
    if (large.ProfileDrawing.Elements.size() != 3 || large.ProfileDrawing.Elements[2].Points.size() != 10001) {
        std::printf("unexpected profile: %zu elements\n", large.ProfileDrawing.Elements.size());
        return 1;
    }
    std::printf("1000 rods: %.4f ms per profile generation\n", tSmall);
    std::printf("10000 rods: %.4f ms per profile generation\n", tLarge);
    std::printf("ratio 10000/1000: %.1f (10 is linear, 100 quadratic)\n", tSmall > 0 ? tLarge / tSmall : 0.0);
    return 0;
}
