/*
 * Fills a ViewPainters table with the section view's painters and runs the section picture's
 * layers through that table in two passes. InstallSectionPainters binds the shared painting steps,
 * plus lambdas that reduce the Document to its paint settings and pass the view's scroll offsets
 * and zoom to the node and rod drawing calls. PaintSectionDrawing paints the background drawing
 * and returns which elements it painted; PaintSectionOverDrawing paints every layer over it. Each
 * step checks that its painter is set, so a partly filled table still paints the rest.
 */
#include "app/views/SectionPainting.h"

#include "app/views/SectionLayers.h"
#include "app/views/ViewPainting.h"
#include "drawing/ElementPainter.h"
#include "model/Document.h"
#include "model/NodeRodPainting.h"

#include <QPainter>

void InstallSectionPainters(ViewPainters& vp)
{
    vp.drawing = PaintVisibleElements;
    vp.selectionFrame = PaintSelectionFrame;
    vp.element = PaintOneElement;
    // Rods and nodes both go through NarysujWod, chosen by the argument's type; the hovered node
    // uses NarysujNajechane instead.
    vp.rod = [](QPainter& p, const ViewPort& m, Document& d, TOdcinek& r) {
        NarysujWod(p, r, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.node = [](QPainter& p, const ViewPort& m, Document& d, TWezel& n) {
        NarysujWod(p, n, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.hoveredNode = [](QPainter& p, const ViewPort& m, Document& d, TWezel& n) {
        NarysujNajechane(p, n, PaintSettingsOf(d), m.scrollX(), m.scrollY(), m.zoom());
    };
    vp.moveArrows = [](QPainter& p, const ViewPort& m, Document&) {
        // Only the scroll point is passed, not the zoom.
        DrawMoveArrows(p, m.scrollX(), m.scrollY());
    };
}

PaintedElements PaintSectionDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& map, Document& d,
                                    KeptPictureRules& kept)
{
    // A painter not installed paints nothing. The background only when a
    // drawing exists and is shown; the rod tool's redraw too, so a hidden
    // background stays hidden while rods are drawn.
    if (d.Project.Background.HasVector && d.Project.Background.VectorShown && paint.drawing)
        return paint.drawing(p, map, d, d.Project.Background.Vector, &kept);
    return {};
}

void PaintSectionOverDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& map, Document& d,
                             bool aroundRod)
{
    // No kept-picture rules are passed, so the rod joint marks are painted in full over the
    // background on every call.
    if (paint.drawing)
        paint.drawing(p, map, d, d.Session.RodJointMarks, nullptr);
    if (d.Scratch.SelectionVisible && paint.selectionFrame)
        paint.selectionFrame(p, map, d);
    if (d.Scratch.EditElement.InProgress && paint.element)
        paint.element(p, map, d, d.Scratch.EditElement);
    if (paint.rod) {
        // Layer codes index LayerHidden; a hidden layer skips all its rods, and null entries in a
        // layer's list are skipped. Layers go 0, 1, then 2, so a later layer paints over an
        // earlier one.
        auto layer = [&](int code) {
            if (d.Settings.LayerHidden[std::size_t(code)])
                return;
            for (auto& rod : d.Rods(code))
                if (rod)
                    paint.rod(p, map, d, *rod);
        };
        layer(0);
        layer(1);
        // The rod tool hides the as-built rods while it draws.
        if (!aroundRod)
            layer(2);
        // The rod in progress is painted after all layers and ignores LayerHidden.
        if (d.Scratch.CurrentRod.Active)
            paint.rod(p, map, d, d.Scratch.CurrentRod);
    }
    if (d.Scratch.CurrentNode.Shown && paint.node)
        paint.node(p, map, d, d.Scratch.CurrentNode);
    if (d.Scratch.CurrentNode.Hovered && paint.hoveredNode)
        paint.hoveredNode(p, map, d, d.Scratch.CurrentNode);
    if (paint.moveArrows)
        paint.moveArrows(p, map, d);
}
