/*
 * Draws snap feedback on the view's paint box as overlay closures: the handles of the element
 * under the cursor, the green marker at the snap pixel, and boxed texts beside the cursor. Each
 * closure captures its values by value, so it draws from copies of the positions and texts. The
 * model's SnapSearch, SnapMarkersAt and MarkSnapCandidate decide what is shown; these steps only
 * convert the results to pixels and draw them.
 */
#include "app/tools/SnapSteps.h"

#include "drawing/Numbers.h"
#include "model/SnapSearch.h"

#include <QFontMetrics>
#include <QPainter>

#include <vector>

namespace {

const QColor SnapPen(0x00, 0x80, 0x00);

void ShowHandles(ToolContext& c, GElement& e)
{
    const ViewPort port = c.Port();
    // Both handle lists are rebuilt here before they are read.
    e.BuildVertexHandles();
    e.BuildMidpointHandles();
    std::vector<QPointF> squares, circles;
    for (const DPunkt& h : e.MidpointHandles)
        circles.push_back(port.elementToPixelF(h.x, h.y));
    for (const DPunkt& h : e.VertexHandles)
        squares.push_back(port.elementToPixelF(h.x, h.y));
    // An element with no handles adds no overlay.
    if (squares.empty() && circles.empty())
        return;
    c.AddOverlay([squares, circles](QPainter& p) {
        p.setPen(QPen(SnapPen, 1));
        p.setBrush(Qt::white);
        auto box = [](const QPointF& h) {
            return QRect(QPoint(nearest(h.x() - 5), nearest(h.y() - 5)),
                         QPoint(nearest(h.x() + 5) - 1, nearest(h.y() + 5) - 1));
        };
        for (const QPointF& h : circles)
            p.drawEllipse(box(h));
        for (const QPointF& h : squares)
            p.drawRect(box(h));
    });
}

void AddMarker(ToolContext& c, int x, int y, bool circle)
{
    c.AddOverlay([x, y, circle](QPainter& p) {
        p.setPen(QPen(SnapPen, 1));
        p.setBrush(QColor(0x00, 0xFF, 0x00));
        // A QRect built from two corners includes both of them, so the circle is 12 pixels across
        // and centred half a pixel off, while the square is 10 pixels across.
        if (circle)
            p.drawEllipse(QRect(QPoint(x - 6, y - 6), QPoint(x + 5, y + 5)));
        else
            p.drawRect(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
    });
}

// A text with its cell's top-left corner at (x, y) on a white ground.
void AddBoxText(ToolContext& c, int x, int y, const QString& text)
{
    // The text cell is as wide as the text and as high as the font, measured with the overlay font
    // at the time of the call.
    const QFontMetrics fm(c.OverlayFont());
    c.AddOverlay([=](QPainter& p) {
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + fm.ascent()), text);
    });
}

}  // namespace

void SnapSearchStep(ToolContext& c, const ViewMouse& m)
{
    ViewInput& in = c.Input();
    GGrafika* drawing = c.Drawing();
    const SnapSearchResult r = SnapSearch(c.Doc(), drawing, c.Port(), in, m.pos.roundedElemX,
                                          m.pos.roundedElemY, m.pos.elemX, m.pos.elemY);
    // With neither handles nor a marker, the box is left as it is.
    if (r.handleElements.empty() && r.marker == SnapMarker::None)
        return;
    // Every drawing on the box starts from a fresh copy of the picture, so of
    // several elements under the cursor only the last one's handles stay.
    c.ShowPicture();
    if (!r.handleElements.empty())
        ShowHandles(c, drawing->Elements[std::size_t(r.handleElements.back())]);
    if (r.marker != SnapMarker::None) {
        c.ShowPicture();
        AddMarker(c, in.SnapPixelX, in.SnapPixelY, r.marker == SnapMarker::Circle);
    }
}

void DrawSnapMarkers(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup)
{
    const ViewInput& in = c.Input();
    const SnapMarkers k = SnapMarkersAt(c.Doc(), c.Drawing(), c.View().Zoom, in, m.x, m.y, m.pos.roundedElemX,
                                        m.pos.roundedElemY, excludeCopyGroup);
    // Both markers can be drawn at the same snap pixel when both flags are set.
    if (k.square)
        AddMarker(c, in.SnapPixelX, in.SnapPixelY, false);
    if (k.circle)
        AddMarker(c, in.SnapPixelX, in.SnapPixelY, true);
}

void MarkSnapCandidateStep(ToolContext& c, const ViewMouse& m, bool excludeCopyGroup)
{
    // Without snapping, neither the candidate marking nor the redraw happens.
    if (!c.Doc().Settings.SnapEnabled)
        return;
    MarkSnapCandidate(c.Doc(), c.Drawing(), c.View().Zoom, c.Input(), m.pos.roundedElemX, m.pos.roundedElemY,
                      excludeCopyGroup);
    c.RedrawOver();
}

void OnePickSnapHover(ToolContext& c, const ViewMouse& m)
{
    if (!c.Doc().Settings.SnapEnabled)
        return;
    MarkSnapCandidateStep(c, m);
    DrawSnapMarkers(c, m);
}

void DrawCursorMeasures(ToolContext& c, const ViewMouse& m, double dx, double dy, MeasureSide side)
{
    const Document& d = c.Doc();
    if (!d.Settings.MeasuresShown)
        return;
    // The measures go to the left when the side is fixed to Left, or when the cursor has moved
    // left of the press point (m.x < DownX).
    const bool left = side == MeasureSide::Left || m.x - c.Input().DownX < 0;
    const int x = left ? m.x - 53 : m.x + 14;
    // With dx = 250 and HorizontalScale = 100, the value is 250 * 100 / 10000 = 2.5, shown as
    // dX:2.50; the dY line sits 13 pixels below it.
    AddBoxText(c, x, m.y - 30, QStringLiteral("dX:") + FormatFloat("0.00", dx * d.Settings.HorizontalScale / 10000.0));
    AddBoxText(c, x, m.y - 17, QStringLiteral("dY:") + FormatFloat("0.00", dy * d.Settings.VerticalScale / 10000.0));
}

void DrawCursorText(ToolContext& c, const ViewMouse& m, const QString& text)
{
    if (c.Doc().Settings.MeasuresShown)
        AddBoxText(c, m.x + 14, m.y - 17, text);
}
