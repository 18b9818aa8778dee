#pragma once
// The one pointer of a value kept in a block that copies share: copying
// counts one more owner, and the last owner to go frees the block.

#include <atomic>
#include <cstdint>

// At the start of every shared block.
struct SharedCount {
    std::atomic<std::uint32_t> Refs{1};
};

// Base of the handles. Owner::destroy(SharedCount*) frees a block whose last
// owner went; the blocks themselves stay private to their owners.
template <class Owner> class SharedHandle {
public:
    SharedHandle(const SharedHandle& o) noexcept : b_(o.b_) { retain(b_); }
    SharedHandle(SharedHandle&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    SharedHandle& operator=(const SharedHandle& o) noexcept
    {
        retain(o.b_);
        release();
        b_ = o.b_;
        return *this;
    }
    SharedHandle& operator=(SharedHandle&& o) noexcept
    {
        if (this != &o) {
            release();
            b_ = o.b_;
            o.b_ = nullptr;
        }
        return *this;
    }
    ~SharedHandle() { release(); }

protected:
    SharedHandle() noexcept = default;
    static void retain(SharedCount* b) noexcept
    {
        if (b)
            b->Refs.fetch_add(1, std::memory_order_relaxed);
    }
    // Another owner holds the block too.
    bool shared() const noexcept { return b_ && b_->Refs.load(std::memory_order_acquire) != 1; }
    void release() noexcept
    {
        if (b_ && b_->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            Owner::destroy(b_);
        b_ = nullptr;
    }
    SharedCount* b_ = nullptr;
};
