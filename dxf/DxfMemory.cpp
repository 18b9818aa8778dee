#include "dxf/DxfMemory.h"

#include "drawing/MachineMemory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// The arena of the present DxfArenaScope: blocks are taken from its start.
struct Arena {
    char* Next = nullptr;
    char* End = nullptr;
};
thread_local Arena t_arena;

} // namespace

struct DxfArenaScope::Backing {
    Backing(char* p, std::size_t n) : Populate(p, n) {}
    BackgroundPopulate Populate;
};

DxfArenaScope::DxfArenaScope(std::size_t bytes)
{
    // Below a few huge pages the blocks are few and small: mapped as they come.
    bytes = rounded(bytes);
    if (t_arena.Next || bytes < 4 * kHugePage)
        return;
    char* a = MapHugePages(bytes);
    if (!a)
        return;
    t_arena = Arena{a, a + bytes};
    m_owns = true;
    try {
        m_backing = new Backing(a, bytes);
    } catch (...) {
        // Unbacked, the pages come where they are first touched.
    }
}

DxfArenaScope::~DxfArenaScope()
{
    if (!m_owns)
        return;
    // The helpers end before the part none took is given back.
    delete m_backing;
    if (t_arena.End > t_arena.Next)
        munmap(t_arena.Next, std::size_t(t_arena.End - t_arena.Next));
    t_arena = Arena{};
}

// Blocks of 2 MB and more are whole pages that the kernel may back with huge
// pages: filling them (the file read in, the entity arrays) then takes a
// page fault per 2 MB rather than per 4 KB, which counts where faults are dear.
void* DxfAllocate(std::size_t n)
{
    if (n < kHugePage)
        return ::operator new(n);
    if (t_arena.Next && rounded(n) <= std::size_t(t_arena.End - t_arena.Next)) {
        // Whole huge pages of the arena: given back one block at a time as any other.
        void* p = t_arena.Next;
        t_arena.Next += rounded(n);
        return p;
    }
    void* p = mmap(nullptr, rounded(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded(n), MADV_HUGEPAGE);
#endif
    PopulatePages(p, n);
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

DxfBytes::DxfBytes(std::size_t size) : p_(size ? allocate(size) : nullptr), n_(size) {}

DxfBytes& DxfBytes::operator=(DxfBytes&& o) noexcept
{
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
