#pragma once
// The terrain line tool (mode 101): lines and polylines of the background are
// hovered, clicked or framed into the selection, and "Gotowe" copies the
// selected ones into TerrainDrawing, from which the nodes read their terrain
// elevations.

#include "model/Document.h"
#include "model/ViewInput.h"

#include <cstdint>
#include <vector>

// The mouse steps act only on a background drawing with elements.
bool TerrainPickPossible(const DocumentProject& project);

// Move, no button, at the rounded element position: the topmost line or
// polyline under the cursor is hovered (state 5) unless it is selected; the
// one hovered before is not. With the section view's input, only the lines
// its last pass painted near the cursor are looked at, and only its marked
// ones and the one hovered last lose their hover; a newly hovered one is
// added to its marks. Without, every line is.
void TerrainHover(Document& doc, int x, int y, ViewInput* input = nullptr);
// Press: hovered lines become selected, a click on a selected line deselects
// it; starts a rectangle at (x, y).
void TerrainPress(Document& doc, int x, int y);
// Drag with the left button: the rectangle ends at (x, y).
void TerrainDrag(Document& doc, int x, int y);
// Release: lines whose whole box lies in the dragged rectangle are selected.
void TerrainRelease(Document& doc);
// "Gotowe": copies the selected lines into TerrainDrawing, reads the terrain
// elevations and clears the background states. Returns the lines copied. The
// project is marked only when the terrain line or a level read from it changed.
int TerrainDone(Document& doc);
// "Resetuj rzędne terenu": forgets the terrain line.
void TerrainReset(Document& doc);
