/*
 * Stores the points of a PointList in blocks, each made of an 8-byte head followed by either
 * stored points or one PointCurve. The head holds the owner count and a size field whose top two
 * bits mark a curve and a bulk block. Blocks are taken from malloc or, while a BulkScope lives on
 * the thread, from 2 MB chunks that each thread fills in order and that are unmapped when their
 * last hold is dropped. Curve points are computed each time they are read; outlines of a whole
 * ellipse read their cosines and sines from tables built once. Every change goes through own or
 * ownCurve, so a block with another owner is copied before it is written, and a curve is either
 * changed in place or made into stored points first.
 */
#include "drawing/PointList.h"

#include "drawing/DrawingTypes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <numbers>

#include <sys/mman.h>

namespace {

constexpr std::uint32_t CurveBit = PointBlockHead::CurveBit;
constexpr std::uint32_t BulkBit = PointBlockHead::BulkBit;
constexpr std::uint32_t SizeMask = PointBlockHead::SizeMask;
constexpr std::size_t HeaderBytes = sizeof(PointBlockHead);
// The payload starts right after the head, so an 8-byte head keeps the points aligned.
static_assert(HeaderBytes == sizeof(std::uint32_t) * 2 && HeaderBytes % alignof(DPunkt) == 0);

// ---- bulk chunks

constexpr std::size_t ChunkBytes = std::size_t(2) << 20;
// The first block is placed this far into the chunk, so the Chunk count at the chunk's start is
// never overwritten.
constexpr std::size_t ChunkHeaderBytes = 64;
// Larger blocks come from malloc, so that a chunk is not left mostly empty.
constexpr std::size_t MaxBulkBlockBytes = ChunkBytes / 16;

// At the start of each 2 MB-aligned chunk: the blocks it holds, plus one
// while the scope may still place blocks in it; whoever takes it to 0 gives
// the chunk back.
struct Chunk {
    // Holds counts one for each live block and one while this thread may still place blocks in the
    // chunk.
    std::atomic<std::size_t> Holds;
};

// Per-thread state: Scopes counts nested BulkScopes, and Next and End bound the unused part of the
// current chunk.
struct BulkState {
    int Scopes = 0;
    Chunk* Current = nullptr;
    char* Next = nullptr;
    char* End = nullptr;
};
thread_local BulkState t_bulk;

void Drop(Chunk* c) noexcept
{
    // fetch_sub returns the old value, so only the caller that drops the count from 1 to 0 unmaps
    // the chunk; acq_rel orders every earlier use of the chunk's blocks before the unmap.
    if (c->Holds.fetch_sub(1, std::memory_order_acq_rel) == 1)
        munmap(c, ChunkBytes);
}

void CloseChunk() noexcept
{
    // Only the scope's own hold is dropped here; the chunk stays mapped until its blocks are freed
    // too.
    if (t_bulk.Current)
        Drop(t_bulk.Current);
    t_bulk.Current = nullptr;
    t_bulk.Next = t_bulk.End = nullptr;
}

bool OpenChunk()
{
    CloseChunk();
    // Twice the size mapped, trimmed to one aligned chunk.
    void* m = mmap(nullptr, 2 * ChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return false;
    char* base = static_cast<char*>(m);
    // Rounds up to a 2 MB boundary. For example, base 0x100000 gives a = 0x200000, and then 1 MB
    // is unmapped before a and 1 MB after a + 2 MB.
    char* a = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(base) + ChunkBytes - 1) & ~(ChunkBytes - 1));
    if (a > base)
        munmap(base, std::size_t(a - base));
    if (a + ChunkBytes < base + 2 * ChunkBytes)
        munmap(a + ChunkBytes, std::size_t(base + 2 * ChunkBytes - (a + ChunkBytes)));
#ifdef MADV_HUGEPAGE
    madvise(a, ChunkBytes, MADV_HUGEPAGE);
#endif
    // The count starts at 1, the hold of the open scope.
    t_bulk.Current = new (a) Chunk{{1}};
    t_bulk.Next = a + ChunkHeaderBytes;
    t_bulk.End = a + ChunkBytes;
    return true;
}

