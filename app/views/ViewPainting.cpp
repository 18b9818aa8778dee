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
    QPainterCanvas canvas(p);
    ElementPainter painter(canvas, PaintSettingsOf(d));
    painter.PaintListed(g, indices, port.scrollX(), port.scrollY(), port.size().sheetWidth, port.size().sheetHeight,
                        port.zoom());
}

void PaintSelectionFrame(QPainter& p, const ViewPort& port, Document& d)
{
    DrawSelectionFrame(p, QPoint(d.SelectionStart.x, d.SelectionStart.y), QPoint(d.SelectionEnd.x, d.SelectionEnd.y),
                       port.scrollX(), port.scrollY(), port.zoom());
}

void PaintOneElement(QPainter& p, const ViewPort& port, Document& d, const GElement& e)
{
    PaintElement(p, e, PaintSettingsOf(d), port.scrollX(), port.scrollY(), port.zoom());
}

PaintedElements PaintProfileDrawing(QPainter& p, const ViewPort& port, Document& d, KeptPictureRules& kept)
{
    if (d.ProfileDrawing.Elements.empty())
        return {};
    return PaintVisibleElements(p, port, d, d.ProfileDrawing, &kept);
}

void PaintProfileOverDrawing(QPainter& p, const ViewPort& port, Document& d)
{
    if (d.SelectionVisible)
        PaintSelectionFrame(p, port, d);
    if (d.EditElement.InProgress)
        PaintOneElement(p, port, d, d.EditElement);
    if (d.AnnotationElement.InProgress)
        PaintOneElement(p, port, d, d.AnnotationElement);
}
