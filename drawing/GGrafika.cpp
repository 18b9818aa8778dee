#include "drawing/GGrafika.h"

#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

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

void ScaleElement(GElement& e, double f)
{
    for (DPunkt& p : e.Points) {
        p.x *= f;
        p.y *= f;
    }
    e.TextHeightReal *= f;
    e.TextHeight = nearest(e.TextHeightReal);
    e.Radii.x *= f;
    e.Radii.y *= f;
    e.Centre.x *= f;
    e.Centre.y *= f;
    e.UpdateBounds();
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

void GGrafika::UstalMinMax()
{
    if (Elements.empty())
        return;
    Min.x = Min.y = ExtentsMinStart;
    Max.x = Max.y = 0.0;
    for (const GElement& e : Elements) {
        if (e.Points.empty())
            continue;
        const size_t n = HighExtentIndex(e);
        for (size_t i = 0; i <= n; ++i)
            Widen(e.Points[i], Min, Max);
    }
    Width = nearest(Max.x);
    Height = nearest(Max.y);
    Centre.x = (Max.x + Min.x) * 0.5;
    Centre.y = (Max.y + Min.y) * 0.5;
}

void GGrafika::UstalRozmZazn()
{
    if (Elements.empty())
        return;
    SelectionMin.x = SelectionMin.y = ExtentsMinStart;
    SelectionMax.x = SelectionMax.y = 0.0;
    for (const GElement& e : Elements) {
        if (e.State != esSelected || e.Points.empty())
            continue;
        const size_t n = e.Kind == ekText ? std::min<size_t>(3, e.Points.size() - 1)
                                          : e.Points.size() - 1;
        for (size_t i = 0; i <= n; ++i)
            Widen(e.Points[i], SelectionMin, SelectionMax);
    }
    SelectionSize.x = SelectionMax.x - SelectionMin.x;
    SelectionSize.y = SelectionMax.y - SelectionMin.y;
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
        const size_t n = HighPositionIndex(e);
        for (size_t i = 0; i <= n; ++i) {
            e.Points[i].x -= dx;
            e.Points[i].y -= dy;
        }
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

// Rotates the picked elements together about the centre of their joint box.
// With carryCentres the stored centres turn with the points and arcs turn
// their angles, so that nothing has to be recomputed afterwards.
template <class Pick>
void RotateElements(std::vector<GElement>& elements, int angle, Pick pick, bool carryCentres)
{
    const int a16 = angle & 0xFFFF;
    DPunkt mn{10000000.0, 10000000.0, 0.0};
    DPunkt mx{-10000000.0, -10000000.0, 0.0};
    for (GElement& e : elements) {
        if (!pick(e))
            continue;
        e.Angle = (a16 + e.Angle) & 0xFFFF;
        if (e.Angle > 360)
            e.Angle -= 360;
        for (const DPunkt& p : e.Points)
            Widen(p, mn, mx);
    }
    const double cx = (mx.x + mn.x) * 0.5;
    const double cy = (mx.y + mn.y) * 0.5;
    double ca = 1.0, sa = 0.0;
    DegreeCosSin(a16, ca, sa);
    auto turn = [&](DPunkt& p) {
        const double dx = p.x - cx, dy = p.y - cy;
        p.x = cx + ca * dx - sa * dy;
        p.y = cy + sa * dx + ca * dy;
    };
    for (GElement& e : elements) {
        if (!pick(e))
            continue;
        for (DPunkt& p : e.Points)
            turn(p);
        if (e.Kind == ekText) {
            e.Orientation = (e.Orientation + 10 * a16) & 0xFFFF;
            if (e.Orientation >= 3600)
                e.Orientation -= 3600;
            e.Escapement = e.Orientation;
        }
        if (carryCentres) {
            turn(e.Centre);
            if (e.Kind == ekArc) {
                e.Radii.x = std::fmod(e.Radii.x + a16, 360.0);
                e.Radii.y = std::fmod(e.Radii.y + a16, 360.0);
            }
        }
        e.UpdateBounds();
    }
}

} // namespace

void GGrafika::Obroc(int angle, int state)
{
    RotateElements(Elements, angle, [state](const GElement& e) { return e.State == state; }, false);
}

void GGrafika::RotateAll(int angle)
{
    RotateElements(Elements, angle, [](const GElement&) { return true; }, true);
}

void GGrafika::PowiekszStan(int state, double factor)
{
    if (!Finite(factor))
        return;
    for (GElement& e : Elements)
        if (!e.Points.empty() && e.State == state)
            ScaleElement(e, factor);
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
void MoveElements(std::vector<GElement>& elements, double dx, double dy, Pick pick, bool carryCentres)
{
    if (!Finite(dx, dy))
        return;
    for (GElement& e : elements) {
        if (e.Points.empty())
            continue;
        if (pick(e)) {
            const size_t n = HighPositionIndex(e);
            for (size_t i = 0; i <= n; ++i) {
                e.Points[i].x += dx;
                e.Points[i].y += dy;
            }
            if (carryCentres) {
                e.Centre.x += dx;
                e.Centre.y += dy;
            }
        }
        e.UpdateBounds();
    }
}

} // namespace

void GGrafika::Przesun(int group, double dx, double dy)
{
    MoveElements(Elements, dx, dy, [group](const GElement& e) { return e.GroupId == group; }, false);
}

void GGrafika::MoveAll(double dx, double dy)
{
    MoveElements(Elements, dx, dy, [](const GElement&) { return true; }, true);
}

void GGrafika::PrzesunStan(int state, double dx, double dy)
{
    if (!Finite(dx, dy))
        return;
    for (GElement& e : Elements) {
        if (e.Points.empty())
            continue;
        if (e.State == state) {
            for (DPunkt& p : e.Points) {
                p.x += dx;
                p.y += dy;
            }
        }
        e.UpdateBounds();
    }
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
        for (DPunkt& p : c.Points) {
            p.x -= left;
            p.y -= top;
        }
        int l = nearest(c.Points[0].x), r = l;
        int t = nearest(c.Points[0].y), bt = t;
        double sx = 0.0, sy = 0.0;
        for (const DPunkt& p : c.Points) {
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
void ScaleDashPattern(std::vector<float>& pattern, double offset, int width)
{
    for (float& v : pattern) {
        if (v != 1.0f)
            v = float(nearest(double(v) * offset / double(width)));
        if (v < 1.0f)
            v = 1.0f;
    }
}

void RotateAbout(DPunkt& p, const DPunkt& c, double a)
{
    const double ca = std::cos(a), sa = std::sin(a);
    const double dx = p.x - c.x, dy = p.y - c.y;
    p.x = c.x + dx * ca - dy * sa;
    p.y = c.y + dx * sa + dy * ca;
}

// The bounds UpdateBounds gives an element of a kind the import makes, with
// four roundings instead of two per point: rounding keeps the order of values,
// so the rounded extremes are the extremes of the rounded points. False (and
// nothing set) for other kinds and for points that are not numbers.
bool ImportedBounds(GElement& e)
{
    size_t n = e.Points.size();
    switch (e.Kind) {
    case ekLine:
        n = std::min<size_t>(n, 2);
        break;
    case ekText:
        n = std::min<size_t>(n, 4);
        break;
    case ekPolyline:
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
    case ekArc:
        break;
    default:
        return false;
    }
    if (n == 0)
        return false;
    double left = e.Points[0].x, right = left, top = e.Points[0].y, bottom = top;
    bool numbers = !std::isnan(left) && !std::isnan(top);
    for (size_t i = 1; i < n; ++i) {
        const double x = e.Points[i].x, y = e.Points[i].y;
        numbers = numbers && !std::isnan(x) && !std::isnan(y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (!numbers)
        return false;
    e.Bounds = ElementBounds{nearest(left), nearest(top), nearest(right), nearest(bottom)};
    return true;
}

} // namespace

void GGrafika::PrzepiszDXF(const DPunkt& extMin, double sheetUnitsPerPixel)
{
    const double ox = std::isfinite(extMin.x) ? extMin.x : 0.0;
    const double oy = std::isfinite(extMin.y) ? extMin.y : 0.0;
    Elements.clear();
    // One shared font name for every text instead of a new string each.
    static const QString fontName = QString::fromLatin1(DefaultElementFontName);
    // The 60 directions of an ellipse outline, worked out once.
    static const struct Outline {
        double cos[60], sin[60];
        Outline()
        {
            for (int k = 0; k < 60; ++k) {
                const double t = 2.0 * std::numbers::pi * k / 60.0;
                cos[k] = std::cos(t);
                sin[k] = std::sin(t);
            }
        }
    } outline;
    // The extents as UstalMinMax finds them, gathered while each element is at hand.
    DPunkt mn = Min, mx = Max;
    mn.x = mn.y = ExtentsMinStart;
    mx.x = mx.y = 0.0;
    // Each staged element becomes a fresh one in its own place: the points,
    // patterns and text move over, so no second list is built.
    for (GElement& S : Imported) {
        GElement E;
        E.Kind = S.Kind;
        E.GroupId = 0;
        E.State = esNormal;
        E.InProgress = 0;
        E.Radii.x = std::fabs(S.Radii.x);
        E.Radii.y = std::fabs(S.Radii.y);
        E.Angle = S.Angle;

        E.Points = std::move(S.Points);
        double sx = 0.0, sy = 0.0;
        for (DPunkt& p : E.Points) {
            p = DPunkt{p.x - ox, p.y - oy, 0.0};
            sx += p.x;
            sy += p.y;
        }
        if (!E.Points.empty()) {
            E.Centre.x = sx / double(E.Points.size());
            E.Centre.y = sy / double(E.Points.size());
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
                ScaleDashPattern(E.DashPattern, E.DashOffset, E.LineWidth);
                ScaleDashPattern(E.CustomDashPattern, E.CustomDashOffset, E.LineWidth);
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
            E.FillAux = 100;
            if (E.Kind == ekEllipse) {
                const double a = E.Angle * std::numbers::pi / 180.0;
                const double ca = std::cos(a), sa = std::sin(a);
                const DPunkt C = E.Centre;
                E.Points.assign(60, DPunkt{});
                for (int k = 0; k < 60; ++k) {
                    const double px = C.x + E.Radii.x * outline.cos[k];
                    const double py = C.y + E.Radii.y * outline.sin[k];
                    const double dx = px - C.x, dy = py - C.y;
                    E.Points[k] = DPunkt{C.x + dx * ca - dy * sa, C.y + dx * sa + dy * ca, 0.0};
                }
            }
            break;
        case ekText: {
            E.LineColor = S.LineColor;
            E.FillStyle = fsClear;
            E.Escapement = S.Escapement;
            E.Orientation = S.Orientation;
            E.TextHeightReal = S.TextHeightReal * sheetUnitsPerPixel;
            E.TextHeight = nearest(E.TextHeightReal);
            E.FontWidth = nearest(S.FontWidth * sheetUnitsPerPixel);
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
                const double a = (orient / 10.0) * std::numbers::pi / 180.0;
                RotateAbout(E.Points[1], E.Points[0], a);
                const double x1 = E.Points[1].x, y1 = E.Points[1].y;
                const double h = E.TextHeight;
                const double w = ElementTextWidth(E);
                E.Points[0] = DPunkt{x1 + h, y1, 0.0};
                E.Points[2] = DPunkt{x1, y1 + w, 0.0};
                E.Points[3] = DPunkt{x1 + h, y1 + w, 0.0};
            }
            break;
        }
        default:
            break;
        }
        if (!ImportedBounds(E))
            E.UpdateBounds();
        if (!E.Points.empty()) {
            const size_t n = HighExtentIndex(E);
            for (size_t i = 0; i <= n; ++i)
                Widen(E.Points[i], mn, mx);
        }
        S = std::move(E);
    }
    Elements = std::move(Imported);
    Imported.clear();
    if (Elements.empty())
        return;
    Min = mn;
    Max = mx;
    Width = nearest(Max.x);
    Height = nearest(Max.y);
    Centre.x = (Max.x + Min.x) * 0.5;
    Centre.y = (Max.y + Min.y) * 0.5;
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

DPunkt LargestPoint(const GGrafika& g)
{
    DPunkt m{0.0, 0.0, 0.0};
    for (const GElement& e : g.Elements) {
        for (const DPunkt& p : e.Points) {
            if (p.x > m.x)
                m.x = p.x;
            if (p.y > m.y)
                m.y = p.y;
        }
    }
    return m;
}
