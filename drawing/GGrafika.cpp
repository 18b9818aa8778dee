#include "drawing/GGrafika.h"

#include "drawing/Numbers.h"
#include "drawing/ParallelRun.h"
#include "drawing/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// f for each element in `state`, in list order. Elements are large and few
// are in a given state: the scan waits on memory, so the element some way
// ahead is fetched early.
template <class Elements, class F>
void ForEachInState(Elements& elements, int state, F&& f)
{
    constexpr std::size_t Ahead = 24;
    const std::size_t n = elements.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Ahead < n)
            __builtin_prefetch(&elements[i + Ahead].State);
        if (elements[i].State == state)
            f(elements[i]);
    }
}

// f for each listed element (places ascending) that `pick` takes; places past
// the end of the list are passed over.
template <class Elements, class Pick, class F>
void ForEachListed(Elements& elements, std::span<const std::uint32_t> among, Pick pick, F&& f)
{
    for (const std::uint32_t i : among)
        if (i < elements.size() && pick(elements[i]))
            f(elements[i]);
}

template <class Elements, class F>
void ForEachListedInState(Elements& elements, std::span<const std::uint32_t> among, int state, F&& f)
{
    ForEachListed(elements, among, [state](const GElement& e) { return e.State == state; }, f);
}

// Highest point index that positions an element of this kind: a rounded
// rectangle's point 2 is a size, not a position.
size_t HighPositionIndex(const GElement& e)
{
    const size_t high = e.Points.size() - 1;
    return e.Kind == ekRoundRect ? std::min<size_t>(1, high) : high;
}

// Highest index the extents scan uses.
size_t HighExtentIndex(const GElement& e)
{
    const size_t high = e.Points.size() - 1;
    switch (e.Kind) {
    case ekRoundRect:
        return std::min<size_t>(1, high);
    case ekText:
    case ekLabelledRect:
        return std::min<size_t>(3, high);
    default:
        return high;
    }
}

// Strict comparisons; a non-finite coordinate never reaches the extents.
void Widen(const DPunkt& p, DPunkt& mn, DPunkt& mx)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    if (p.x < mn.x)
        mn.x = p.x;
    if (p.y < mn.y)
        mn.y = p.y;
    if (p.x > mx.x)
        mx.x = p.x;
    if (p.y > mx.y)
        mx.y = p.y;
}

bool Finite(double a, double b = 0.0) { return std::isfinite(a) && std::isfinite(b); }

// The stored centre is a point of the element (the centre of an ellipse, an
// arc or a joint, the mean of the points otherwise): it moves, turns and
// scales with the points, so that what a file keeps of it is what is drawn.
void ScaleElement(GElement& e, double f)
{
    e.Points.scale(f);
    e.TextHeightReal *= f;
    e.TextHeight = nearest(e.TextHeightReal);
    if (e.Kind == ekArc) {
        // An arc's Radii are its angles, which a scale leaves alone.
        e.ArcRadius *= f;
    } else {
        e.Radii.x *= f;
        e.Radii.y *= f;
    }
    e.Centre.x *= f;
    e.Centre.y *= f;
    e.UpdateBounds();
}

// (dx, dy) added to the first `count` points and to the stored centre.
void MoveElement(GElement& e, double dx, double dy, std::size_t count = SIZE_MAX)
{
    e.Points.translate(dx, dy, count);
    e.Centre.x += dx;
    e.Centre.y += dy;
}

} // namespace

void GGrafika::Inicjuj()
{
    Width = 0;
    Height = 0;
    Min.x = Min.y = 0.0;
    Max.x = Max.y = 0.0;
    Imported.clear();
    Elements.clear();
    UndoCopyTaken = false;
}

