#pragma once
// Crop of the background (section, mode 18): a dragged rectangle, with edge
// scrolling, becomes the sheet (model/ViewExtents.h).

#include "app/tools/ToolContext.h"

class CropTool : public ViewTool {
public:
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
};
