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
