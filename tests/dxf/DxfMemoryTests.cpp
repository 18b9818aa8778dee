// The import's memory of large blocks.
#include "dxf/DxfMemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

// Whether the page holding p is mapped.
bool Mapped(const char* p)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(page - 1)), page, &in) == 0;
}

} // namespace

// Blocks come from the scope's mapping one after another, a scope inside it
// leaves it in charge, a block too large for what is left is mapped apart,
// the blocks outlive the scope with their bytes, and what none took goes back.
TEST(DxfMemory, ArenaBlocksOutliveTheirScopeAndWhatNoneTookGoesBack)
{
    char *a = nullptr, *big = nullptr, *c = nullptr, *d = nullptr;
    {
        const DxfArenaScope arena(16 * MB);
        a = static_cast<char*>(DxfAllocate(3 * MB));
        std::memset(a, 0x5A, 3 * MB);
        big = static_cast<char*>(DxfAllocate(20 * MB));
        big[20 * MB - 1] = 1;
        {
            const DxfArenaScope inner(64 * MB);
            c = static_cast<char*>(DxfAllocate(2 * MB));
        }
        d = static_cast<char*>(DxfAllocate(2 * MB));
    }
    // Whole huge pages, in order, from the outer scope's mapping.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % (2 * MB), 0u);
    EXPECT_EQ(c, a + 4 * MB);
    EXPECT_EQ(d, a + 6 * MB);
    EXPECT_TRUE(big < a || big >= a + 16 * MB);
    EXPECT_EQ(a[0], 0x5A);
    EXPECT_EQ(a[3 * MB - 1], 0x5A);
    EXPECT_EQ(big[20 * MB - 1], 1);
    EXPECT_TRUE(Mapped(d + 2 * MB - 1));
    errno = 0;
    EXPECT_FALSE(Mapped(a + 8 * MB));
    EXPECT_EQ(errno, ENOMEM);
    DxfRelease(a, 3 * MB);
    DxfRelease(big, 20 * MB);
    DxfRelease(c, 2 * MB);
    DxfRelease(d, 2 * MB);
    EXPECT_FALSE(Mapped(a));
    // A small file's scope maps nothing: blocks are mapped as they come.
    {
        const DxfArenaScope small(2 * MB);
        char* e = static_cast<char*>(DxfAllocate(2 * MB));
        e[0] = 1;
        DxfRelease(e, 2 * MB);
    }
}