void GGrafika::UstalMinMax(WorkCrew* crew)
{
    if (Elements.empty())
        return;
    auto scan = [this](std::size_t from, std::size_t to, DPunkt& mn, DPunkt& mx) {
        mn.x = mn.y = ExtentsMinStart;
        mx.x = mx.y = 0.0;
        std::vector<DPunkt> scratch;
        for (std::size_t k = from; k < to; ++k) {
            const GElement& e = Elements[k];
            if (e.Points.empty())
                continue;
            const size_t n = HighExtentIndex(e);
            const DPunkt* p = e.Points.read(scratch);
            for (size_t i = 0; i <= n; ++i)
                Widen(p[i], mn, mx);
        }
    };
    constexpr std::size_t Part = 16384;
    const std::size_t parts = (Elements.size() + Part - 1) / Part;
    if (!crew || parts < 2) {
        scan(0, Elements.size(), Min, Max);
    } else {
        // Smallest and largest do not depend on the order the parts are met.
        std::vector<DPunkt> mins(parts), maxes(parts);
        crew->run(int(parts), [&](int k) {
            const std::size_t from = std::size_t(k) * Part;
            scan(from, std::min(from + Part, Elements.size()), mins[std::size_t(k)], maxes[std::size_t(k)]);
        });
        Min.x = Min.y = ExtentsMinStart;
        Max.x = Max.y = 0.0;
        for (std::size_t k = 0; k < parts; ++k) {
            Min.x = std::min(Min.x, mins[k].x);
            Min.y = std::min(Min.y, mins[k].y);
            Max.x = std::max(Max.x, maxes[k].x);
            Max.y = std::max(Max.y, maxes[k].y);
        }
    }
    Width = nearest(Max.x);
    Height = nearest(Max.y);
    Centre.x = (Max.x + Min.x) * 0.5;
    Centre.y = (Max.y + Min.y) * 0.5;
}

namespace {

// The selection extents over the selected elements `each` visits.
template <class Visit>
void SelectionExtents(GGrafika& g, Visit each)
{
    if (g.Elements.empty())
        return;
    g.SelectionMin.x = g.SelectionMin.y = ExtentsMinStart;
    g.SelectionMax.x = g.SelectionMax.y = 0.0;
    std::vector<DPunkt> scratch;
    each([&](const GElement& e) {
        if (e.Points.empty())
            return;
        const size_t n = e.Kind == ekText ? std::min<size_t>(3, e.Points.size() - 1)
                                          : e.Points.size() - 1;
        const DPunkt* p = e.Points.read(scratch);
        for (size_t i = 0; i <= n; ++i)
            Widen(p[i], g.SelectionMin, g.SelectionMax);
    });
    g.SelectionSize.x = g.SelectionMax.x - g.SelectionMin.x;
    g.SelectionSize.y = g.SelectionMax.y - g.SelectionMin.y;
}

} // namespace

void GGrafika::UstalRozmZazn()
{
    SelectionExtents(*this, [this](auto&& f) { ForEachInState(Elements, esSelected, f); });
}

void GGrafika::UstalRozmZazn(std::span<const std::uint32_t> among)
{
    SelectionExtents(*this, [&](auto&& f) { ForEachListedInState(Elements, among, esSelected, f); });
}

void GGrafika::ObetnijMinimum()
{
    const double dx = Min.x > 0.0 ? Min.x : 0.0;
    const double dy = Min.y > 0.0 ? Min.y : 0.0;
    if (dx == 0.0 && dy == 0.0)
        return;
    Obetnij(dx, dy);
}

void GGrafika::Obetnij(double dx, double dy)
{
    if (!Finite(dx, dy))
        return;
    for (GElement& e : Elements) {
        if (e.Points.empty())
            continue;
        MoveElement(e, -dx, -dy, HighPositionIndex(e) + 1);
        e.UpdateBounds();
    }
}

