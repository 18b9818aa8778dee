#pragma once
// Memory of the import's large blocks: the file's bytes and the entity arrays.

#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

// Large blocks from whole pages the kernel may back with huge pages; small
// ones from the heap.
void* DxfAllocate(std::size_t bytes);
void DxfRelease(void* p, std::size_t bytes) noexcept;
// Lets the kernel back the whole 2 MB pages inside a block that is about to
// be filled (the element list) with huge pages.
void DxfAdviseHugePages(void* p, std::size_t bytes) noexcept;

// Gives the whole 2 MB pages inside [p, p + bytes) of a large block back to
// the kernel at once (they read as zeros afterwards), so that memory made
// next takes them instead of pages the kernel must find and clear. Returns
// where the dropped pages end (p when none was whole).
const char* DxfDropPages(const char* p, std::size_t bytes) noexcept;

template <class T> struct DxfAllocator {
    using value_type = T;
    DxfAllocator() = default;
    template <class U> DxfAllocator(const DxfAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(DxfAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { DxfRelease(p, n * sizeof(T)); }
    template <class U> bool operator==(const DxfAllocator<U>&) const noexcept { return true; }
};
// The entity arrays of the parse buffer.
template <class T> using DxfArray = std::vector<T, DxfAllocator<T>>;

// Bytes owned once and never moved while they live (views point into them),
// left uninitialised until they are written.
class DxfBytes {
public:
    DxfBytes() = default;
    explicit DxfBytes(std::size_t size);
    static DxfBytes copy(std::string_view s);
    DxfBytes(DxfBytes&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr; o.n_ = 0; }
    DxfBytes& operator=(DxfBytes&& o) noexcept;
    DxfBytes(const DxfBytes&) = delete;
    DxfBytes& operator=(const DxfBytes&) = delete;
    ~DxfBytes() { release(p_, n_); }

    char* data() { return p_; }
    const char* data() const { return p_; }
    std::size_t size() const { return n_; }
    std::string_view view() const { return std::string_view(p_, n_); }

private:
    static char* allocate(std::size_t n);
    static void release(char* p, std::size_t n) noexcept;
    char* p_ = nullptr;
    std::size_t n_ = 0;
};
