#include "drawing/MachineMemory.h"
#include "drawing/ParallelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Whether the page holding p is mapped.
bool Mapped(const char* p)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(page - 1)), page, &in) == 0;
}

} // namespace

// Huge-page memory starts on a 2 MB boundary, reads as zeros, and each of its
// pages goes back on its own (the point chunks rely on both).
TEST(MachineMemory, HugePagesAreAlignedAndGoBackOneByOne)
{
    constexpr std::size_t Huge = std::size_t(2) << 20;
    char* a = MapHugePages(3 * Huge);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % Huge, 0u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[3 * Huge - 1], 0);
    std::memset(a, 1, 3 * Huge);
    munmap(a + Huge, Huge);
    EXPECT_FALSE(Mapped(a + Huge));
    EXPECT_FALSE(Mapped(a + 2 * Huge - 1));
    EXPECT_EQ(a[Huge - 1], 1);
    EXPECT_EQ(a[2 * Huge], 1);
    munmap(a, Huge);
    munmap(a + 2 * Huge, Huge);
}

// Every item in one part alone, for counts around the part size: spread in
// parts on a crew, in one run without.
TEST(MachineMemory, PartsCoverEveryItemOnce)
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
