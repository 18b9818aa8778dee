#pragma once
// The picture of the section view: its layers from back to front through the
// installed painters (SectionLayers.h).

class Document;
class QPainter;
class ViewPort;

// Installs the element, node and rod painters of the section view.
void InstallSectionPainters();

// Paints the section's layers with the painter under the view mapping; the rod
// tool's redraw (aroundRod) leaves the as-built rods out.
void PaintSectionLayers(QPainter& p, const ViewPort& port, Document& d, bool aroundRod);
// The same in two parts: the background drawing (the picture the view keeps
// while only the tools' layers change), and every layer over it.
void PaintSectionDrawing(QPainter& p, const ViewPort& port, Document& d);
void PaintSectionOverDrawing(QPainter& p, const ViewPort& port, Document& d, bool aroundRod);
