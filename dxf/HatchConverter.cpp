#include "dxf/HatchConverter.h"

#include "drawing/Numbers.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfShapes.h"
#include "dxf/DxfSpline.h"
#include "dxf/HatchBoundary.h"
#include "dxf/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

using namespace dxfconvert;

namespace {

constexpr std::size_t kMaxPoints = DxfMaxElementPoints;

struct SourceRef {
    int Type;
    std::size_t Index;
    std::size_t Id; // the entity's place among all boundary sources
};

class HandleIndex {
public:
    explicit HandleIndex(const DEntities& e)
    {
        // Search order of the boundary sources (HatchSource draws each); empty handles never match.
        for (int kind : {dxLine, dxPolyline, dxLWPolyline, dxCircle, dxEllipse, dxArc, dxSpline})
            withKind(kind, [&](auto k) { add(e.of<k>(), k); });
    }
    const std::vector<SourceRef>* find(DxfStr h) const
    {
        if (h.empty())
            return nullptr;
        auto it = map_.find(h);
        return it == map_.end() ? nullptr : &it->second;
    }
    // How many entities have a handle (each has one Id below that).
    std::size_t size() const { return count_; }
    // What the index of these entities takes, and the uses the hatches
    // count for each (WorkedSources), known before either is made.
    static std::size_t bytesFor(const DEntities& e)
    {
        std::size_t handled = 0;
        for (int kind : {dxLine, dxPolyline, dxLWPolyline, dxCircle, dxEllipse, dxArc, dxSpline})
            withKind(kind, [&](auto k) {
                for (const auto& x : e.of<k>())
                    handled += x.Handle.empty() ? 0 : 1;
            });
        // A map node with its list (each a heap block with its header), two
        // bucket slots, and the count of uses.
        constexpr std::size_t heap = 2 * sizeof(void*);
        constexpr std::size_t each = sizeof(std::pair<const DxfStr, std::vector<SourceRef>>) + 2 * sizeof(void*) + heap
                                     + sizeof(SourceRef) + heap + 2 * sizeof(void*) + sizeof(std::uint32_t);
        return handled * each;
    }

private:
    template <class V>
    void add(const V& v, int type)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i].Handle.empty())
                map_[v[i].Handle].push_back(SourceRef{type, i, count_++});
    }
    std::unordered_map<DxfStr, std::vector<SourceRef>> map_;
    std::size_t count_ = 0;
};

// The outline a path strings from its boundary entities, up to its limit.
struct Strung {
    std::vector<DPunkt>& Points;
    std::size_t Limit;
    bool Cut = false;        // points were left out at the limit
    std::size_t Offered = 0; // points worked out for it, kept or not
    void add(double x, double y)
    {
        ++Offered;
        if (Points.size() < Limit)
            Points.push_back(DPunkt{x, y});
        else
            Cut = true;
    }
};

// The colour of one boundary source.
TColor SourceColor(const DEntities& ents, const SourceRef& r, LayerLookups& look)
{
    TColor color = 0;
    withKind(r.Type, [&](auto k) {
        const auto& e = ents.of<k>()[r.Index];
        color = look.color(e.Color, e.Layer);
    });
    return color;
}

// Boundary curves as a hatch path strings them: points at whole tenths of
// a radian. A circle or an ellipse gives q = 0 to 61 (its closing edge
// bridges the rest of the turn); an arc's ends are rounded to whole tenths
// (the factor is ten times the degree's), and an arc past the tenth 62, the
// last within a turn, goes on from 0. A turn spans 62.8 tenths, so rounded
// ends lie at most 63 apart: 64 points.
constexpr int kCurveSourcePoints = 62;
constexpr int kLastTenthOfTurn = 62;
constexpr double kTenthsPerDegree = 0.1745;
constexpr std::size_t kMostArcSourcePoints = 64;

// The most points SourcePoints gives of one boundary source.
std::size_t SourcePointsBound(const DEntities& ents, const SourceRef& r)
{
    switch (r.Type) {
    case dxLine:
        return 2;
    case dxPolyline:
        return ents.Polylines[r.Index].Points.size();
    case dxLWPolyline:
        return ents.LWPolylines[r.Index].Points.size();
    case dxCircle:
    case dxEllipse:
        return kCurveSourcePoints;
    case dxArc:
        return kMostArcSourcePoints;
    case dxSpline:
        return SplineCurveBound(ents.Splines[r.Index]);
    default:
        return 0;
    }
}

