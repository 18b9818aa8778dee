#pragma once
// The machine's physical memory, and the share of it that one read or import
// of an outside file may take (drawing/Limits.h).

#include <cstddef>
#include <thread>
#include <vector>

// Bytes of physical memory; 0 when the system does not tell.
std::size_t PhysicalMemoryBytes();
// The most one read or import may take: a share of the physical memory (a
// fixed fallback when the system does not tell).
std::size_t MachineMemoryShare();

// Maps `bytes` (whole 2 MB pages) of fresh memory starting on a 2 MB
// boundary, which the kernel may back with huge pages; null when it cannot.
// Each 2 MB page may be unmapped on its own.
char* MapHugePages(std::size_t bytes) noexcept;

// Backs the whole pages of [p, p + bytes) with memory now, on a few threads
// for a large block, before it is filled: on a virtual machine whose host
// took back the free memory, a page fault per page costs far more. Pages
// already there keep their contents; where the kernel cannot do it, the
// pages are backed where they are first touched, as always.
void PopulatePages(void* p, std::size_t bytes) noexcept;

// The same on helper threads while the caller goes on filling the block from
// its start; the destructor waits for them. The block must stay mapped until
// then (were it freed meanwhile, the helpers' call fails harmlessly or backs
// pages of whatever took its place, keeping their contents).
class BackgroundPopulate {
public:
    BackgroundPopulate(void* p, std::size_t bytes) noexcept;
    ~BackgroundPopulate();
    BackgroundPopulate(const BackgroundPopulate&) = delete;
    BackgroundPopulate& operator=(const BackgroundPopulate&) = delete;

private:
    std::vector<std::thread> m_threads;
};
