#include "drawing/SharedValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// ---- SharedText

struct SharedText::Box : SharedCount {
    QString Value;
};

SharedText::SharedText(const QString& s)
{
    if (!s.isEmpty())
        b_ = new Box{{}, s};
}

SharedText::SharedText(QString&& s)
{
    if (!s.isEmpty())
        b_ = new Box{{}, std::move(s)};
}

void SharedText::destroy(SharedCount* b) noexcept { delete static_cast<Box*>(b); }

const QString& SharedText::str() const noexcept
{
    static const QString empty;
    return b_ ? static_cast<const Box*>(b_)->Value : empty;
}

// ---- DashList

struct DashList::Block : SharedCount {
    std::uint32_t Size = 0;
    float* values() { return reinterpret_cast<float*>(this + 1); }
};

DashList::DashList(const float* values, std::size_t n)
{
    if (n == 0)
        return;
    void* p = std::malloc(sizeof(Block) + n * sizeof(float));
    if (!p)
        throw std::bad_alloc();
    Block* b = new (p) Block;
    b->Size = std::uint32_t(n);
    std::memcpy(b->values(), values, n * sizeof(float));
    b_ = b;
}

void DashList::destroy(SharedCount* b) noexcept
{
    static_cast<Block*>(b)->~Block();
    std::free(b);
}

std::size_t DashList::size() const noexcept { return b_ ? static_cast<const Block*>(b_)->Size : 0; }

const float* DashList::data() const noexcept { return b_ ? static_cast<Block*>(b_)->values() : nullptr; }

bool operator==(const DashList& a, const DashList& b)
{
    return a.b_ == b.b_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const DashList& a, const std::vector<float>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// ---- IndexList

struct IndexList::Block : SharedCount {
    std::uint32_t Size = 0;
    std::uint32_t* values() { return reinterpret_cast<std::uint32_t*>(this + 1); }
};

IndexList::IndexList(const std::vector<std::uint32_t>& values)
{
    if (values.empty())
        return;
    void* p = std::malloc(sizeof(Block) + values.size() * sizeof(std::uint32_t));
    if (!p)
        throw std::bad_alloc();
    Block* b = new (p) Block;
    b->Size = std::uint32_t(values.size());
    std::memcpy(b->values(), values.data(), values.size() * sizeof(std::uint32_t));
    b_ = b;
}

void IndexList::destroy(SharedCount* b) noexcept
{
    static_cast<Block*>(b)->~Block();
    std::free(b);
}

std::size_t IndexList::size() const noexcept { return b_ ? static_cast<const Block*>(b_)->Size : 0; }

const std::uint32_t* IndexList::data() const noexcept { return b_ ? static_cast<Block*>(b_)->values() : nullptr; }
