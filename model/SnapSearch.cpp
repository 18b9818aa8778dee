/*
 * Snap searches over the elements the view's last pass painted near the cursor. SnapSearch takes
 * the first near element with a handle under the cursor and stores that handle in the input.
 * MarkSnapCandidate flags the first element whose outline is hit and records it in Marked so a
 * later call can reset it. SnapMarkersAt reports which markers belong at the snap pixel when it
 * applies to the press.
 */
#include "model/SnapSearch.h"

#include "drawing/HitTest.h"
#include "drawing/Numbers.h"

#include <algorithm>

int SnapBandWidth(const DocumentSettings& settings, double zoom)
{
    return OutlineBandWidth(settings.HitTolerance, zoom);
}

SnapSearchResult SnapSearch(const Document& doc, GGrafika* drawing, const ViewPort& port, ViewInput& input,
                            int x, int y, double ex, double ey)
{
    SnapSearchResult r;
    const double zoom = port.zoom();
    const int hitBandWidth = SnapBandWidth(doc.Settings, zoom);
    if (!drawing)
        return r;
    auto& elements = drawing->Elements;
    const int hs = doc.Settings.HandleHitSize;
    std::vector<std::uint32_t> near;
    // The radius is the wider of the outline band and the handle tolerance, plus one, so
    // candidates for either test are returned.
    input.Painted.Near(elements.size(), x, y, std::max(hitBandWidth, HandleTolerance(hs, zoom)) + 1, near);
    for (const std::uint32_t index : near) {
        const int i = int(index);
        GElement& e = elements[index];
        if (e.GroupId == doc.Scratch.CopyGroupCounter)
            continue;
        // An outline hit away from the handles only lists the element for handle display; the
        // search goes on to later elements.
        if (e.State != esSelected && e.Kind != ekText && HitOutlineOffHandles(e, x, y, zoom, hitBandWidth, hs)) {
            r.handleElements.push_back(i);
            continue;
        }
        DPunkt handle = NoHandlePoint;
        SnapMarker marker = SnapMarker::None;
        // A midpoint handle is tested before a vertex handle, and the marker kind follows the test
        // that hit.
        if (HitMidpointHandle(e, x, y, zoom, hs)) {
            handle = FindMidpointHandle(e, ex, ey, zoom, hs);
            marker = SnapMarker::Circle;
        } else if (HitVertexHandle(e, x, y, zoom, hs)) {
            handle = FindVertexHandle(e, ex, ey, zoom, hs);
            marker = SnapMarker::Square;
        } else {
            continue;
        }
        // The first element with a handle hit ends the search even when the Find call returns no
        // handle; SnapPoint is then left unchanged and the marker stays None.
        if (!IsNoHandle(handle)) {
            input.SnapPoint = handle;
            const QPoint p = port.elementToPixel(handle.x, handle.y);
            input.SnapPixelX = p.x();
            input.SnapPixelY = p.y();
            r.marker = marker;
        }
        break;
    }
    return r;
}

int MarkSnapCandidate(const Document& doc, GGrafika* drawing, double zoom, ViewInput& input, int x, int y,
                      bool excludeCopyGroup)
{
    const int hitBandWidth = SnapBandWidth(doc.Settings, zoom);
    if (!drawing)
        return -1;
    auto& elements = drawing->Elements;
    // Only an element near the cursor can be hit, and only a marked one has
    // a mark to lose: the rest are passed over unread.
    std::vector<std::uint32_t> seen;
    // Painted elements near the cursor plus earlier marked ones still painted, sorted and
    // deduplicated so each is visited once, in index order.
    input.Painted.Near(elements.size(), x, y, hitBandWidth + 1, seen);
    for (const std::uint32_t m : input.Marked)
        if (m < elements.size() && input.Painted.Contains(m))
            seen.push_back(m);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const std::uint32_t index : seen) {
        const int i = int(index);
        GElement& e = elements[index];
        if (e.State == esSelected || e.Kind == ekText)
            continue;
        if (excludeCopyGroup && e.GroupId == doc.Scratch.CopyGroupCounter)
            continue;
        // The first outline hit becomes the candidate; the loop returns here, so later elements
        // are not reset.
        if (HitOutlineOffHandles(e, x, y, zoom, hitBandWidth, doc.Settings.HandleHitSize)) {
            e.State = esSnapCandidate;
            input.SnapCandidateIndex = i;
            input.Marked.push_back(index);
            return i;
        }
        // A missed element goes back to normal whatever its state, except the previous candidate,
        // which this loop never resets.
        if (i != input.SnapCandidateIndex)
            e.State = esNormal;
    }
    return -1;
}

bool SnapPointApplies(const Document& doc, const ViewInput& input, int px, int py)
{
    if (!doc.Settings.SnapEnabled)
        return false;
    // Widening to long long keeps px + 5 from overflowing. Example: a press at (100, 40) takes a
    // snap pixel with 95 <= sx < 105 and 35 <= sy < 45.
    const long long sx = input.SnapPixelX, sy = input.SnapPixelY;
    return px - 5LL <= sx && sx < px + 5LL && py - 5LL <= sy && sy < py + 5LL;
}

SnapMarkers SnapMarkersAt(const Document& doc, GGrafika* drawing, double zoom, const ViewInput& input,
                          int px, int py, int x, int y, bool excludeCopyGroup)
{
    SnapMarkers m;
    // Markers are collected from every nearby element, so both kinds can be true at once.
    if (!SnapPointApplies(doc, input, px, py) || !drawing)
        return m;
    std::vector<std::uint32_t> near;
    input.Painted.Near(drawing->Elements.size(), x, y, HandleTolerance(doc.Settings.HandleHitSize, zoom) + 1, near);
    for (const std::uint32_t i : near) {
        GElement& e = drawing->Elements[i];
        if (excludeCopyGroup && e.GroupId == doc.Scratch.CopyGroupCounter)
            continue;
        if (HitVertexHandle(e, x, y, zoom, doc.Settings.HandleHitSize))
            m.square = true;
        if (HitMidpointHandle(e, x, y, zoom, doc.Settings.HandleHitSize))
            m.circle = true;
    }
    return m;
}