// Bytes from the current chunk, or null when there is no scope or the
// block is too large.
void* BulkAllocate(std::size_t bytes)
{
    // Rounds up to a multiple of 8, for example 20 to 24, so that the next block stays 8-aligned.
    bytes = (bytes + 7) & ~std::size_t(7);
    if (t_bulk.Scopes == 0 || bytes > MaxBulkBlockBytes)
        return nullptr;
    // The rest of the old chunk is left unused. OpenChunk drops the scope's hold on the old chunk,
    // and returns false when mmap fails, in which case the caller falls back to malloc.
    if (std::size_t(t_bulk.End - t_bulk.Next) < bytes && !OpenChunk())
        return nullptr;
    void* p = t_bulk.Next;
    t_bulk.Next += bytes;
    // Relaxed is enough because the scope's hold keeps the count above zero while blocks are
    // added.
    t_bulk.Current->Holds.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void BulkFree(void* p) noexcept
{
    // Any bulk block lies inside its 2 MB-aligned chunk, so masking the block's address finds the
    // Chunk count; this may run on a thread other than the one that allocated it.
    Drop(reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(ChunkBytes - 1)));
}

template <class T> T* payload(void* b) { return reinterpret_cast<T*>(static_cast<char*>(b) + HeaderBytes); }

// Cosines and sines of the outline steps that ellipses use, worked out once
// from the very angles PointCurve::angle gives.
constexpr std::size_t kOutline = EllipseOutlinePoints;
// The step of an outline read from an element block, in degrees.
constexpr double kOutlineDegrees = 360.0 / kOutline;
struct StepTable {
    std::array<double, kOutline> Cos, Sin;
};

const StepTable* TableFor(const PointCurve& c)
{
    // Function statics are built once, on the first call, from the same angle formula that at
    // would use, so table values equal the computed ones.
    static const StepTable radians = [] {
        StepTable t;
        PointCurve p;
        p.Sweep = 2.0 * std::numbers::pi;
        p.Steps = kOutline;
        for (std::size_t k = 0; k < kOutline; ++k) {
            t.Cos[k] = std::cos(p.angle(k, kOutline));
            t.Sin[k] = std::sin(p.angle(k, kOutline));
        }
        return t;
    }();
    static const StepTable degrees = [] {
        StepTable t;
        PointCurve p;
        p.Sweep = kOutlineDegrees;
        p.InDegrees = true;
        for (std::size_t k = 0; k < kOutline; ++k) {
            t.Cos[k] = std::cos(p.angle(k, kOutline));
            t.Sin[k] = std::sin(p.angle(k, kOutline));
        }
        return t;
    }();
    // The tables cover only outlines that start at 0 and have no fixed last angle. The degree
    // formula ignores Steps, so only Sweep is compared for it. Centre, radii, turn and offset do
    // not affect the angle, so any values of them may use a table.
    if (c.Start != 0.0 || c.LastAtEnd)
        return nullptr;
    if (c.InDegrees)
        return c.Sweep == kOutlineDegrees ? &degrees : nullptr;
    return c.Sweep == 2.0 * std::numbers::pi && c.Steps == kOutline ? &radians : nullptr;
}

} // namespace

// Example: Start 0, Sweep 2π and Steps 4 give π/2 for k = 1; with InDegrees and Sweep 90, k = 2
// gives 180 degrees, which is π. With LastAtEnd, the last index returns End exactly.
double PointCurve::angle(std::size_t k, std::size_t count) const
{
    if (LastAtEnd && k + 1 == count)
        return End;
    if (InDegrees)
        return Start + Sweep * double(k) * std::numbers::pi / 180.0;
    return Start + double(k) * Sweep / double(Steps);
}

DPunkt PointCurve::atAngle(double c, double s) const
{
    double x = Centre.x + Radii.x * c;
    double y = Centre.y + Radii.y * s;
    // The turn is about Centre and happens before Offset is added, so Offset always moves the
    // turned shape.
    if (Turned) {
        const double dx = x - Centre.x, dy = y - Centre.y;
        x = Centre.x + dx * Cos - dy * Sin;
        y = Centre.y + dx * Sin + dy * Cos;
    }
    return DPunkt{x + Offset.x, y + Offset.y};
}

