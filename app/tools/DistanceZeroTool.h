#pragma once
// The zero of the distance axis (mode 69): the x of a hovered rod node (the
// section only), of the snap point or of the press; a one-pick tool that
// returns to the tool before it (model/ReferenceTools.h,
// model/ProfileAnnotation.h).

#include "app/tools/ToolContext.h"

class DistanceZeroTool : public ViewTool {
public:
    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    // The rod node marked under the cursor goes with the tool.
    bool dropWork(ToolContext& c, bool inUse) override;
};