// The points of one boundary source added to `pts`.
void SourcePoints(DEntities& ents, const SourceRef& r, Strung& pts)
{
    switch (r.Type) {
    case dxLine: {
        const DLine& e = ents.Lines[r.Index];
        pts.add(e.Start.x, e.Start.y);
        pts.add(e.End.x, e.End.y);
        break;
    }
    case dxPolyline:
    case dxLWPolyline: {
        const DPolyline& e = r.Type == dxPolyline ? ents.Polylines[r.Index] : ents.LWPolylines[r.Index];
        for (std::size_t i = r.Type == dxPolyline ? 1 : 0; i < e.Points.size() && !pts.Cut; ++i)
            pts.add(e.Points[i].x, e.Points[i].y);
        break;
    }
    case dxCircle: {
        const DCircle& e = ents.Circles[r.Index];
        for (int q = 0; q < kCurveSourcePoints; ++q)
            pts.add(e.Centre.x + e.Radius * std::cos(q / 10.0), e.Centre.y + e.Radius * std::sin(q / 10.0));
        break;
    }
    case dxEllipse: {
        const DEllipse& e = ents.Ellipses[r.Index];
        const double a = nearest(std::hypot(e.MajorAxis.x, e.MajorAxis.y));
        if (a == 0) { // too small to have a direction: its centre stands for it
            pts.add(e.Centre.x, e.Centre.y);
            break;
        }
        const double b = nearest(a * e.AxisRatio);
        const double cs = e.MajorAxis.x / a, sn = e.MajorAxis.y / a;
        for (int q = 0; q < kCurveSourcePoints; ++q) {
            const double t = q / 10.0;
            pts.add(e.Centre.x + a * std::cos(t) * cs - b * std::sin(t) * sn,
                    e.Centre.y + a * std::cos(t) * sn + b * std::sin(t) * cs);
        }
        break;
    }
    case dxArc: {
        const DArc& e = ents.Arcs[r.Index];
        const double startDeg = NormalizedDegrees(e.StartAngle);
        const int s = nearest(startDeg * kTenthsPerDegree);
        const int en = nearest((WholeTurn(e) ? startDeg + 360.0 : NormalizedDegrees(e.EndAngle)) * kTenthsPerDegree);
        auto at = [&](int q) {
            pts.add(e.Centre.x + e.Radius * std::cos(q / 10.0), e.Centre.y + e.Radius * std::sin(q / 10.0));
        };
        if (s < en) {
            for (int q = s; q <= en; ++q) at(q);
        } else {
            for (int q = s; q <= kLastTenthOfTurn; ++q) at(q);
            for (int q = 0; q <= en; ++q) at(q);
        }
        break;
    }
    case dxSpline: {
        DSpline& e = ents.Splines[r.Index];
        if (SplineCurveBound(e) <= pts.Limit - pts.Points.size()) {
            const std::size_t before = pts.Points.size();
            SplinePoints(e, pts.Points);
            pts.Offered += pts.Points.size() - before;
        } else {
            // One point past the room tells that the curve was cut.
            const std::size_t room = pts.Limit - std::min(pts.Limit, pts.Points.size());
            SplinePoints(e, [&](const DPunkt& p) { pts.add(p.x, p.y); }, room + 1);
        }
        break;
    }
    default:
        break;
    }
}

// The points of the boundary entities that more than one hatch path names,
// each worked out once per import (a large spline named by every path of a
// hatch would else be worked out for each) and charged once to the budget.
// Each keeps as many points as the path that works it out may take, which
// no later path passes; it is let go once the last path naming it took them.
class WorkedSources {
public:
    WorkedSources(const DTempDxf& buf, const HandleIndex& index, DxfBudget* budget) : budget_(budget)
    {
        uses_.assign(index.size(), 0);
        for (const DHatch& h : buf.Entities.Hatches) {
            const std::size_t paths = std::min<std::size_t>(std::size_t(std::max(h.PathCount, 0)), h.Paths.size());
            for (std::size_t p = 0; p < paths; ++p)
                if (h.Paths[p].Outline.empty())
                    ForSources(index, h.Paths[p], [&](const SourceRef& r) {
                        uses_[r.Id] += uses_[r.Id] < kManyUses ? 1 : 0;
                        return true;
                    });
        }
        for (std::size_t i = 0; i < uses_.size(); ++i)
            if (uses_[i] > 1)
                worked_[i].Left = uses_[i];
    }