DPunkt PointCurve::at(std::size_t k, std::size_t count) const
{
    // A table covers only k below kOutline; larger k, or curves without a table, are computed with
    // cos and sin.
    if (const StepTable* t = TableFor(*this); t && k < kOutline)
        return atAngle(t->Cos[k], t->Sin[k]);
    const double a = angle(k, count);
    return atAngle(std::cos(a), std::sin(a));
}

PointList::BulkScope::BulkScope() { ++t_bulk.Scopes; }

PointList::BulkScope::~BulkScope()
{
    // Only when the outermost scope closes does the thread give up its hold on the current chunk.
    if (--t_bulk.Scopes == 0)
        CloseChunk();
}

// ---- blocks

PointList::Block* PointList::allocate(std::size_t capacity, bool exact)
{
    const std::size_t bytes = HeaderBytes + capacity * sizeof(DPunkt);
    // Only blocks whose size is final may come from a chunk, because bulk blocks are never grown
    // in place.
    void* p = exact ? BulkAllocate(bytes) : nullptr;
    const bool bulk = p != nullptr;
    if (!p)
        p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    Block* b = new (p) Block;
    // The size is left at 0 with only the bulk bit set, and each caller sets the size after
    // filling the block.
    b->Size = bulk ? BulkBit : 0;
    return b;
}

void PointList::destroy(SharedCount* c) noexcept
{
    Block* b = static_cast<Block*>(c);
    // The bulk bit is read before the head is destroyed, and it decides whether the block goes
    // back to its chunk or to free.
    const bool bulk = b->Size & BulkBit;
    b->~Block();
    if (bulk)
        BulkFree(b);
    else
        std::free(b);
}


std::size_t PointList::capacity() const noexcept
{
    // A curve reports capacity 0, so own always turns it into stored points.
    if (!b_ || (blk()->Size & CurveBit))
        return 0;
    // A bulk block was sized exactly, so it has no room beyond its points.
    if (blk()->Size & BulkBit)
        return size();
    // malloc may give more than was asked for, and that extra room counts as well.
    return (malloc_usable_size(blk()) - HeaderBytes) / sizeof(DPunkt);
}

DPunkt* PointList::own(std::size_t n)
{
    const std::size_t size = this->size();
    // Fast path: an unshared stored block with room for n is written in place.
    if (b_ && !(blk()->Size & CurveBit) && !shared()) {
        if (n <= capacity())
            return payload<DPunkt>(blk());
    }
    if (b_ && !(blk()->Size & (CurveBit | BulkBit)) && !shared()) {
        // Growth at least doubles, so size 10 asked for 11 becomes room for 20, which keeps
        // repeated push_back cheap. Bulk blocks skip this path and move to malloc.
        const std::size_t cap = std::max(n, size * 2);
        void* p = std::realloc(blk(), HeaderBytes + cap * sizeof(DPunkt));
        if (!p)
            throw std::bad_alloc();
        b_ = static_cast<Block*>(p);
        return payload<DPunkt>(blk());
    }
    // A new malloc block is made for curves, shared blocks and bulk blocks that are too small; it
    // has room for max(n, size), so the old points always fit.
    Block* nb = allocate(std::max(n, size), false);
    DPunkt* out = payload<DPunkt>(nb);
    if (b_) {
        if (curve()) {
            std::vector<DPunkt> scratch;
            const DPunkt* src = read(scratch);
            std::copy(src, src + size, out);
        } else {
            std::memcpy(static_cast<void*>(out), payload<DPunkt>(blk()), size * sizeof(DPunkt));
        }
    }
    // The size field lives in the block, so a shared block has to be copied before a caller
    // changes the size; otherwise every list sharing it would change too.
    nb->Size = std::uint32_t(size);
    release();
    b_ = nb;
    return out;
}

namespace {

void SetSize(std::uint32_t& field, std::size_t n) { field = (field & ~SizeMask) | std::uint32_t(n); }

} // namespace

// ---- construction

PointList::PointList(const DPunkt* points, std::size_t n)
{
    if (n == 0)
        return;
    b_ = allocate(n, true);
    std::memcpy(static_cast<void*>(payload<DPunkt>(blk())), points, n * sizeof(DPunkt));
    SetSize(blk()->Size, n);
}

PointList::PointList(std::initializer_list<DPunkt> points) : PointList(points.begin(), points.size()) {}

PointList::PointList(const std::vector<DPunkt>& points) : PointList(points.data(), points.size()) {}

