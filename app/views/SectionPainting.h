#pragma once
// The picture of the section view: its layers from back to front through the
// painters the main window installed (SectionLayers.h).

#include "drawing/PaintedElements.h"

class Document;
class QPainter;
class ViewPort;
struct KeptPictureRules;
struct ViewPainters;

// Installs the element, node and rod painters of the section view.
void InstallSectionPainters(ViewPainters& painters);

// The section's layers with the painter under the view mapping, in two parts:
// the background drawing (the picture the view keeps while only the tools'
// layers change; returns which elements it painted), and every layer over
// it, where the rod tool's redraw (aroundRod) leaves the as-built rods out.
PaintedElements PaintSectionDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& port, Document& d,
                                    KeptPictureRules& kept);
void PaintSectionOverDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& port, Document& d,
                             bool aroundRod);