    // `f` with each entity the path names, in the order named, at most
    // DxfMaxHatchPathSources of them, while it returns true; how many it took.
    template <class F> static std::size_t ForSources(const HandleIndex& index, const DGranica& path, F&& f)
    {
        const std::size_t sources =
            std::min<std::size_t>(std::size_t(std::max(path.SourceCount, 0)), path.SourceHandles.size());
        std::size_t taken = 0;
        for (std::size_t j = 0; j < sources; ++j) {
            const auto* refs = index.find(path.SourceHandles[j]);
            if (!refs)
                continue;
            for (const SourceRef& r : *refs) {
                if (taken >= DxfMaxHatchPathSources || !f(r))
                    return taken;
                ++taken;
            }
        }
        return taken;
    }

    // The source's points added to `pts`, worked out now unless kept from
    // before; false when the budget has no room for keeping them.
    bool add(DEntities& ents, const SourceRef& r, Strung& pts, DxfConvertNotes& notes)
    {
        if (r.Type == dxSpline && budget_
            && !budget_->scratch(DxfBudget::CurveWork, SplineWorkBytes(ents.Splines[r.Index])))
            return false;
        const auto it = uses_[r.Id] > 1 ? worked_.find(r.Id) : worked_.end();
        if (it == worked_.end()) {
            SourcePoints(ents, r, pts);
            notes.BoundaryPointsWorkedOut += pts.Offered;
            pts.Offered = 0;
            return true;
        }
        Worked& w = it->second;
        if (!w.Made) {
            // No later path takes more than this one may.
            const std::size_t keep = std::min(SourcePointsBound(ents, r), pts.Limit);
            if (budget_ && !budget_->take(keep * sizeof(DPunkt)))
                return false;
            w.Points.reserve(keep);
            Strung own{w.Points, keep};
            SourcePoints(ents, r, own);
            w.More = own.Cut;
            w.Made = true;
            notes.BoundaryPointsWorkedOut += own.Offered;
        }
        const std::size_t room = pts.Limit - std::min(pts.Limit, pts.Points.size());
        const std::size_t n = std::min(room, w.Points.size());
        pts.Points.insert(pts.Points.end(), w.Points.begin(), w.Points.begin() + std::ptrdiff_t(n));
        pts.Cut = pts.Cut || n < w.Points.size() || w.More;
        return true;
    }
    // The path is strung: the sources it names that no path after it
    // names are let go.
    void done(const HandleIndex& index, const DGranica& path)
    {
        if (worked_.empty())
            return;
        ForSources(index, path, [&](const SourceRef& r) {
            const auto it = uses_[r.Id] > 1 && uses_[r.Id] < kManyUses ? worked_.find(r.Id) : worked_.end();
            if (it != worked_.end() && --it->second.Left == 0)
                worked_.erase(it);
            return true;
        });
    }

private:
    // Uses counted up to this many; a source of so many is kept to the end.
    static constexpr std::uint32_t kManyUses = 0xFFFFFFFFu;
    struct Worked {
        std::vector<DPunkt> Points;
        std::uint32_t Left = 0; // paths still to take them
        bool Made = false;
        bool More = false; // the source has points beyond those kept
    };
    DxfBudget* budget_;
    std::vector<std::uint32_t> uses_; // paths naming each source
    std::unordered_map<std::size_t, Worked> worked_; // by Id, the sources named twice or more
};

