#include "drawing/MachineMemory.h"
#include "drawing/ParallelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// How many of the pages of [p, p + bytes) are in memory.
std::size_t ResidentPages(void* p, std::size_t bytes)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (mincore(p, bytes, in.data()) != 0)
        return 0;
    std::size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

} // namespace

// A block backed before it is filled, on the calling thread alone or with
// helpers, and one backed while it is being filled: what was written stays,
// and the rest reads as zeros.
TEST(MachineMemory, BackedPagesKeepWhatWasWrittenAndTheRestReadsZero)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    struct Case {
        const char* name;
        std::size_t bytes;
        bool background;
    };
    const Case cases[] = {
        {"small, caller alone", 3 * page, false},
        {"large, several threads", std::size_t(40) << 20, false},
        {"large, filled meanwhile", std::size_t(40) << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* m = mmap(nullptr, c.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(m, MAP_FAILED);
        auto* b = static_cast<unsigned char*>(m);
        // Written before: a page's start and the block's last byte.
        b[0] = 7;
        b[c.bytes - 1] = 9;
        if (c.background) {
            const BackgroundPopulate backing(b, c.bytes);
            for (std::size_t i = page; i < c.bytes / 2; i += page)
                b[i] = 5;
        } else {
            PopulatePages(b, c.bytes);
        }
        const std::size_t pages = c.bytes / page;
        // Where the kernel cannot back pages ahead, they come on first touch.
        if (ResidentPages(b, c.bytes) != pages)
            GTEST_LOG_(INFO) << "pages not backed ahead by this kernel";
        EXPECT_EQ(b[0], 7);
        EXPECT_EQ(b[c.bytes - 1], 9);
        std::size_t wrong = 0;
        for (std::size_t i = page; i + 1 < c.bytes; i += page)
            wrong += b[i] != (c.background && i < c.bytes / 2 ? 5 : 0);
        EXPECT_EQ(wrong, 0u);
        munmap(m, c.bytes);
    }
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
