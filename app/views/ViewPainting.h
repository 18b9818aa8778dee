#pragma once
// The painting steps both views share, under the view mapping: a drawing's
// visible elements, the drag rectangle and one element in progress, each at
// the view's offsets and zoom. The section's painters and the profile's
// picture are made of them.

#include "drawing/PaintedElements.h"
#include "model/ViewPort.h"

#include <cstdint>
#include <span>

class Document;
class GElement;
class GGrafika;
class QPainter;
struct KeptPictureRules;

PaintedElements PaintVisibleElements(QPainter& p, const ViewPort& port, Document& d, const GGrafika& g,
                                     KeptPictureRules* kept = nullptr);
// The listed elements of a drawing that meet the view, each in its state's
// look (the marks a view paints over its kept picture).
void PaintListedElements(QPainter& p, const ViewPort& port, Document& d, const GGrafika& g,
                         std::span<const std::uint32_t> indices);
void PaintSelectionFrame(QPainter& p, const ViewPort& port, Document& d);
void PaintOneElement(QPainter& p, const ViewPort& port, Document& d, const GElement& e);

// The picture of the profile view, back to front: the profile drawing (the
// picture the view keeps), then the drag rectangle, the element being drawn
// and the floating level annotation. No rods, nodes or background: the pipe
// is lines of the profile drawing.
PaintedElements PaintProfileDrawing(QPainter& p, const ViewPort& port, Document& d, KeptPictureRules& kept);
void PaintProfileOverDrawing(QPainter& p, const ViewPort& port, Document& d);
