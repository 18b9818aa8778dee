/*
 * Hands out the import's large blocks: under 2 MB from the heap, at or above it as private
 * anonymous mappings rounded up to whole 2 MB pages with a huge-page hint. DxfRelease must get the
 * size that was allocated, since that size alone chooses between operator delete and munmap.
 * DxfBytes owns one such block and can only be moved. The two madvise helpers touch only whole 2
 * MB-aligned pages inside a range.
 */
#include "dxf/DxfMemory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Rounds up to whole huge pages: 3 MB gives (3 MB + 2 MB - 1) / 2 MB = 2 pages, so 4 MB.
std::size_t rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

} // namespace

// Blocks of 2 MB and more are whole pages that the kernel may back with huge
// pages: filling them (the file read in, the entity arrays) then takes a
// page fault per 2 MB rather than one per 4 KB.
void* DxfAllocate(std::size_t n)
{
    if (n < kHugePage)
        return ::operator new(n);
    void* p = mmap(nullptr, rounded(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded(n), MADV_HUGEPAGE);
#endif
    return p;
}

void DxfRelease(void* p, std::size_t n) noexcept
{
    if (!p)
        return;
    if (n < kHugePage)
        ::operator delete(p);
    else
        munmap(p, rounded(n));
}

void DxfAdviseHugePages(void* p, std::size_t bytes) noexcept
{
#ifdef MADV_HUGEPAGE
    // begin rounds up and end rounds down: p at 1 MB with 4 MB gives begin 2 MB and end 4 MB, so
    // one page.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

const char* DxfDropPages(const char* p, std::size_t bytes) noexcept
{
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHugePage - 1);
    if (end <= begin)
        return p;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    return reinterpret_cast<const char*>(end);
}

char* DxfBytes::allocate(std::size_t n) { return static_cast<char*>(DxfAllocate(n)); }
void DxfBytes::release(char* p, std::size_t n) noexcept { DxfRelease(p, n); }

// A zero size keeps a null pointer, which release skips.
DxfBytes::DxfBytes(std::size_t size) : p_(size ? allocate(size) : nullptr), n_(size) {}

DxfBytes& DxfBytes::operator=(DxfBytes&& o) noexcept
{
    // Without this check, a self-move would release the bytes it then keeps.
    if (this != &o) {
        release(p_, n_);
        p_ = o.p_;
        n_ = o.n_;
        o.p_ = nullptr;
        o.n_ = 0;
    }
    return *this;
}

DxfBytes DxfBytes::copy(std::string_view s)
{
    DxfBytes b(s.size());
    if (!s.empty())
        std::memcpy(b.data(), s.data(), s.size());
    return b;
}
