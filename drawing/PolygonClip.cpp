#include "drawing/PolygonClip.h"

namespace {

// One side: the points on the kept side of x = edge (or y = edge), with the
// crossing points put in where an edge of the polygon crosses the side.
template <bool Y, bool KeepAbove>
void ClipSide(const std::vector<QPointF>& in, double edge, std::vector<QPointF>& out)
{
    out.clear();
    const std::size_t n = in.size();
    if (n == 0)
        return;
    auto coord = [](const QPointF& p) { return Y ? p.y() : p.x(); };
    auto inside = [&](const QPointF& p) { return KeepAbove ? coord(p) >= edge : coord(p) <= edge; };
    auto crossing = [&](const QPointF& a, const QPointF& b) {
        const double t = (edge - coord(a)) / (coord(b) - coord(a));
        return Y ? QPointF(a.x() + t * (b.x() - a.x()), edge) : QPointF(edge, a.y() + t * (b.y() - a.y()));
    };
    QPointF prev = in[n - 1];
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
        const bool curIn = inside(cur);
        if (curIn != prevIn)
            out.push_back(crossing(prev, cur));
        if (curIn)
            out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
}

} // namespace

void ClipPolygonToRect(const QPointF* points, int count, const QRectF& rect, std::vector<QPointF>& out)
{
    std::vector<QPointF> a(points, points + (count > 0 ? count : 0)), b;
    const QRectF r = rect.normalized();
    ClipSide<false, true>(a, r.left(), b);
    ClipSide<false, false>(b, r.right(), a);
    ClipSide<true, true>(a, r.top(), b);
    ClipSide<true, false>(b, r.bottom(), a);
    out.swap(a);
}
