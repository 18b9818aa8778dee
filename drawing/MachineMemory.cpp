#include "drawing/MachineMemory.h"

#include "drawing/Limits.h"

#include <cstdint>
#include <limits>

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
