#pragma once
// Dynamic zoom (mode 17): dragging right or up zooms in, left or down zooms
// out, about the view centre. The moves show the picture scaled; the release
// paints the view at the zoom reached.

#include "app/tools/ToolContext.h"

class DynamicZoomTool : public ViewTool {
public:
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
};

// The tool's cursor ("LUPA").
constexpr int DynamicZoomCursor = 17;