// The entities a path names (at most DxfMaxHatchPathSources of them): the
// colour of the last one found, and, when `pts` is given, their points
// strung together in the order named (at most `pts->Limit` points); true
// when any was found. False in `charged` when the budget had no room for
// the points of a source kept for other paths.
bool HatchFromSources(DTempDxf& buf, const HandleIndex& index, const DGranica& path, LayerLookups& look, Strung* pts,
                      TColor& color, WorkedSources* worked = nullptr, DxfConvertNotes* notes = nullptr,
                      bool* charged = nullptr)
{
    const std::size_t taken = WorkedSources::ForSources(index, path, [&](const SourceRef& r) {
        if (pts && pts->Cut)
            return false;
        color = SourceColor(buf.Entities, r, look);
        if (pts && !worked->add(buf.Entities, r, *pts, *notes)) {
            *charged = false;
            return false;
        }
        return true;
    });
    return taken > 0;
}

// Points strung from source entities, or copied from paths of several
// loops, that one hatch holds at once while its islands are sought; a hatch
// of more is filled loop by loop.
constexpr std::size_t kMaxHeldHatchPoints = 4 * DxfMaxElementPoints;

// The hatches of one file: what they share (the entities they name, the
// points strung for them, the island work and the budget), and the hatch
// at hand (its loops, the points they hold, the colours of their lines).
class HatchConverter {
public:
    HatchConverter(DTempDxf& buf, LayerLookups& look, std::vector<GElement>& out, const std::function<bool()>& settle,
                   double tolerance, std::size_t islandWork, DxfBudget* budget, DxfConvertNotes& notes)
        : buf_(buf), look_(look), out_(out), settle_(settle), tolerance_(tolerance), islandWork_(islandWork),
          budget_(budget), notes_(notes)
    {
    }

    // False when the budget had no room for the points of the boundary
    // sources kept for the paths that name them, or for the loops a hatch
    // holds.
    bool convert()
    {
        if (buf_.Entities.Hatches.empty())
            return true;
        if (budget_ && !budget_->take(HandleIndex::bytesFor(buf_.Entities)))
            return false;
        const HandleIndex index(buf_.Entities);
        WorkedSources worked(buf_, index, budget_);
        index_ = &index;
        worked_ = &worked;
        for (DHatch& h : buf_.Entities.Hatches)
            if (!convert(h))
                return charged_;
        return true;
    }

private:
    // Each closed loop of the hatch's paths, and the path it belongs to.
    struct Loop {
        const std::vector<DPunkt>* Points;
        std::size_t Path;
    };

    // One hatch's elements; false when the conversion stops.
    bool convert(DHatch& h)
    {
        h.Konwertuj();
        hatch_ = &h;
        const std::size_t paths = std::min<std::size_t>(std::size_t(std::max(h.PathCount, 0)), h.Paths.size());
        fill_ = look_.color(h.Color, h.Layer);
        loops_.clear();
        made_.clear();
        heldBytes_ = 0;
        lineColors_.assign(paths, 0);
        bounded_.assign(paths, 0);
        std::size_t gathered = 0, held = 0;
        while (gathered < paths && held <= kMaxHeldHatchPoints && charged_)
            held += gather(gathered++);
        if (!charged_)
            return false;
        if (held <= kMaxHeldHatchPoints) {
            // A loop inside another is filled with it, as CAD fills an island.
            outlines_.clear();
            for (const Loop& l : loops_)
                outlines_.push_back(l.Points);
            bool sought = true;
            const auto groups = GroupHatchRings(outlines_, h.Style, islandWork_, &sought);
            // Paths that cross are filled by the area the style gives them,
            // outlined anew.
            const HatchRegionsResult crossing =
                sought ? RedrawCrossingHatchRings(outlines_, h.Style, groups, regions_, islandWork_, budget_)
                       : HatchRegionsResult::AsGrouped;
            notes_.HatchesWithoutIslands += !sought || crossing == HatchRegionsResult::NotWorkedOut;
            if (crossing != HatchRegionsResult::Redrawn)
                return placeGroups(outlines_, groups, false);
            std::vector<const std::vector<DPunkt>*> rings;
            for (const std::vector<DPunkt>& r : regions_.Rings)
                rings.push_back(&r);
            return placeGroups(rings, regions_.Groups, true);
        }
        notes_.HatchesWithoutIslands += paths > 1 || loops_.size() > 1;
        for (std::size_t p = gathered;; ++p) {
            for (const Loop& l : loops_)
                if (!place(*l.Points, l.Path, bounded_[l.Path] != 0))
                    return false;
            loops_.clear();
            made_.clear();
            heldBytes_ = 0;
            if (p >= paths)
                return true;
            gather(p);
            if (!charged_)
                return false;
        }
    }

