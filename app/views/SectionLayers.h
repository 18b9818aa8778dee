#pragma once
// The painters of the view layers. The off-screen redraw calls them in its
// back-to-front order with the painter already under the view mapping
// (logical units, y upwards); a painter not installed paints nothing.

#include "drawing/ElementPainter.h"
#include "model/ViewPort.h"

#include <functional>

class Document;
class GElement;
class GGrafika;
class QPainter;
class TOdcinek;
class TWezel;

struct ViewPainters {
    // The visible elements of a drawing, under the
    // rules of a kept picture when given; returns which it painted.
    std::function<PaintedElements(QPainter&, const ViewPort&, Document&, const GGrafika&, KeptPictureRules*)> drawing;
    // DrawSelectionFrame: the drag rectangle.
    std::function<void(QPainter&, const ViewPort&, Document&)> selectionFrame;
    // One element (the element in progress).
    std::function<void(QPainter&, const ViewPort&, Document&, GElement&)> element;
    // One rod with its nodes and number.
    std::function<void(QPainter&, const ViewPort&, Document&, TOdcinek&)> rod;
    // A node, and a node under the cursor.
    std::function<void(QPainter&, const ViewPort&, Document&, TWezel&)> node;
    std::function<void(QPainter&, const ViewPort&, Document&, TWezel&)> hoveredNode;
    // DrawMoveArrows: the origin symbol at the logical point (scroll x, scroll y).
    std::function<void(QPainter&, const ViewPort&, Document&)> moveArrows;
};

