/*
 * Adapts a ViewPort and a Document to the drawing library's painting calls: each function takes
 * the scroll offsets and zoom from the port, the sheet size where the call needs it, and the paint
 * settings from the document. The profile picture is built from these steps in two passes: the
 * drawing the view keeps first, then the drag rectangle, the edited element and the annotation
 * over it.
 */
#include "app/views/ViewPainting.h"

#include "drawing/ElementPainter.h"
#include "model/Document.h"
#include "model/NodeRodPainting.h"

#include <QPainter>

PaintedElements PaintVisibleElements(QPainter& p, const ViewPort& port, Document& d, const GGrafika& g,
                                     KeptPictureRules* kept)
{
    return NarysujWidoczne(p, g, PaintSettingsOf(d), port.scrollX(), port.scrollY(), port.size().sheetWidth,
                           port.size().sheetHeight, port.zoom(), kept);
}

void PaintListedElements(QPainter& p, const ViewPort& port, Document& d, const GGrafika& g,
                         std::span<const std::uint32_t> indices)
{
    // The element painter draws through the canvas that wraps the painter; End is called on the
    // element painter first, then on the canvas, the reverse of their creation.
    QPainterCanvas canvas(p);
    ElementPainter painter(canvas, PaintSettingsOf(d));
    painter.PaintListed(g, indices, port.scrollX(), port.scrollY(), port.size().sheetWidth, port.size().sheetHeight,
                        port.zoom());
    painter.End();
    canvas.End();
}

void PaintSelectionFrame(QPainter& p, const ViewPort& port, Document& d)
{
    DrawSelectionFrame(p, QPoint(d.Scratch.SelectionStart.x, d.Scratch.SelectionStart.y), QPoint(d.Scratch.SelectionEnd.x, d.Scratch.SelectionEnd.y),
                       port.scrollX(), port.scrollY(), port.zoom());
}

void PaintOneElement(QPainter& p, const ViewPort& port, Document& d, const GElement& e)
{
    PaintElement(p, e, PaintSettingsOf(d), port.scrollX(), port.scrollY(), port.zoom());
}

PaintedElements PaintProfileDrawing(QPainter& p, const ViewPort& port, Document& d, KeptPictureRules& kept)
{
    // An empty profile drawing returns an empty PaintedElements without calling the drawing
    // library.
    if (d.Project.ProfileDrawing.Elements.empty())
        return {};
    return PaintVisibleElements(p, port, d, d.Project.ProfileDrawing, &kept);
}

void PaintProfileOverDrawing(QPainter& p, const ViewPort& port, Document& d)
{
    if (d.Scratch.SelectionVisible)
        PaintSelectionFrame(p, port, d);
    if (d.Scratch.EditElement.InProgress)
        PaintOneElement(p, port, d, d.Scratch.EditElement);
    // The annotation is painted last, over the element being edited.
    if (d.Scratch.AnnotationElement.InProgress)
        PaintOneElement(p, port, d, d.Scratch.AnnotationElement);
}
