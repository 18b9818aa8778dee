/*
 * Records each drawing call as an entry in `calls`, together with the pen, dashes, brush and
 * antialias state current at that moment, so tests can inspect what a painter drew. Every call,
 * including save, restore and setPen, first passes step(), which throws std::bad_alloc on the call
 * numbered FailAt, so a test can fail painting at a chosen point. `of` selects the recorded
 * entries of one kind. PaintersStroking paints one element both ways through ElementPainter and
 * looks for a given segment among the recorded calls.
 */
#include "common/RecordingCanvas.h"

#include "drawing/ElementPainter.h"
#include "drawing/GElement.h"

#include <algorithm>
#include <new>

// The call that makes the count equal FailAt throws before it changes any state, so nothing is
// recorded for it.
void RecordingCanvas::step()
{
    if (++m_steps == FailAt)
        throw std::bad_alloc();
}

void RecordingCanvas::save()
{
    step();
    ++m_depth;
    m_maxDepth = std::max(m_maxDepth, m_depth);
}

// A restore at depth zero leaves the depth at zero, so an unbalanced restore cannot underflow.
// m_maxDepth keeps the deepest nesting seen.
void RecordingCanvas::restore()
{
    step();
    if (m_depth > 0)
        --m_depth;
}

// Copies the dash array into m_dashes and clears the pointer, so recorded pens never point into
// the caller's memory. A negative dashCount copies no dashes.
void RecordingCanvas::setPen(const PenSpec& pen)
{
    step();
    m_pen = pen;
    m_dashes.assign(pen.dashes, pen.dashes + std::max(0, pen.dashCount));
    m_pen.dashes = nullptr;
}

// Calls step before push_back, so a failing step records nothing. The returned reference stays
// valid only until the next entry is added.
RecordingCanvas::Call& RecordingCanvas::add(Op op)
{
    step();
    calls.push_back(Call{op, {}, m_pen, m_dashes, m_brush, m_antialias, 0, 0, 0, {}});
    return calls.back();
}

// Stores each line as two consecutive points, p1 then p2, so line i sits at points 2i and 2i+1.
void RecordingCanvas::drawLines(const QLineF* lines, int count)
{
    Call& c = add(Op::Lines);
    for (int i = 0; i < count; ++i) {
        c.points.push_back(lines[i].p1());
        c.points.push_back(lines[i].p2());
    }
}

void RecordingCanvas::drawPolyline(const QPointF* points, int count)
{
    add(Op::Polyline).points.assign(points, points + count);
}

void RecordingCanvas::strokePolygon(const QPointF* points, int count)
{
    add(Op::StrokePolygon).points.assign(points, points + count);
}

// Boxes are recorded as their top-left and bottom-right corners. Arc, pie and chord entries add
// the start and end points after these two corners.
void RecordingCanvas::strokeEllipse(const QRectF& box)
{
    add(Op::StrokeEllipse).points = {box.topLeft(), box.bottomRight()};
}

void RecordingCanvas::strokeRect(const QRectF& box)
{
    add(Op::StrokeRect).points = {box.topLeft(), box.bottomRight()};
}

void RecordingCanvas::fillPolygon(const QPointF* points, int count)
{
    add(Op::FillPolygon).points.assign(points, points + count);
}

void RecordingCanvas::fillEllipse(const QRectF& box)
{
    add(Op::FillEllipse).points = {box.topLeft(), box.bottomRight()};
}

void RecordingCanvas::fillRect(const QRectF& box)
{
    add(Op::FillRect).points = {box.topLeft(), box.bottomRight()};
}

void RecordingCanvas::drawRoundedRect(const QRectF& box, double cornerWidth, double cornerHeight)
{
    Call& c = add(Op::RoundedRect);
    c.points = {box.topLeft(), box.bottomRight()};
    c.cornerWidth = cornerWidth;
    c.cornerHeight = cornerHeight;
}

void RecordingCanvas::drawArc(const QRectF& box, const QPointF& start, const QPointF& end)
{
    add(Op::Arc).points = {box.topLeft(), box.bottomRight(), start, end};
}

void RecordingCanvas::drawPie(const QRectF& box, const QPointF& start, const QPointF& end)
{
    add(Op::Pie).points = {box.topLeft(), box.bottomRight(), start, end};
}

void RecordingCanvas::drawChord(const QRectF& box, const QPointF& start, const QPointF& end)
{
    add(Op::Chord).points = {box.topLeft(), box.bottomRight(), start, end};
}

void RecordingCanvas::setPixel(const QPointF& at, TColor color)
{
    Call& c = add(Op::Pixel);
    c.points = {at};
    c.pixelColor = color;
}

void RecordingCanvas::drawText(const TextSpec& text)
{
    add(Op::Text).text = text;
}

// Returns pointers into `calls`, which become invalid once more calls are recorded.
std::vector<const RecordingCanvas::Call*> RecordingCanvas::of(Op op) const
{
    std::vector<const Call*> out;
    for (const Call& c : calls)
        if (c.op == op)
            out.push_back(&c);
    return out;
}

// Paints e once through Paint(e, 0, 0, 1.0) and once through DrawPage({e}). Returns how many of
// the two (0 to 2) recorded segment a–b in either direction. A segment counts as a pair in a Lines
// call, two consecutive Polyline or StrokePolygon points, or a polygon's closing edge.
int PaintersStroking(const GElement& e, const ElementPaintSettings& settings, QPointF a, QPointF b)
{
    int painters = 0;
    for (const bool page : {false, true}) {
        RecordingCanvas canvas;
        {
            // Scoped so that the painter finishes and is destroyed before its calls are inspected.
            ElementPainter painter(canvas, settings);
            if (page)
                painter.DrawPage({e});
            else
                painter.Paint(e, 0, 0, 1.0);
            painter.End();
        }
        bool found = false;
        auto segment = [&](const QPointF& p, const QPointF& q) {
            // Matches points with exact floating-point equality, so a and b must equal the painted
            // coordinates exactly.
            found = found || (p == a && q == b) || (p == b && q == a);
        };
        for (const RecordingCanvas::Call& c : canvas.calls) {
            const std::vector<QPointF>& p = c.points;
            if (c.op == RecordingCanvas::Op::Lines)
                for (std::size_t i = 0; i + 1 < p.size(); i += 2)
                    segment(p[i], p[i + 1]);
            if (c.op == RecordingCanvas::Op::Polyline || c.op == RecordingCanvas::Op::StrokePolygon)
                for (std::size_t i = 0; i + 1 < p.size(); ++i)
                    segment(p[i], p[i + 1]);
            // A stroked polygon with more than two points also draws an edge from its last point
            // back to its first.
            if (c.op == RecordingCanvas::Op::StrokePolygon && p.size() > 2)
                segment(p.back(), p.front());
        }
        painters += found;
    }
    return painters;
}
