/*
 * Fills the section view's shared painter table with lambdas that forward to the drawing routines.
 * Every lambda passes the view port's scroll offsets and, except the move arrows, its zoom; the
 * content painters also pass the document's paint settings. The form argument is not used.
 */
#include "app/SectionPainting.h"

#include "app/SectionLayers.h"
#include "app/TFORMA.h"
#include "drawing/ElementPainter.h"
#include "model/Document.h"
#include "model/NodeRodPainting.h"

#include <QPainter>

void InstallSectionPainters(TFORMA&)
{
    // The table comes from SectionPainters(); assigning each slot replaces any painter installed
    // earlier.
    ViewPainters& vp = SectionPainters();
    vp.drawing = [](QPainter& p, const ViewPort& m, Document& d, GGrafika& g) {
        NarysujWidoczne(p, g, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.size().sheetWidth,
                        m.size().sheetHeight, m.zoom());
    };
    vp.selectionFrame = [](QPainter& p, const ViewPort& m, Document& d) {
        // The selection corners are stored as document points and are converted to QPoint for the
        // frame.
        DrawSelectionFrame(p, QPoint(d.SelectionStart.x, d.SelectionStart.y),
                           QPoint(d.SelectionEnd.x, d.SelectionEnd.y), m.scrollX(), m.scrollY(),
                           m.zoom());
    };
    vp.element = [](QPainter& p, const ViewPort& m, Document& d, GElement& e) {
        PaintElement(p, e, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.rod = [](QPainter& p, const ViewPort& m, Document& d, TOdcinek& r) {
        NarysujWod(p, r, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.node = [](QPainter& p, const ViewPort& m, Document& d, TWezel& n) {
        NarysujWod(p, n, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.hoveredNode = [](QPainter& p, const ViewPort& m, Document& d, TWezel& n) {
        NarysujNajechane(p, n, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    // The move arrows depend only on the scroll offsets, not on the zoom or the document.
    vp.moveArrows = [](QPainter& p, const ViewPort& m, Document&) {
        DrawMoveArrows(p, m.scrollX(), m.scrollY());
    };
}
