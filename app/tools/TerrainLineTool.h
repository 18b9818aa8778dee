#pragma once
// The terrain line pick (section, mode 101): lines of the background are
// hovered, clicked or framed into the selection (model/TerrainTool.h).

#include "app/tools/ToolContext.h"

class TerrainLineTool : public ViewTool {
public:
    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
    // The lines picked and not taken by "Gotowe" go with the tool in use.
    bool dropWork(ToolContext& c, bool inUse) override;
};
