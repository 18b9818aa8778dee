#include "drawing/SharedValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// ---- SharedText

struct SharedText::Box {
    std::atomic<std::uint32_t> Refs{1};
    QString Value;
};

SharedText::SharedText(const QString& s)
{
    if (!s.isEmpty())
        b_ = new Box{{1}, s};
}

SharedText::SharedText(QString&& s)
{
    if (!s.isEmpty())
        b_ = new Box{{1}, std::move(s)};
}

SharedText::SharedText(const SharedText& o) noexcept : b_(o.b_)
{
    if (b_)
        b_->Refs.fetch_add(1, std::memory_order_relaxed);
}

SharedText& SharedText::operator=(const SharedText& o) noexcept
{
    if (o.b_)
        o.b_->Refs.fetch_add(1, std::memory_order_relaxed);
    release();
    b_ = o.b_;
    return *this;
}

SharedText& SharedText::operator=(SharedText&& o) noexcept
{
    if (this != &o) {
        release();
        b_ = o.b_;
        o.b_ = nullptr;
    }
    return *this;
}

const QString& SharedText::str() const noexcept
{
    static const QString empty;
    return b_ ? b_->Value : empty;
}

void SharedText::release() noexcept
{
    if (b_ && b_->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete b_;
    b_ = nullptr;
}

// ---- DashList

struct DashList::Block {
    std::atomic<std::uint32_t> Refs;
    std::uint32_t Size;
    float* values() { return reinterpret_cast<float*>(this + 1); }
};

DashList::DashList(const float* values, std::size_t n)
{
    if (n == 0)
        return;
    void* p = std::malloc(sizeof(Block) + n * sizeof(float));
    if (!p)
        throw std::bad_alloc();
    b_ = static_cast<Block*>(p);
    new (&b_->Refs) std::atomic<std::uint32_t>(1);
    b_->Size = std::uint32_t(n);
    std::memcpy(b_->values(), values, n * sizeof(float));
}

DashList::DashList(const DashList& o) noexcept : b_(o.b_)
{
    if (b_)
        b_->Refs.fetch_add(1, std::memory_order_relaxed);
}

DashList& DashList::operator=(const DashList& o) noexcept
{
    if (o.b_)
        o.b_->Refs.fetch_add(1, std::memory_order_relaxed);
    release();
    b_ = o.b_;
    return *this;
}

DashList& DashList::operator=(DashList&& o) noexcept
{
    if (this != &o) {
        release();
        b_ = o.b_;
        o.b_ = nullptr;
    }
    return *this;
}

std::size_t DashList::size() const noexcept { return b_ ? b_->Size : 0; }

const float* DashList::data() const noexcept { return b_ ? b_->values() : nullptr; }

void DashList::release() noexcept
{
    if (b_ && b_->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        std::free(b_);
    b_ = nullptr;
}

bool operator==(const DashList& a, const DashList& b)
{
    return a.b_ == b.b_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const DashList& a, const std::vector<float>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
