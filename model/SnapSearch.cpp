#include "model/SnapSearch.h"

#include "drawing/HitTest.h"
#include "drawing/Numbers.h"

#include <algorithm>

int SnapBandWidth(const Document& doc)
{
    return OutlineBandWidth(doc.HitTolerance, doc.Section.Zoom);
}

SnapSearchResult SnapSearch(Document& doc, ToolState& tools, int x, int y, double ex, double ey)
{
    SnapSearchResult r;
    doc.HitBandWidth = SnapBandWidth(doc);
    if (!doc.Background.HasVector)
        return r;
    auto& elements = doc.Background.Vector.Elements;
    const double zoom = doc.Section.Zoom;
    const int hs = doc.HandleHitSize;
    for (int i = 0; i < int(elements.size()); ++i) {
        GElement& e = elements[std::size_t(i)];
        if (e.Painted != 1 || e.GroupId == doc.CopyGroupCounter)
            continue;
        if (e.State != esSelected && e.Kind != ekText && HitOutlineOffHandles(e, x, y, zoom, doc.HitBandWidth, hs)) {
            r.handleElements.push_back(i);
            continue;
        }
        DPunkt handle = NoHandlePoint;
        SnapMarker marker = SnapMarker::None;
        if (HitMidpointHandle(e, x, y, zoom, hs)) {
            handle = FindMidpointHandle(e, ex, ey, zoom, hs);
            marker = SnapMarker::Circle;
        } else if (HitVertexHandle(e, x, y, zoom, hs)) {
            handle = FindVertexHandle(e, ex, ey, zoom, hs);
            marker = SnapMarker::Square;
        } else {
            continue;
        }
        if (!IsNoHandle(handle)) {
            tools.SnapPoint = handle;
            const QPoint p = doc.SectionPort().elementToPixel(handle.x, handle.y);
            tools.SnapPixelX = p.x();
            tools.SnapPixelY = p.y();
            r.marker = marker;
        }
        break;
    }
    return r;
}

int MarkSnapCandidate(Document& doc, ToolState& tools, int x, int y, bool excludeCopyGroup)
{
    doc.HitBandWidth = SnapBandWidth(doc);
    if (!doc.Background.HasVector)
        return -1;
    auto& elements = doc.Background.Vector.Elements;
    for (int i = 0; i < int(elements.size()); ++i) {
        GElement& e = elements[std::size_t(i)];
        if (e.Painted != 1 || e.State == esSelected || e.Kind == ekText)
            continue;
        if (excludeCopyGroup && e.GroupId == doc.CopyGroupCounter)
            continue;
        if (HitOutlineOffHandles(e, x, y, doc.Section.Zoom, doc.HitBandWidth, doc.HandleHitSize)) {
            e.State = esSnapCandidate;
            tools.SnapCandidateIndex = i;
            return i;
        }
        if (i != tools.SnapCandidateIndex)
            e.State = esNormal;
    }
    return -1;
}

bool SnapPointApplies(const Document& doc, const ToolState& tools, int px, int py)
{
    if (!doc.SnapEnabled)
        return false;
    const long long sx = tools.SnapPixelX, sy = tools.SnapPixelY;
    return px - 5LL <= sx && sx < px + 5LL && py - 5LL <= sy && sy < py + 5LL;
}

SnapMarkers SnapMarkersAt(Document& doc, const ToolState& tools, int px, int py, int x, int y, bool excludeCopyGroup)
{
    SnapMarkers m;
    if (!SnapPointApplies(doc, tools, px, py) || !doc.Background.HasVector)
        return m;
    for (GElement& e : doc.Background.Vector.Elements) {
        if (e.Painted != 1 || (excludeCopyGroup && e.GroupId == doc.CopyGroupCounter))
            continue;
        if (HitVertexHandle(e, x, y, doc.Section.Zoom, doc.HandleHitSize))
            m.square = true;
        if (HitMidpointHandle(e, x, y, doc.Section.Zoom, doc.HandleHitSize))
            m.circle = true;
    }
    return m;
}
