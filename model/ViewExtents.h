#pragma once
// Extents of the section sheet and of the profile drawing, and the crop of the
// section sheet to the dragged rectangle.

#include "model/Document.h"

// Section.Width/Height (and the pixel values) from the background drawing, the
// Projekt rods and the rod-joint marks; they grow from 0 only.
void ComputeSectionExtents(Document& doc);
// Profile.Width/Height (and the pixel values): the largest x and y of the
// profile drawing's points, from 0.
void ComputeProfileExtents(Document& doc);
// Makes the section sheet the rectangle SelectionBounds (already ordered) and,
// with a background drawing, crops it and the rod-joint marks to it. A
// rectangle without width or height changes nothing.
void CropSectionToSelection(Document& doc);