    // The points the loops of the hatch at hand hold (strung, copied or
    // simplified), charged at the largest a hatch holds.
    bool hold(std::size_t points)
    {
        heldBytes_ += points * sizeof(DPunkt);
        if (budget_ && !budget_->scratch(DxfBudget::HatchLoops, heldBytes_))
            charged_ = false;
        return charged_;
    }
    // Joining a path with its islands copies their loops and grows the
    // outline it walks (room doubling as it fills): four times their points
    // and the walks' bound it, charged before with the loops held.
    bool holdJoined(const std::vector<const std::vector<DPunkt>*>& rings, const HatchRingGroup& group)
    {
        std::size_t points = 0;
        for (const std::size_t m : group.Paths)
            points += rings[m]->size() + 3;
        if (budget_ && !budget_->scratch(DxfBudget::HatchLoops, heldBytes_ + 4 * points * sizeof(DPunkt)))
            charged_ = false;
        return charged_;
    }
    // The outline simplified into `fitted_` to fit one element; false when
    // it cannot be, its fixed points being too many.
    bool simplify(const std::vector<DPunkt>& whole, const std::vector<char>* fixed)
    {
        const DxfSimplified s = SimplifyOutline(PointsOf(whole), tolerance_, kMaxPoints, true, fitted_, fixed);
        if (s.Fits)
            NoteSimplified(s, tolerance_, notes_);
        return s.Fits;
    }

    // The loops of path p, the colour of its lines, and whether it found
    // boundary entities; the points it made.
    std::size_t gather(std::size_t p)
    {
        const DGranica& path = hatch_->Paths[p];
        // A path is filled from its own geometry; its entities (of an
        // associative hatch) give it only its lines. A path of nothing
        // but handles strings the entities' points together.
        if (path.Outline.empty()) {
            // Room for the most the path strings, charged first.
            const std::size_t limit = kMaxPoints + strungLeft_;
            std::size_t most = 0;
            WorkedSources::ForSources(*index_, path, [&](const SourceRef& r) {
                most = std::min(limit, most + std::min(limit, SourcePointsBound(buf_.Entities, r)));
                return most < limit;
            });
            if (!hold(most))
                return 0;
            std::vector<DPunkt>& pts = made_.emplace_back();
            pts.reserve(most);
            Strung sources{pts, limit};
            bounded_[p] = HatchFromSources(buf_, *index_, path, look_, &sources, lineColors_[p], worked_, &notes_,
                                           &charged_);
            worked_->done(*index_, path);
            strungLeft_ -= pts.size() - std::min(pts.size(), kMaxPoints);
            notes_.HatchPathsCut += sources.Cut ? 1 : 0;
            add(&pts, p);
            return pts.size();
        }
        bounded_[p] = hatch_->Associative && HatchFromSources(buf_, *index_, path, look_, nullptr, lineColors_[p]);
        if (!bounded_[p])
            lineColors_[p] = fill_;
        if (path.LoopStarts.empty()) {
            add(&path.Outline, p);
            return loops_.back().Points == &path.Outline ? 0 : loops_.back().Points->size();
        }
        std::size_t begin = 0;
        for (std::size_t l = 0; l <= path.LoopStarts.size(); ++l) {
            const std::size_t end = l < path.LoopStarts.size() ? path.LoopStarts[l] : path.Outline.size();
            if (!hold(end - begin))
                return 0;
            made_.emplace_back(path.Outline.begin() + std::ptrdiff_t(begin),
                               path.Outline.begin() + std::ptrdiff_t(end));
            add(&made_.back(), p);
            begin = end;
        }
        return path.Outline.size();
    }
    // A loop of path p; one of more points than one element holds is
    // simplified before its islands are sought.
    void add(const std::vector<DPunkt>* loop, std::size_t p)
    {
        if (loop->size() > kMaxPoints && simplify(*loop, nullptr)) {
            made_.emplace_back().swap(fitted_);
            loop = &made_.back();
            hold(loop->size());
        }
        loops_.push_back(Loop{loop, p});
    }

