/*
 * Asks the system for its physical memory as pages times page size, and halves it into the share
 * one read or import may take, with a fixed share when the count is unavailable.
 */
#include "drawing/MachineMemory.h"

#include "drawing/Limits.h"

#include <cstdint>
#include <limits>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

std::size_t PhysicalMemoryBytes()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // The product is taken in 64 bits and capped at the largest size_t, so a 32-bit build gets
        // its maximum, never a wrapped value.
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
