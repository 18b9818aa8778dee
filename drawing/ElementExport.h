#pragma once
// Export of the selected elements of one drawing, as an element-block file
// (qgf) or as DXF through the template. Everything the file says comes from
// that one drawing: the selection, the arcs, the extents and the handle seed.

#include "drawing/GGrafika.h"

#include <QString>

// The export buffer: copies of the selected elements (state 4) of `source`,
// in order, its arcs recomputed first. The exported elements are left in state
// 0 in `source`, whatever the export does next. Empty when nothing is selected.
GGrafika TakeSelectionForExport(GGrafika& source);

// The buffer as DXF through programDir's template: DxfHandleCounter becomes
// 2000 and ends at the last handle written; $EXTMAX is the largest point of
// `source` (and $EXTMIN its smallest, when below 0), $HANDSEED 2001 + its
// element count, so it passes every handle.
bool ExportSelectionDxf(const QString& fileName, const QString& programDir, const GGrafika& selection,
                        const GGrafika& source, QString* error = nullptr);
