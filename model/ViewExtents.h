#pragma once
// Extents of the section sheet and of the profile drawing, and the crop of the
// section sheet to the dragged rectangle.

#include "model/Document.h"

// The extents of the section (the background drawing, the Projekt rods and
// the rod-joint marks) and of the profile (the points of its drawing): the
// largest x and y from 0 in Width/Height, the smallest in MinX/MinY when
// something lies left of or below the sheet origin (0 otherwise), and the
// whole span in pixels at zoom 1 in WidthPx/HeightPx.
void ComputeSectionExtents(Document& doc);
// The same, measuring a long background on the crew's threads.
void ComputeSectionExtents(Document& doc, WorkCrew* crew);
void ComputeProfileExtents(Document& doc);
// Sets a view's extents from the largest and smallest x and y (a smallest
// value above 0 counts as 0).
void SetViewExtents(ViewState& view, double maxX, double maxY, double minX, double minY, double sheetUnitsPerPixel);
// Makes the section sheet the rectangle SelectionBounds (already ordered) and,
// with a background drawing, crops it and the rod-joint marks to it. A
// rectangle without width or height changes nothing. The project is marked
// only when the background drawing changed.
void CropSectionToSelection(Document& doc);
