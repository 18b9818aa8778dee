#pragma once
// Values that many drawing elements hold alike (the layer name, the font,
// the dash pattern of a line type), each one pointer wide: copies share one
// block, and an empty value holds none. They are replaced whole, never
// changed in place.

#include "drawing/SharedHandle.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A text: converts to const QString& wherever one is read.
class SharedText : public SharedHandle<SharedText> {
public:
    SharedText() noexcept = default;
    SharedText(const QString& s);
    SharedText(QString&& s);
    SharedText(const char* utf8) : SharedText(QString::fromUtf8(utf8)) {}

    const QString& str() const noexcept;
    operator const QString&() const noexcept { return str(); }
    bool isEmpty() const noexcept { return b_ == nullptr; }
    qsizetype size() const noexcept { return str().size(); }
    std::string toStdString() const { return str().toStdString(); }
    void clear() noexcept { release(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.b_ == b.b_ || a.str() == b.str(); }
    friend bool operator==(const SharedText& a, const QString& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == QString::fromUtf8(b); }

private:
    friend class SharedHandle<SharedText>;
    struct Box;
    static void destroy(SharedCount* b) noexcept;
};

// A fixed list of plain values, held once and shared by its copies.
template <class T> class SharedArray : public SharedHandle<SharedArray<T>> {
    using Base = SharedHandle<SharedArray<T>>;

public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;

    SharedArray() noexcept = default;
    SharedArray(std::initializer_list<T> values) : SharedArray(values.begin(), values.size()) {}
    SharedArray(const std::vector<T>& values) : SharedArray(values.data(), values.size()) {}
    SharedArray(const T* values, std::size_t n);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return this->b_ == nullptr; }
    const T* data() const noexcept;
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + size(); }
    T operator[](std::size_t i) const { return data()[i]; }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
    void clear() noexcept { this->release(); }

    friend bool operator==(const SharedArray& a, const SharedArray& b)
    {
        return a.b_ == b.b_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SharedArray& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend Base;
    struct Block;
    static void destroy(SharedCount* b) noexcept;
};

// A dash pattern: lengths of dashes and gaps.
using DashList = SharedArray<float>;
// The edges of an outline that are island bridges.
using IndexList = SharedArray<std::uint32_t>;

extern template class SharedArray<float>;
extern template class SharedArray<std::uint32_t>;
