#pragma once
// The picture of the section view: its layers from back to front through the
// painters the main window installed (SectionLayers.h).

class Document;
class QPainter;
class ViewPort;
struct ViewPainters;

// Installs the element, node and rod painters of the section view.
void InstallSectionPainters(ViewPainters& painters);

// The section's layers with the painter under the view mapping, in two parts:
// the background drawing (the picture the view keeps while only the tools'
// layers change), and every layer over it, where the rod tool's redraw
// (aroundRod) leaves the as-built rods out.
void PaintSectionDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& port, Document& d);
void PaintSectionOverDrawing(const ViewPainters& paint, QPainter& p, const ViewPort& port, Document& d,
                             bool aroundRod);
