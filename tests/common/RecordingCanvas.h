#pragma once
// A canvas that paints nothing and keeps every call, for the painter tests.

#include "drawing/PaintCanvas.h"

#include <vector>

class GElement;
struct ElementPaintSettings;

// Keeps every call, with the pen and brush in force. Every call counts as a
// step, state calls too; the step numbered FailAt (from 1) throws
// std::bad_alloc instead, as a canvas out of memory does.
class RecordingCanvas : public PaintCanvas {
public:
    enum class Op {
        Lines, Polyline, StrokePolygon, StrokeEllipse, StrokeRect, FillPolygon, FillEllipse,
        FillRect, RoundedRect, Arc, Pie, Chord, Pixel, Text
    };
    struct Call {
        Op op;
        std::vector<QPointF> points;   // lines as pairs; rect and ellipse boxes as two corners
        PenSpec pen;                   // pen.dashes is null; the pattern is in `dashes`
        std::vector<float> dashes;
        BrushSpec brush;
        bool antialiased = false;
        double cornerWidth = 0, cornerHeight = 0;
        TColor pixelColor = 0;
        TextSpec text;
    };

    void save() override;
    void restore() override;
    void setAntialiasing(bool on) override
    {
        step();
        m_antialias = on;
    }
    void setPen(const PenSpec& pen) override;
    void setBrush(const BrushSpec& brush) override
    {
        step();
        m_brush = brush;
    }
    void drawLines(const QLineF* lines, int count) override;
    void drawPolyline(const QPointF* points, int count) override;
    void strokePolygon(const QPointF* points, int count) override;
    void strokeEllipse(const QRectF& box) override;
    void strokeRect(const QRectF& box) override;
    void fillPolygon(const QPointF* points, int count) override;
    void fillEllipse(const QRectF& box) override;
    void fillRect(const QRectF& box) override;
    void drawRoundedRect(const QRectF& box, double cornerWidth, double cornerHeight) override;
    void drawArc(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void drawPie(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void drawChord(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void setPixel(const QPointF& at, TColor color) override;
    void drawText(const TextSpec& text) override;

    std::vector<Call> calls;
    int FailAt = 0;
    int steps() const { return m_steps; }
    int saveDepth() const { return m_depth; }
    int maxSaveDepth() const { return m_maxDepth; }
    // Calls of one kind, in order.
    std::vector<const Call*> of(Op op) const;

private:
    void step();
    Call& add(Op op);
    PenSpec m_pen;
    std::vector<float> m_dashes;
    BrushSpec m_brush;
    bool m_antialias = false;
    int m_depth = 0;
    int m_maxDepth = 0;
    int m_steps = 0;
};

// How many of the two painters, the view's (zoom 1) and a page's, stroke the
// segment a-b of `e` (either way): as a line, or an edge of a polyline or of
// a stroked polygon.
int PaintersStroking(const GElement& e, const ElementPaintSettings& settings, QPointF a, QPointF b);