namespace {

// Cosine and sine of whole degrees; quarter turns are exact, so a turn and its
// opposite give the points back.
void DegreeCosSin(int degrees, double& c, double& s)
{
    switch (degrees % 360) {
    case 0:
        c = 1.0, s = 0.0;
        return;
    case 90:
        c = 0.0, s = 1.0;
        return;
    case 180:
        c = -1.0, s = 0.0;
        return;
    case 270:
        c = 0.0, s = -1.0;
        return;
    default: {
        const double a = degrees * std::numbers::pi / 180.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    }
}

// Rotates the elements `each` visits together about the centre of their
// joint box. The stored centres turn with the points and arcs turn their
// angles, so that nothing has to be recomputed afterwards.
template <class Visit>
void RotateElements(int angle, Visit each)
{
    const int a16 = angle & 0xFFFF;
    DPunkt mn{10000000.0, 10000000.0};
    DPunkt mx{-10000000.0, -10000000.0};
    std::vector<DPunkt> scratch;
    each([&](GElement& e) {
        e.Angle = (a16 + e.Angle) & 0xFFFF;
        if (e.Angle > 360)
            e.Angle -= 360;
        const DPunkt* p = e.Points.read(scratch);
        for (size_t i = 0; i < e.Points.size(); ++i)
            Widen(p[i], mn, mx);
    });
    const double cx = (mx.x + mn.x) * 0.5;
    const double cy = (mx.y + mn.y) * 0.5;
    double ca = 1.0, sa = 0.0;
    DegreeCosSin(a16, ca, sa);
    auto turn = [&](DPunkt& p) {
        const double dx = p.x - cx, dy = p.y - cy;
        p.x = cx + ca * dx - sa * dy;
        p.y = cy + sa * dx + ca * dy;
    };
    each([&](GElement& e) {
        e.Points.rotate(cx, cy, ca, sa);
        if (e.Kind == ekText) {
            e.Orientation = (e.Orientation + 10 * a16) & 0xFFFF;
            if (e.Orientation >= 3600)
                e.Orientation -= 3600;
            e.Escapement = e.Orientation;
        }
        turn(e.Centre);
        if (e.Kind == ekArc) {
            e.Radii.x = std::fmod(e.Radii.x + a16, 360.0);
            e.Radii.y = std::fmod(e.Radii.y + a16, 360.0);
        }
        e.UpdateBounds();
    });
}

} // namespace

void GGrafika::Obroc(int angle, int state)
{
    RotateElements(angle, [&](auto&& f) { ForEachInState(Elements, state, f); });
}

void GGrafika::Obroc(int angle, int state, std::span<const std::uint32_t> among)
{
    RotateElements(angle, [&](auto&& f) { ForEachListedInState(Elements, among, state, f); });
}

void GGrafika::RotateAll(int angle)
{
    RotateElements(angle, [&](auto&& f) {
        for (GElement& e : Elements)
            f(e);
    });
}

void GGrafika::PowiekszStan(int state, double factor)
{
    if (!Finite(factor))
        return;
    ForEachInState(Elements, state, [factor](GElement& e) {
        if (!e.Points.empty())
            ScaleElement(e, factor);
    });
}

void GGrafika::PowiekszStan(int state, double factor, std::span<const std::uint32_t> among)
{
    if (!Finite(factor))
        return;
    ForEachListedInState(Elements, among, state, [factor](GElement& e) {
        if (!e.Points.empty())
            ScaleElement(e, factor);
    });
}

void GGrafika::ScaleAll(double factor)
{
    if (!Finite(factor))
        return;
    for (GElement& e : Elements)
        if (!e.Points.empty())
            ScaleElement(e, factor);
}

void GGrafika::Powieksz(int group, double factor)
{
    if (!Finite(factor))
        return;
    for (GElement& e : Elements)
        if (!e.Points.empty() && e.GroupId == group)
            ScaleElement(e, factor);
}

namespace {

// Adds (dx, dy) to the position points of the picked elements; every element
// with points gets its bounds recomputed.
template <class Pick>
void MoveElements(std::vector<GElement>& elements, double dx, double dy, Pick pick)
{
    if (!Finite(dx, dy))
        return;
    for (GElement& e : elements) {
        if (e.Points.empty())
            continue;
        if (pick(e))
            MoveElement(e, dx, dy, HighPositionIndex(e) + 1);
        e.UpdateBounds();
    }
}

} // namespace

void GGrafika::Przesun(int group, double dx, double dy)
{
    MoveElements(Elements, dx, dy, [group](const GElement& e) { return e.GroupId == group; });
}

void GGrafika::Przesun(int group, double dx, double dy, std::span<const std::uint32_t> among)
{
    if (!Finite(dx, dy))
        return;
    ForEachListed(Elements, among, [group](const GElement& e) { return e.GroupId == group; }, [dx, dy](GElement& e) {
        if (e.Points.empty())
            return;
        MoveElement(e, dx, dy, HighPositionIndex(e) + 1);
        e.UpdateBounds();
    });
}

void GGrafika::MoveAll(double dx, double dy)
{
    MoveElements(Elements, dx, dy, [](const GElement&) { return true; });
}

void GGrafika::PrzesunStan(int state, double dx, double dy)
{
    if (!Finite(dx, dy))
        return;
    for (GElement& e : Elements) {
        if (e.Points.empty())
            continue;
        if (e.State == state)
            MoveElement(e, dx, dy);
        e.UpdateBounds();
    }
}

void GGrafika::PrzesunStan(int state, double dx, double dy, std::span<const std::uint32_t> among, WorkCrew* crew)
{
    if (!Finite(dx, dy))
        return;
    auto move = [&](std::span<const std::uint32_t> part) {
        ForEachListedInState(Elements, part, state, [dx, dy](GElement& e) {
            if (e.Points.empty())
                return;
            MoveElement(e, dx, dy);
            e.UpdateBounds();
        });
    };
    // Each element is moved by one thread alone; the point lists they share
    // count their owners atomically.
    RunInParts(crew, among.size(), 8192, [&](std::size_t from, std::size_t to) {
        move(among.subspan(from, to - from));
    });
}

void GGrafika::UpdateAllBounds(WorkCrew* crew, std::span<const std::uint32_t> fresh)
{
    auto update = [this, fresh](std::size_t from, std::size_t to) {
        auto skip = std::lower_bound(fresh.begin(), fresh.end(), from);
        for (std::size_t i = from; i < to; ++i) {
            if (skip != fresh.end() && *skip == i) {
                ++skip;
                if (Elements[i].State == esSelected)
                    continue;
            }
            if (!Elements[i].Points.empty())
                Elements[i].UpdateBounds();
        }
    };
    RunInParts(crew, Elements.size(), 16384, update);
}

void GGrafika::Wytnij(int left, int top, int right, int bottom)
{
    for (GElement& e : Elements) {
        const ElementBounds& b = e.Bounds;
        const bool inside = left < b.Left && top < b.Top && right > b.Right && bottom > b.Bottom;
        e.State = inside ? esMarked : esNormal;
    }
    GGrafika cropped;
    for (const GElement& e : Elements) {
        if (e.State != esMarked)
            continue;
        cropped.Imported.emplace_back();
        GElement& c = cropped.Imported.back();
        c.CopyFrom(e);
        c.State = esNormal;
        c.InProgress = 0;
        if (c.Points.empty())
            continue;
        c.Points.translate(-double(left), -double(top));
        std::vector<DPunkt> scratch;
        const DPunkt* pts = c.Points.read(scratch);
        int l = nearest(pts[0].x), r = l;
        int t = nearest(pts[0].y), bt = t;
        double sx = 0.0, sy = 0.0;
        for (size_t i = 0; i < c.Points.size(); ++i) {
            const DPunkt& p = pts[i];
            const int x = nearest(p.x), y = nearest(p.y);
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            bt = std::max(bt, y);
            sx += p.x;
            sy += p.y;
        }
        c.Bounds = ElementBounds{l, t, r, bt};
        if (c.Kind == ekArc || c.Kind == ekRodJoint) {
            // The centre of an arc or a joint is not the mean of its points.
            c.Centre.x -= left;
            c.Centre.y -= top;
        } else {
            c.Centre.x = sx / double(c.Points.size());
            c.Centre.y = sy / double(c.Points.size());
        }
    }
    Elements = std::move(cropped.Imported);
}

namespace {

// Pattern values other than exactly 1 are scaled by offset / width and rounded;
// nothing stays below 1.
void ScaleDashPattern(DashList& pattern, double offset, int width)
{
    std::vector<float> scaled = pattern.toVector();
    for (float& v : scaled) {
        if (v != 1.0f)
            v = float(nearest(double(v) * offset / double(width)));
        if (v < 1.0f)
            v = 1.0f;
    }
    pattern = scaled;
}

void RotateAbout(DPunkt& p, const DPunkt& c, double a)
{
    const double ca = std::cos(a), sa = std::sin(a);
    const double dx = p.x - c.x, dy = p.y - c.y;
    p.x = c.x + dx * ca - dy * sa;
    p.y = c.y + dx * sa + dy * ca;
}

} // namespace

PointCurve ImportedEllipseOutline(const DPunkt& centre, const DPunkt& radii, int angle)
{
    PointCurve c;
    c.Centre = centre;
    c.Radii = radii;
    const double a = angle * std::numbers::pi / 180.0;
    c.Cos = std::cos(a);
    c.Sin = std::sin(a);
    c.Turned = true;
    c.Sweep = 2.0 * std::numbers::pi;
    c.Steps = EllipseOutlinePoints;
    return c;
}

ImportTakeOver::ImportTakeOver(const DPunkt& extMin, double sheetUnitsPerPixel)
    : ox_(std::isfinite(extMin.x) ? extMin.x : 0.0), oy_(std::isfinite(extMin.y) ? extMin.y : 0.0),
      unitsPerPixel_(sheetUnitsPerPixel)
{
    min_.x = min_.y = ExtentsMinStart;
    max_.x = max_.y = 0.0;
}

void ImportTakeOver::scale(Scaled& last, DashList& pattern, double offset, int width)
{
    if (pattern.empty() || pattern.data() != last.Source.data() || offset != last.Offset || width != last.Width) {
        last.Source = pattern;
        last.Offset = offset;
        last.Width = width;
        ScaleDashPattern(pattern, offset, width);
        last.Result = pattern;
    } else {
        pattern = last.Result;
    }
}

void ImportTakeOver::element(GElement& S)
{
    // One shared font name for every text instead of a new string each.
    static const SharedText fontName = QString::fromLatin1(DefaultElementFontName);
    ++count_;
    GElement E;
    E.Kind = S.Kind;
    E.GroupId = 0;
    E.State = esNormal;
    E.InProgress = 0;
    E.Radii.x = std::fabs(S.Radii.x);
    E.Radii.y = std::fabs(S.Radii.y);
    E.Angle = S.Angle;

    E.Points = std::move(S.Points);
    E.Points.translate(-ox_, -oy_);
    // The points as read for the centre serve the bounds too, unless the
    // kind's own step below changes them (an arc's are worked out only once).
    const DPunkt* read = nullptr;
    if (const size_t n = E.Points.size()) {
        const DPunkt* p = read = E.Points.read(scratch_);
        double sx = 0.0, sy = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sx += p[i].x;
            sy += p[i].y;
        }
        E.Centre.x = sx / double(n);
        E.Centre.y = sy / double(n);
    }