PointList& PointList::operator=(std::initializer_list<DPunkt> points)
{
    *this = PointList(points);
    return *this;
}

PointList PointList::fromCurve(const PointCurve& c, std::size_t count)
{
    PointList l;
    l.setCurve(c, count);
    return l;
}

void PointList::setCurve(const PointCurve& c, std::size_t count)
{
    if (count == 0) {
        release();
        return;
    }
    // An unshared block that already holds a curve is reused, and any other block is replaced.
    if (!b_ || !(blk()->Size & CurveBit) || shared()) {
        release();
        // The number of whole point slots a PointCurve needs, rounded up.
        constexpr std::size_t points = (sizeof(PointCurve) + sizeof(DPunkt) - 1) / sizeof(DPunkt);
        b_ = allocate(points, true);
    }
    // Keeps the block's bulk bit and sets the curve bit and the count; the curve is then written
    // over the old payload.
    blk()->Size = (blk()->Size & BulkBit) | CurveBit | std::uint32_t(count);
    new (payload<PointCurve>(blk())) PointCurve(c);
}

// ---- reading

DPunkt PointList::curvePoint(std::size_t i) const { return curve()->at(i, size()); }

const DPunkt* PointList::read(std::vector<DPunkt>& scratch) const
{
    const PointCurve* c = curve();
    if (!c)
        return b_ ? payload<DPunkt>(blk()) : nullptr;
    const std::size_t n = size();
    scratch.resize(n);
    // The table lookup is done once for the whole list, not once per point.
    if (const StepTable* t = TableFor(*c)) {
        for (std::size_t k = 0; k < n; ++k)
            scratch[k] = k < kOutline ? c->atAngle(t->Cos[k], t->Sin[k]) : c->at(k, n);
    } else {
        for (std::size_t k = 0; k < n; ++k)
            scratch[k] = c->at(k, n);
    }
    return scratch.data();
}

std::vector<DPunkt> PointList::toVector() const
{
    std::vector<DPunkt> scratch;
    const DPunkt* p = read(scratch);
    // For a curve the computed points are already in scratch, so they are returned without a
    // second copy.
    if (curve())
        return scratch;
    return std::vector<DPunkt>(p, p + size());
}

bool PointList::finite() const
{
    if (const PointCurve* c = curve()) {
        // |x| stays below this sum at every angle, so a finite sum settles it
        // without working out the points.
        const double bound = 3.0 * (std::fabs(c->Centre.x) + std::fabs(c->Centre.y) + std::fabs(c->Radii.x)
                                    + std::fabs(c->Radii.y))
                             + std::fabs(c->Offset.x) + std::fabs(c->Offset.y);
        // Cos and Sin of magnitude at most 1 keep the turn inside the bound, and finite angles
        // keep cos and sin finite; if either test fails, every point is computed and checked.
        const bool angles = std::isfinite(c->Start) && std::isfinite(c->Sweep) && std::isfinite(c->End)
                            && std::isfinite(c->Cos) && std::isfinite(c->Sin) && std::fabs(c->Cos) <= 1.0
                            && std::fabs(c->Sin) <= 1.0;
        if (angles && std::isfinite(bound))
            return true;
    }
    std::vector<DPunkt> scratch;
    const DPunkt* p = read(scratch);
    for (std::size_t i = 0, n = size(); i < n; ++i)
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y))
            return false;
    return true;
}

std::size_t PointList::blockBytes() const noexcept
{
    if (!b_)
        return 0;
    // A curve counts as sizeof(PointCurve) bytes, not the whole point slots it was allocated with.
    return HeaderBytes + (curve() ? sizeof(PointCurve) : size() * sizeof(DPunkt));
}

bool PointList::operator==(const PointList& o) const
{
    const std::size_t n = size();
    if (n != o.size())
        return false;
    // Lists that share one block are equal without reading points; a curve and stored points are
    // compared by their computed values.
    if (b_ == o.b_)
        return true;
    std::vector<DPunkt> s1, s2;
    const DPunkt* a = read(s1);
    const DPunkt* b = o.read(s2);
    return std::equal(a, a + n, b);
}

// ---- changes

void PointList::clear() noexcept { release(); }

