#include "drawing/MachineMemory.h"

#include "drawing/Limits.h"

#include <cstdint>
#include <limits>
#include <algorithm>
#include <thread>
#include <vector>

#include <sys/mman.h>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

std::size_t PhysicalMemoryBytes()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        const std::uint64_t bytes = std::uint64_t(pages) * std::uint64_t(pageSize);
        return bytes > std::numeric_limits<std::size_t>::max() ? std::numeric_limits<std::size_t>::max()
                                                                : std::size_t(bytes);
    }
#endif
    return 0;
}

std::size_t MachineMemoryShare()
{
    const std::size_t physical = PhysicalMemoryBytes();
    return physical == 0 ? UnknownMachineMemoryShare : physical / MachineMemoryShareDivisor;
}

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older kernels refuse it
#endif

void Populate(std::uintptr_t a, std::uintptr_t b) noexcept
{
    madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
}

// Starts threads backing the whole pages of [p, p + bytes), a share each,
// into `threads`; the first share is left to the caller when `callerShare`
// is given. Each share is 8 MB at least, at most four of them.
void StartPopulate(void* p, std::size_t bytes, std::vector<std::thread>& threads,
                   std::pair<std::uintptr_t, std::uintptr_t>* callerShare) noexcept
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    if (callerShare)
        *callerShare = {begin, begin};
    if (end <= begin)
        return;
    constexpr std::uintptr_t MinShare = std::uintptr_t(8) << 20;
    const int parts = int(std::clamp<std::uintptr_t>((end - begin) / MinShare, 1, 4));
    const std::uintptr_t step = ((end - begin) / std::uintptr_t(parts) + page - 1) & ~(page - 1);
    for (int i = callerShare ? 1 : 0; i < parts; ++i) {
        const std::uintptr_t a = begin + std::uintptr_t(i) * step;
        const std::uintptr_t b = i + 1 == parts ? end : std::min(end, a + step);
        if (a >= b)
            break;
        try {
            threads.emplace_back(Populate, a, b);
        } catch (...) {
            // Without a helper the pages are backed where they are first touched.
            break;
        }
    }
    if (callerShare)
        *callerShare = {begin, std::min(end, begin + step)};
}

} // namespace

char* MapHugePages(std::size_t bytes) noexcept
{
    constexpr std::size_t Huge = std::size_t(2) << 20;
    // One huge page more mapped, trimmed to the aligned pages.
    void* m = mmap(nullptr, bytes + Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    char* base = static_cast<char*>(m);
    char* a = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + Huge - 1) & ~(Huge - 1));
    if (a > base)
        munmap(base, std::size_t(a - base));
    if (a + bytes < base + bytes + Huge)
        munmap(a + bytes, std::size_t(base + bytes + Huge - (a + bytes)));
#ifdef MADV_HUGEPAGE
    madvise(a, bytes, MADV_HUGEPAGE);
#endif
    return a;
}

void PopulatePages(void* p, std::size_t bytes) noexcept
{
    std::vector<std::thread> threads;
    std::pair<std::uintptr_t, std::uintptr_t> own;
    StartPopulate(p, bytes, threads, &own);
    if (own.second > own.first)
        Populate(own.first, own.second);
    for (std::thread& t : threads)
        t.join();
}

BackgroundPopulate::BackgroundPopulate(void* p, std::size_t bytes) noexcept
{
    StartPopulate(p, bytes, m_threads, nullptr);
}

BackgroundPopulate::~BackgroundPopulate()
{
    for (std::thread& t : m_threads)
        t.join();
}