    auto takeLine = [&] {
        E.LineWidth = std::clamp(S.LineWidth, 1, 10);
        E.LineColor = S.LineColor;
        E.LineStyle = S.LineStyle;
        if (E.LineStyle != lsSolid) {
            E.DashPattern = std::move(S.DashPattern);
            E.CustomDashPattern = std::move(S.CustomDashPattern);
            E.DashOffset = S.DashOffset == 0.0 ? 1.0 : S.DashOffset;
            E.CustomDashOffset = S.CustomDashOffset == 0.0 ? 1.0 : S.CustomDashOffset;
            scale(lastDash_, E.DashPattern, E.DashOffset, E.LineWidth);
            scale(lastCustom_, E.CustomDashPattern, E.CustomDashOffset, E.LineWidth);
        }
    };

    switch (E.Kind) {
    case ekLine:
    case ekPolyline:
    case ekArc:
        takeLine();
        E.FillStyle = fsClear;
        break;
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
        takeLine();
        E.FillColor = S.FillColor;
        E.FillStyle = S.FillStyle;
        E.FillAux = ImportedFillAux;
        // The outline is worked out from the centre when it is read.
        if (E.Kind == ekEllipse) {
            E.Points.setCurve(ImportedEllipseOutline(E.Centre, E.Radii, E.Angle), EllipseOutlinePoints);
            read = nullptr;
        }
        break;
    case ekText: {
        read = nullptr;
        E.LineColor = S.LineColor;
        E.FillStyle = fsClear;
        E.Escapement = S.Escapement;
        E.Orientation = S.Orientation;
        E.TextHeightReal = S.TextHeightReal * unitsPerPixel_;
        E.TextHeight = nearest(E.TextHeightReal);
        E.FontWidth = nearest(S.FontWidth * unitsPerPixel_);
        E.FontWeight = S.FontWeight;
        E.Underline = S.Underline;
        E.StrikeOut = S.StrikeOut;
        E.Italic = S.Italic;
        E.CharSet = 0;
        E.TextMode = 1;
        E.FontName = fontName;
        E.Text = std::move(S.Text);
        if (E.Points.size() < 2)
            break; // no anchor to lay a box out from
        if (E.Points.size() < 4)
            E.Points.resize(4);
        const int orient = E.Orientation & 0xFFFF;
        if (orient == 0) {
            E.SetTextBoxFromBottomLeft();
        } else {
            const std::span<DPunkt> P = E.Points.writable();
            const double a = (orient / 10.0) * std::numbers::pi / 180.0;
            RotateAbout(P[1], P[0], a);
            const double x1 = P[1].x, y1 = P[1].y;
            const double h = E.TextHeight;
            const double w = ElementTextWidth(E);
            P[0] = DPunkt{x1 + h, y1};
            P[2] = DPunkt{x1, y1 + w};
            P[3] = DPunkt{x1 + h, y1 + w};
        }
        break;
    }
    default:
        break;
    }
    if (!E.Points.empty()) {
        const DPunkt* p = read ? read : E.Points.read(scratch_);
        E.UpdateBounds(p);
        if (E.Kind == ekPolygon)
            E.UpdateBridges();
        const size_t n = HighExtentIndex(E);
        for (size_t i = 0; i <= n; ++i)
            Widen(p[i], min_, max_);
    }
    S = std::move(E);
}

