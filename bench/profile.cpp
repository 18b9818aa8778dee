// Generates the profile of a bore whose rods are stored out of number order
// and prints the time of one generation for 1,000 and 10,000 rods; the ratio
// shows how the generation grows with the rod count. Each generation replaces
// the pipe lines of the one before.

#include "bench/BenchBore.h"
#include "model/ProfileGeneration.h"

#include <cstdio>

int main()
{
    Document small = MakeShuffledBore(1000);
    Document large = MakeShuffledBore(10000);
    const double tSmall = BestMillisPerRun(200, [&] { GenerateProfile(small, 200.0); });
    const double tLarge = BestMillisPerRun(20, [&] { GenerateProfile(large, 200.0); });
    if (large.Project.ProfileDrawing.Elements.size() != 3 || large.Project.ProfileDrawing.Elements[2].Points.size() != 10001) {
        std::printf("unexpected profile: %zu elements\n", large.Project.ProfileDrawing.Elements.size());
        return 1;
    }
    std::printf("1000 rods: %.4f ms per profile generation\n", tSmall);
    std::printf("10000 rods: %.4f ms per profile generation\n", tLarge);
    std::printf("ratio 10000/1000: %.1f (10 is linear, 100 quadratic)\n", tSmall > 0 ? tLarge / tSmall : 0.0);
    return 0;
}
