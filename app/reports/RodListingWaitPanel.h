#pragma once
// The wait panel of the rod listing commands ("Panel_Zestawienie").

#include "app/panels/WaitPanel.h"

// Shown centred in the parent, in front, and painted before ShowCentred
// returns, so that it shows while the work that follows keeps the thread busy.
class RodListingWaitPanel : public WaitPanel {
public:
    // A hidden 284 x 68 panel on `parent` holding the label "Label_Zestawienie".
    explicit RodListingWaitPanel(QWidget* parent);
};
