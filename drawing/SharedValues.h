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

// A dash pattern: lengths of dashes and gaps.
class DashList : public SharedHandle<DashList> {
public:
    using value_type = float;
    using const_iterator = const float*;
    using iterator = const float*;

    DashList() noexcept = default;
    DashList(std::initializer_list<float> values) : DashList(values.begin(), values.size()) {}
    DashList(const std::vector<float>& values) : DashList(values.data(), values.size()) {}
    DashList(const float* values, std::size_t n);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return b_ == nullptr; }
    const float* data() const noexcept;
    const float* begin() const noexcept { return data(); }
    const float* end() const noexcept { return data() + size(); }
    float operator[](std::size_t i) const { return data()[i]; }
    std::vector<float> toVector() const { return std::vector<float>(begin(), end()); }
    void clear() noexcept { release(); }

    friend bool operator==(const DashList& a, const DashList& b);
    friend bool operator==(const DashList& a, const std::vector<float>& b);

private:
    friend class SharedHandle<DashList>;
    struct Block;
    static void destroy(SharedCount* b) noexcept;
};

// A list of indices (the edges of an outline that are island bridges).
class IndexList : public SharedHandle<IndexList> {
public:
    IndexList() noexcept = default;
    IndexList(const std::vector<std::uint32_t>& values);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return b_ == nullptr; }
    const std::uint32_t* data() const noexcept;
    const std::uint32_t* begin() const noexcept { return data(); }
    const std::uint32_t* end() const noexcept { return data() + size(); }
    void clear() noexcept { release(); }

    friend bool operator==(const IndexList& a, const IndexList& b)
    {
        return a.b_ == b.b_ || std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    friend class SharedHandle<IndexList>;
    struct Block;
    static void destroy(SharedCount* b) noexcept;
};
