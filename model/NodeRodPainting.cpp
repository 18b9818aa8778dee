/*
 * Draws node marks and rod lines through the PaintCanvas interface; the QPainter overloads wrap a
 * painter in a QPainterCanvas for one call. Every mark goes through the local circle helper, which
 * outlines and fills a fixed-size circle at the node's mapped position. A rod draws its line and
 * optional number label inside one save/restore pair, then its two nodes, so the marks lie over
 * the line's ends. PaintSettingsOf copies the document's colours and widths into the settings the
 * drawing calls read.
 */
#include "model/NodeRodPainting.h"

#include "drawing/Numbers.h"
#include "model/Document.h"

#include <QPainter>

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Grey = 0x808080;
constexpr TColor Silver = 0xC0C0C0;

// r is in canvas units and is not multiplied by zoom, so the mark keeps its size; save and restore
// keep this pen, brush and antialiasing from reaching the caller.
void circle(PaintCanvas& canvas, const TWezel& node, int xOffset, int yOffset, double zoom, int r, TColor fill)
{
    // The centre saturates at the ends of the integer range; the box is
    // worked out in reals, so that a node there never wraps to the other end.
    const QPoint c = CanvasMapping{xOffset, yOffset, zoom}.map(node.X, node.Y);
    const QRectF box(double(c.x()) - r, double(c.y()) - r, 2.0 * r, 2.0 * r);
    canvas.save();
    canvas.setAntialiasing(true);
    PenSpec pen;
    pen.color = Black;
    pen.width = NodeMarkOutlineWidth;
    canvas.setPen(pen);
    canvas.strokeEllipse(box);
    // The fill comes after the outline and covers its inner half.
    canvas.setBrush(BrushSpec{BrushKind::Solid, fill, 255, 0, White});
    canvas.fillEllipse(box);
    canvas.restore();
}

} // namespace

ElementPaintSettings PaintSettingsOf(const Document& doc)
{
    ElementPaintSettings s;
    s.SheetUnitsPerPixel = doc.SheetUnitsPerPixel;
    s.MarkColor = doc.Paint.MarkColor;
    s.MarkPenWidth = doc.Paint.MarkPenWidth;
    // Slots 0, 1 and 2 take the design, correction and as-built colours, in the order of the
    // TRodLayer values; the painters pass this array with an element's LayerClass to LayerColorOf.
    s.LayerColors[0] = doc.Paint.DesignColor;
    s.LayerColors[1] = doc.Paint.CorrectionColor;
    s.LayerColors[2] = doc.Paint.AsBuiltColor;
    s.DetailReduction = doc.Settings.DetailReduction;
    s.SecondPainterColor = doc.Paint.SecondPainterColor;
    s.SecondPainterBrushStyle = doc.Paint.SecondPainterBrushStyle;
    return s;
}

int RodLabelOffset(int number)
{
    // Shifts the label left by about half its width: one digit, or any negative number, gives 4,
    // two digits 12, three or more 18; e.g. 42 gives 12.
    if (number < 10)
        return 4;
    return number < 100 ? 12 : 18;
}

void NarysujWod(PaintCanvas& canvas, const TWezel& node, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom)
{
    // A layer class outside 0 .. 2 gets the fixed fallback colour.
    if (node.Shown)
        circle(canvas, node, xOffset, yOffset, zoom, NodeMarkLargeRadius, Grey);
    else
        circle(canvas, node, xOffset, yOffset, zoom, NodeMarkRadius, LayerColorOf(s.LayerColors, node.LayerClass));
}

void NarysujNajechane(PaintCanvas& canvas, const TWezel& node, const ElementPaintSettings&, int xOffset,
                      int yOffset, double zoom)
{
    // Nothing is drawn for a node that is not hovered, so this may be called for every node.
    if (node.Hovered)
        circle(canvas, node, xOffset, yOffset, zoom, NodeMarkLargeRadius, Silver);
}

void NarysujWod(PaintCanvas& canvas, const TOdcinek& rod, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom)
{
    const CanvasMapping m{xOffset, yOffset, zoom};
    const QPoint a = m.map(rod.StartNode.X, rod.StartNode.Y);
    const QPoint b = m.map(rod.EndNode.X, rod.EndNode.Y);

    // Hovered wins over selected, selected over the layer colour.
    int width = rod.PenWidth;
    TColor color = LayerColorOf(s.LayerColors, rod.LayerClass);
    // Both highlights triple the rod's own width, so a rod of width 2 is drawn 6 wide.
    if (rod.Hovered) {
        width = 3 * rod.PenWidth;
        color = Silver;
    } else if (rod.Selected) {
        width = 3 * rod.PenWidth;
        color = Grey;
    }

    canvas.save();
    canvas.setAntialiasing(true);
    PenSpec pen;
    pen.color = color;
    pen.alpha = RodLineAlpha;
    pen.width = width;
    canvas.setPen(pen);
    canvas.drawLine(QPointF(a), QPointF(b));

    // Only label mode 2 draws the number; a rod numbered 0 gets an empty label. The text takes the
    // line's colour, grey or silver when highlighted, on an opaque white box.
    if (rod.LabelMode == 2) {
        TextSpec t;
        t.text = rod.Number == 0 ? QString() : QString::number(rod.Number);
        t.fontName = QStringLiteral("Arial Narrow");
        t.height = 40;
        t.weight = 400;
        t.color = color;
        t.opaque = true;
        t.backColor = White;
        const int o = RodLabelOffset(rod.Number);
        // The label's corner is the mapped midpoint moved left by RodLabelOffset and 20 down,
        // worked in doubles so far-apart ends cannot overflow; ends (0,0) and (100,40) with number
        // 42 give (38, 40).
        t.topLeft = QPointF(nearest((double(b.x()) - a.x()) * 0.5 + a.x() - o),
                            nearest((double(b.y()) - a.y()) * 0.5 + a.y() + 20));
        canvas.drawText(t);
    }
    canvas.restore();

    NarysujWod(canvas, rod.StartNode, s, xOffset, yOffset, zoom);
    NarysujWod(canvas, rod.EndNode, s, xOffset, yOffset, zoom);
}

void NarysujWod(QPainter& painter, const TWezel& node, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom)
{
    // The canvas adapter lives for this one call and End is called once the drawing is done.
    QPainterCanvas canvas(painter);
    NarysujWod(canvas, node, s, xOffset, yOffset, zoom);
    canvas.End();
}

void NarysujNajechane(QPainter& painter, const TWezel& node, const ElementPaintSettings& s, int xOffset,
                      int yOffset, double zoom)
{
    QPainterCanvas canvas(painter);
    NarysujNajechane(canvas, node, s, xOffset, yOffset, zoom);
    canvas.End();
}

void NarysujWod(QPainter& painter, const TOdcinek& rod, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom)
{
    QPainterCanvas canvas(painter);
    NarysujWod(canvas, rod, s, xOffset, yOffset, zoom);
    canvas.End();
}
