#pragma once
// The point-parameters tool (section, mode 26): hovering marks the node under
// the cursor, a press on a node shows its computed values (PanelPolacz); a
// press beside every node shows nothing. The steps are the model's
// (model/RodEditing.h).

#include "app/tools/ToolContext.h"

#include <functional>

class PointParametersTool : public ViewTool {
public:
    // A node was picked: it is the Document's ConnectionNode now.
    std::function<void()> OnPicked;
    // The press hit no node.
    std::function<void()> OnMissed;

    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    // The node marked under the cursor goes with the tool.
    bool dropWork(ToolContext& c, bool inUse) override;
};
