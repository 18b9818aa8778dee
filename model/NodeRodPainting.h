#pragma once
// Painting of bore nodes and drill rods: a rod as a slightly transparent line
// in its layer colour with its number at the middle, each node as a filled
// circle. Positions map as the element painter's (offset + nearest(zoom * p));
// radii, widths and the label font are canvas units.

#include "drawing/ElementPainter.h"
#include "drawing/PaintCanvas.h"
#include "model/NodesRods.h"

class Document;
class QPainter;

// Alpha of a rod's line.
inline constexpr int RodLineAlpha = 140;
// Node marks, canvas units: the normal and the marked or hovered radius, and
// the outline's width. They keep this size at any zoom.
inline constexpr int NodeMarkRadius = 10;
inline constexpr int NodeMarkLargeRadius = 12;
inline constexpr int NodeMarkOutlineWidth = 2;
// How far a node mark reaches beyond its node, outline included.
inline constexpr int NodeMarkReach = NodeMarkLargeRadius + NodeMarkOutlineWidth / 2;

// The painting settings the document holds (layer colours, marks, detail).
ElementPaintSettings PaintSettingsOf(const Document& doc);

// A node in its normal (radius 10, layer colour) or
// marked look (radius 12, grey).
void NarysujWod(PaintCanvas& canvas, const TWezel& node, const ElementPaintSettings& s, int xOffset,
                int yOffset, double zoom);
// A hovered node: radius 12, silver, only while the node is hovered.
void NarysujNajechane(PaintCanvas& canvas, const TWezel& node, const ElementPaintSettings& s, int xOffset,
                      int yOffset, double zoom);
// A rod: its line, its number label, then its two nodes.
void NarysujWod(PaintCanvas& canvas, const TOdcinek& rod, const ElementPaintSettings& s, int xOffset,
                int yOffset, double zoom);

// The same on a QPainter under the view's transform; the painter's state is
// left as it was.
void NarysujWod(QPainter& painter, const TWezel& node, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom);
void NarysujNajechane(QPainter& painter, const TWezel& node, const ElementPaintSettings& s, int xOffset,
                      int yOffset, double zoom);
void NarysujWod(QPainter& painter, const TOdcinek& rod, const ElementPaintSettings& s, int xOffset, int yOffset,
                double zoom);

// Left offset of a rod number's label by its digit count.
int RodLabelOffset(int number);
