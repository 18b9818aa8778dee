#pragma once
// The points of a drawing element, in one block that copies of the element
// share until one of them changes it (undo copies and crops cost no points).
//
// A list may hold a curve in place of its points: the outline of an ellipse
// or of an arc, which imports and project files make by the hundred thousand.
// Its points are worked out when they are read, by the same formulas that
// would have stored them; moving, scaling and turning change the curve, and
// any other change turns it into stored points first.
//
// Reading gives points by value; changes go through the functions below, so
// that no reference into shared or computed points can be written through.

#include "drawing/DPunkt.h"
#include "drawing/SharedHandle.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

// Point k of a curve lies at angle t(k) = Start + k * Sweep / Steps radians
// (with InDegrees: Start + (Sweep * k) * pi / 180), the last one at End when
// LastAtEnd: first (Centre.x + Radii.x cos t, Centre.y + Radii.y sin t),
// then, when Turned, turned about Centre by the angle whose cosine and sine
// are Cos and Sin, and last moved by Offset.
struct PointCurve {
    DPunkt Centre;
    DPunkt Radii;
    double Cos = 1.0, Sin = 0.0;
    DPunkt Offset;
    double Start = 0.0, Sweep = 0.0, End = 0.0;
    std::uint32_t Steps = 1;
    bool InDegrees = false;
    bool LastAtEnd = false;
    bool Turned = false;

    double angle(std::size_t k, std::size_t count) const;
    DPunkt at(std::size_t k, std::size_t count) const;
    // The point at an angle whose cosine and sine are given.
    DPunkt atAngle(double c, double s) const;
};

// The head of a block of points: the owner count and the size, whose top
// bits mark a curve and a block in a bulk chunk; the points or the curve
// follow. Declared here so that the readers of a list are inline.
struct PointBlockHead : SharedCount {
    static constexpr std::uint32_t CurveBit = 0x80000000u;
    static constexpr std::uint32_t BulkBit = 0x40000000u;
    static constexpr std::uint32_t SizeMask = ~(CurveBit | BulkBit);
    std::uint32_t Size = 0;
};

class PointList : public SharedHandle<PointList> {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = DPunkt;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const DPunkt;
        const_iterator() = default;
        const_iterator(const PointList* list, std::size_t i) : list_(list), i_(i) {}
        const DPunkt operator*() const { return (*list_)[i_]; }
        const DPunkt operator[](difference_type n) const { return (*list_)[std::size_t(difference_type(i_) + n)]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type n) { i_ = std::size_t(difference_type(i_) + n); return *this; }
        const_iterator& operator-=(difference_type n) { i_ = std::size_t(difference_type(i_) - n); return *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return difference_type(a.i_) - difference_type(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const PointList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    using value_type = DPunkt;
    using size_type = std::size_t;

    PointList() noexcept = default;
    PointList(std::initializer_list<DPunkt> points);
    PointList(const std::vector<DPunkt>& points);
    PointList(const DPunkt* points, std::size_t n);
    PointList& operator=(std::initializer_list<DPunkt> points);

    // A list of `count` points of a curve.
    static PointList fromCurve(const PointCurve& curve, std::size_t count);
    // The list becomes that curve (in its own block when it holds one alone).
    void setCurve(const PointCurve& curve, std::size_t count);

    // While one lives on a thread, the lists made there at their final size
    // take their blocks from 2 MB chunks that the kernel may back with huge
    // pages: an import then pays one page fault per chunk rather than one per
    // 4 KB. A chunk is given back when its last block goes, so blocks freed
    // one by one later keep their chunk until its neighbours go too.
    class BulkScope {
    public:
        BulkScope();
        ~BulkScope();
        BulkScope(const BulkScope&) = delete;
        BulkScope& operator=(const BulkScope&) = delete;
    };

    std::size_t size() const noexcept { return b_ ? (blk()->Size & SizeMask) : 0; }
    bool empty() const noexcept { return size() == 0; }
    // Const, so that assigning to a point read from the list does not compile.
    const DPunkt operator[](std::size_t i) const
    {
        if (blk()->Size & CurveBit)
            return curvePoint(i);
        return stored()[i];
    }
    const DPunkt front() const { return (*this)[0]; }
    const DPunkt back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    // The curve the points come from; null for stored points.
    const PointCurve* curve() const noexcept
    {
        return b_ && (blk()->Size & CurveBit) ? reinterpret_cast<const PointCurve*>(stored()) : nullptr;
    }
    // Every point at once: the stored ones in place, a curve's worked out
    // into `scratch`. Valid until the list or the scratch changes.
    const DPunkt* read(std::vector<DPunkt>& scratch) const;
    std::vector<DPunkt> toVector() const;
    // Every point has finite coordinates.
    bool finite() const;
    // Bytes the list's own block takes.
    std::size_t blockBytes() const noexcept;
    bool operator==(const PointList& o) const;

    void clear() noexcept;
    void reserve(std::size_t n);
    void resize(std::size_t n);
    void assign(std::size_t n, const DPunkt& p);
    void push_back(const DPunkt& p);
    void pop_back();
    void set(std::size_t i, const DPunkt& p);
    // The stored points to change in place (a curve becomes them first).
    std::span<DPunkt> writable();

    // p += (dx, dy) for the first `count` points (all by default).
    void translate(double dx, double dy, std::size_t count = SIZE_MAX);
    // p *= f.
    void scale(double f);
    // p = centre + the turn of (p - centre) by the angle of cosine c and sine s.
    void rotate(double cx, double cy, double c, double s);

private:
    friend class SharedHandle<PointList>;
    using Block = PointBlockHead;
    static constexpr std::uint32_t CurveBit = Block::CurveBit;
    static constexpr std::uint32_t SizeMask = Block::SizeMask;
    static constexpr std::size_t HeaderBytes = sizeof(Block);
    Block* blk() const noexcept { return static_cast<Block*>(b_); }
    const DPunkt* stored() const noexcept
    {
        return reinterpret_cast<const DPunkt*>(reinterpret_cast<const char*>(b_) + HeaderBytes);
    }
    DPunkt curvePoint(std::size_t i) const;
    // A block for `capacity` points; `exact`: the list will not grow, so the
    // block may come from a bulk chunk.
    static Block* allocate(std::size_t capacity, bool exact);
    static void destroy(SharedCount* b) noexcept;
    // The curve, in a block of this list alone; null for stored points.
    PointCurve* ownCurve();
    std::size_t capacity() const noexcept;
    // Makes the points stored and not shared, with room for at least n.
    DPunkt* own(std::size_t n);
};
