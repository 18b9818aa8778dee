#pragma once
// DXF hatches to filled polygons (inside the DXF library): each path strung
// from its boundary entities or taken from its own geometry, the paths of a
// hatch grouped with their islands, the areas of paths that cross worked
// out, all within the file's budget of memory and island work.

#include "drawing/GElement.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfConvertParts.h"
#include "dxf/DxfToElements.h"

#include <functional>
#include <vector>

// Appends the elements of the buffer's hatches, in their order, to `out`;
// `settle` is asked after each and stops the conversion when false. Islands
// are sought with `islandWork` (the file's), outlines of more points than
// one element holds simplified within `tolerance`. False when the budget
// had no room for what the hatches hold.
bool ConvertDxfHatches(DTempDxf& buf, dxfconvert::LayerLookups& look, std::vector<GElement>& out,
                       const std::function<bool()>& settle, double tolerance, std::size_t islandWork,
                       DxfBudget* budget, DxfConvertNotes& notes);
