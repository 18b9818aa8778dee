/*
 * Builds and frees the blocks behind SharedText and SharedArray; SharedHandle calls each type's
 * destroy when the last owner lets go. A text sits in a Box beside its count. An array's values
 * follow its Block header in one malloc'd allocation and are copied bytewise. Empty input makes no
 * block, and the readers then give an empty string, zero or null.
 */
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
    // An empty text makes no block, so isEmpty tests only the pointer.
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
    // A handle without a block reads as one static empty string, so the returned reference stays
    // valid.
    return b_ ? static_cast<const Box*>(b_)->Value : empty;
}

// ---- SharedArray

template <class T> struct SharedArray<T>::Block : SharedCount {
    std::uint32_t Size = 0;
    T* values() { return reinterpret_cast<T*>(this + 1); }
};

template <class T> SharedArray<T>::SharedArray(const T* values, std::size_t n)
{
    if (n == 0)
        return;
    // Header and values share one allocation: for three floats, sizeof(Block) + 12 bytes, with
    // values starting right after the header.
    void* p = std::malloc(sizeof(Block) + n * sizeof(T));
    if (!p)
        throw std::bad_alloc();
    Block* b = new (p) Block;
    b->Size = std::uint32_t(n);
    std::memcpy(b->values(), values, n * sizeof(T));
    this->b_ = b;
}

template <class T> void SharedArray<T>::destroy(SharedCount* b) noexcept
{
    // The header was placed with new on malloc'd memory, so it is destroyed by hand and the memory
    // goes back to free.
    static_cast<Block*>(b)->~Block();
    std::free(b);
}

template <class T> std::size_t SharedArray<T>::size() const noexcept
{
    return this->b_ ? static_cast<const Block*>(this->b_)->Size : 0;
}

template <class T> const T* SharedArray<T>::data() const noexcept
{
    return this->b_ ? static_cast<Block*>(this->b_)->values() : nullptr;
}

// These two instantiations answer the extern template declarations in the header.
template class SharedArray<float>;
template class SharedArray<std::uint32_t>;