    // Each group of `rings` as one element. Groups of the hatch's own loops
    // take the lines of their first path and are outlined where all their
    // paths have boundary entities; the areas worked out anew (`redrawn`)
    // take the lines of the first path, outlined where all loops have them.
    bool placeGroups(const std::vector<const std::vector<DPunkt>*>& rings, const std::vector<HatchRingGroup>& groups,
                     bool redrawn)
    {
        auto bounded = [&](const Loop& l) { return bounded_[l.Path] != 0; };
        const bool allBounded = std::all_of(loops_.begin(), loops_.end(), bounded);
        for (const HatchRingGroup& group : groups) {
            if (group.Paths.size() > 1 && !holdJoined(rings, group))
                return false;
            const std::size_t path = loops_[redrawn ? 0 : group.Paths[0]].Path;
            const bool outlined = redrawn || allBounded
                                      ? allBounded
                                      : std::all_of(group.Paths.begin(), group.Paths.end(),
                                                    [&](std::size_t l) { return bounded(loops_[l]); });
            const bool placed = group.Paths.size() > 1 ? place(JoinHatchRings(rings, group), path, outlined)
                                                       : place(*rings[group.Paths[0]], path, outlined);
            if (!placed)
                return false;
        }
        return true;
    }

    // CAD draws no line round a hatch: the lines there are the boundary
    // entities' own, and only the outline over them is drawn, where every
    // path of the element has them (an island without would be framed by
    // the outline's loop round it). False when the conversion stops.
    bool place(const std::vector<DPunkt>& pts, std::size_t path, bool outlined)
    {
        GElement g;
        g.Kind = 6;
        g.LayerName = look_.layerName(hatch_->Layer);
        g.FillColor = fill_;
        g.LineWidth = 1;
        g.LineStyle = outlined ? lsSolid : lsClear;
        g.FillStyle = HatchElementFillStyle(*hatch_);
        g.LineColor = lineColors_[path];
        // A path joined with its islands may pass what one element holds:
        // simplified, the walks between them kept as they are (nothing is
        // left out when even that does not fit).
        const std::vector<DPunkt>* points = &pts;
        if (pts.size() > kMaxPoints) {
            const std::vector<char> walks = RepeatedPoints(pts);
            if (simplify(pts, &walks))
                points = &fitted_;
        }
        g.Points = *points;
        // Most hatch elements come beyond the list's room of one an
        // entity: a move of the full list is charged before it.
        if (out_.size() == out_.capacity() && budget_
            && !budget_->scratch(DxfBudget::ListMove, out_.size() * sizeof(GElement))) {
            charged_ = false;
            return false;
        }
        out_.push_back(std::move(g));
        return settle_();
    }

    DTempDxf& buf_;
    LayerLookups& look_;
    std::vector<GElement>& out_;
    const std::function<bool()>& settle_;
    const double tolerance_;
    std::size_t islandWork_;
    DxfBudget* budget_;
    DxfConvertNotes& notes_;
    const HandleIndex* index_ = nullptr;
    WorkedSources* worked_ = nullptr;
    bool charged_ = true;
    std::size_t strungLeft_ = DxfMaxStrungHatchPoints;
    std::vector<DPunkt> fitted_;
    std::vector<const std::vector<DPunkt>*> outlines_;
    HatchRegions regions_;
    // The hatch at hand.
    DHatch* hatch_ = nullptr;
    TColor fill_ = 0;
    std::vector<Loop> loops_;
    // Loops strung from source entities, copied out of a path, or simplified.
    std::deque<std::vector<DPunkt>> made_;
    std::size_t heldBytes_ = 0;
    std::vector<TColor> lineColors_;
    std::vector<char> bounded_;
};

} // namespace

bool ConvertDxfHatches(DTempDxf& buf, LayerLookups& look, std::vector<GElement>& out,
                       const std::function<bool()>& settle, double tolerance, std::size_t islandWork,
                       DxfBudget* budget, DxfConvertNotes& notes)
{
    return HatchConverter(buf, look, out, settle, tolerance, islandWork, budget, notes).convert();
}
