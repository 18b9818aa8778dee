// Recomputes the rod chain of a large Projekt layer whose rods are stored out of
// number order, and prints the time of one recomputation. A smaller layer is
// timed too, so the ratio shows how the walk grows with the rod count.

#include "bench/BenchBore.h"
#include "model/RodChain.h"

#include <cstdio>

int main()
{
    Document small = MakeShuffledBore(1000);
    Document large = MakeShuffledBore(10000);
    const double tSmall = BestMillisPerRun(200, [&] { RecalcRodChain(small); });
    const double tLarge = BestMillisPerRun(20, [&] { RecalcRodChain(large); });
    // Keep the results alive.
    volatile double sink = large.Project.DesignRods.front()->EndNode.RodElevation + small.Project.DesignRods.front()->EndNode.Distance;
    (void)sink;
    std::printf("1000 rods: %.4f ms per recomputation\n", tSmall);
    std::printf("10000 rods: %.4f ms per recomputation\n", tLarge);
    std::printf("ratio 10000/1000: %.1f (10 is linear, 100 quadratic)\n", tSmall > 0 ? tLarge / tSmall : 0.0);
    std::printf("chain: %d rods in %.4f ms\n", 10000, tLarge);
    return 0;
}