void ImportTakeOver::finish(GGrafika& g) const
{
    if (count_ == 0)
        return;
    g.Min = min_;
    g.Max = max_;
    g.Width = nearest(g.Max.x);
    g.Height = nearest(g.Max.y);
    g.Centre.x = (g.Max.x + g.Min.x) * 0.5;
    g.Centre.y = (g.Max.y + g.Min.y) * 0.5;
}

void ImportTakeOver::merge(const ImportTakeOver& other)
{
    count_ += other.count_;
    min_.x = std::min(min_.x, other.min_.x);
    min_.y = std::min(min_.y, other.min_.y);
    max_.x = std::max(max_.x, other.max_.x);
    max_.y = std::max(max_.y, other.max_.y);
}

void GGrafika::PrzepiszDXF(const DPunkt& extMin, double sheetUnitsPerPixel, WorkCrew* crew)
{
    Elements.clear();
    // Each staged element becomes a fresh one in its own place: the points,
    // patterns and text move over, so no second list is built. The elements
    // are taken over in parts on the crew; the texts, measured in fonts that
    // serve one thread at a time, after them on this thread.
    constexpr std::size_t Part = 8192;
    const std::size_t parts = std::max<std::size_t>((Imported.size() + Part - 1) / Part, 1);
    std::vector<ImportTakeOver> takers(parts, ImportTakeOver(extMin, sheetUnitsPerPixel));
    std::vector<std::vector<std::uint32_t>> texts(parts);
    RunInParts(crew, Imported.size(), Part, [&](std::size_t from, std::size_t to) {
        const std::size_t k = from / Part;
        for (std::size_t i = from; i < to; ++i) {
            if (Imported[i].Kind == ekText)
                texts[k].push_back(std::uint32_t(i));
            else
                takers[k].element(Imported[i]);
        }
    });
    ImportTakeOver& all = takers[0];
    for (const std::vector<std::uint32_t>& list : texts)
        for (const std::uint32_t i : list)
            all.element(Imported[i]);
    for (std::size_t k = 1; k < parts; ++k)
        all.merge(takers[k]);
    Elements = std::move(Imported);
    Imported.clear();
    all.finish(*this);
}