void PointList::reserve(std::size_t n)
{
    // Calls own only when more room is needed, or when the list is a curve or a shared block;
    // reserve(0) does nothing.
    if (n > capacity() || curve() || (b_ && shared()))
        if (n > 0)
            own(n);
}

void PointList::resize(std::size_t n)
{
    const std::size_t size = this->size();
    if (n == size)
        return;
    if (n == 0) {
        release();
        return;
    }
    DPunkt* p = own(n);
    // New points are value-initialised; shrinking keeps the block and changes only the size.
    for (std::size_t i = size; i < n; ++i)
        p[i] = DPunkt{};
    SetSize(blk()->Size, n);
}

void PointList::assign(std::size_t n, const DPunkt& v)
{
    // The old block is released first, so the new one can be exact and may come from a bulk chunk.
    release();
    if (n == 0)
        return;
    b_ = allocate(n, true);
    std::fill_n(payload<DPunkt>(blk()), n, v);
    SetSize(blk()->Size, n);
}

void PointList::push_back(const DPunkt& v)
{
    const std::size_t size = this->size();
    DPunkt* p = own(size + 1);
    p[size] = v;
    SetSize(blk()->Size, size + 1);
}

void PointList::pop_back()
{
    const std::size_t size = this->size();
    // One point or none leaves the list empty with no block, so popping an empty list does
    // nothing.
    if (size <= 1) {
        release();
        return;
    }
    // The list is made unshared before the shared size field is lowered.
    own(size);
    SetSize(blk()->Size, size - 1);
}

void PointList::set(std::size_t i, const DPunkt& v) { own(size())[i] = v; }

std::span<DPunkt> PointList::writable()
{
    const std::size_t n = size();
    // An empty list gives an empty span without making a block.
    if (n == 0)
        return {};
    return std::span<DPunkt>(own(n), n);
}

namespace {

// The curve of a list that no other list shares, or null.
} // namespace

PointCurve* PointList::ownCurve()
{
    const PointCurve* c = curve();
    // The copy of *c is made before setCurve releases the old block that c points into.
    if (c && shared())
        setCurve(PointCurve(*c), size());
    return const_cast<PointCurve*>(curve());
}

void PointList::translate(double dx, double dy, std::size_t count)
{
    const std::size_t n = std::min(count, size());
    if (n == 0)
        return;
    // Moving every point of a curve only shifts Offset; moving just some of them turns the curve
    // into stored points.
    if (n == size())
        if (PointCurve* c = ownCurve()) {
            c->Offset.x += dx;
            c->Offset.y += dy;
            return;
        }
    DPunkt* p = own(size());
    for (std::size_t i = 0; i < n; ++i) {
        p[i].x += dx;
        p[i].y += dy;
    }
}

void PointList::scale(double f)
{
    // For a curve, scaling Centre, Radii and Offset by f scales every point by f, and the turn
    // needs no change.
    if (PointCurve* c = ownCurve()) {
        c->Centre.x *= f;
        c->Centre.y *= f;
        c->Radii.x *= f;
        c->Radii.y *= f;
        c->Offset.x *= f;
        c->Offset.y *= f;
        return;
    }
    for (DPunkt& p : writable()) {
        p.x *= f;
        p.y *= f;
    }
}

void PointList::rotate(double cx, double cy, double c, double s)
{
    auto turn = [&](DPunkt& p) {
        const double dx = p.x - cx, dy = p.y - cy;
        p.x = cx + c * dx - s * dy;
        p.y = cy + s * dx + c * dy;
    };
    if (PointCurve* k = ownCurve()) {
        // The curve's centre including Offset is turned, and Offset is folded into Centre so that
        // it is not turned a second time.
        DPunkt centre{k->Centre.x + k->Offset.x, k->Centre.y + k->Offset.y};
        turn(centre);
        k->Centre = centre;
        k->Offset = DPunkt{};
        if (k->Turned) {
            // Combines the two turns by the angle-sum formulas: the cosine of a + b is ca·cb −
            // sa·sb and its sine is sa·cb + ca·sb.
            const double kc = c * k->Cos - s * k->Sin, ks = s * k->Cos + c * k->Sin;
            k->Cos = kc;
            k->Sin = ks;
        } else {
            k->Cos = c;
            k->Sin = s;
            k->Turned = true;
        }
        return;
    }
    for (DPunkt& p : writable())
        turn(p);
}