void TakeUndoCopy(const GGrafika& drawing, GGrafika& undo)
{
    undo.Imported.assign(drawing.Elements.size(), GElement());
    for (std::size_t i = 0; i < drawing.Elements.size(); ++i)
        undo.Imported[i].CopyFrom(drawing.Elements[i]);
    undo.UndoCopyTaken = true;
}

bool RestoreUndoCopy(const GGrafika& undo, GGrafika& drawing)
{
    // Copies filled in by hand, without the flag, count as taken.
    if (!undo.UndoCopyTaken && undo.Imported.empty())
        return false;
    std::vector<GElement> restored(undo.Imported.size());
    for (std::size_t i = 0; i < restored.size(); ++i) {
        restored[i].CopyFrom(undo.Imported[i]);
        restored[i].State = esNormal;
    }
    drawing.Elements = std::move(restored);
    return true;
}

PointBounds PointBoundsFromOrigin(const GGrafika& g)
{
    PointBounds b;
    std::vector<DPunkt> scratch;
    for (const GElement& e : g.Elements) {
        const DPunkt* pts = e.Points.read(scratch);
        for (size_t i = 0; i < e.Points.size(); ++i)
            Widen(pts[i], b.Min, b.Max);
    }
    return b;
}

DPunkt LargestPoint(const GGrafika& g)
{
    return PointBoundsFromOrigin(g).Max;
}
