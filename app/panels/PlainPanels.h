#pragma once
// The panels of the main window that have no controls yet: the floating ones
// (title bar and close button) and the plain raised frames that their own
// commands will fill. All start hidden.

#include <QFrame>

#include <vector>

class FloatingPanel;

// The floating panels without controls: PanelUsunElem.
std::vector<FloatingPanel*> BuildEmptyFloatingPanels(QWidget* client);
// The plain frames, the memo and the list of the later commands. Returns the
// frame of the selected manholes (EdycStudni), which the window fills.
QFrame* BuildPlainPanels(QWidget* client);
// A hidden frame of that name, raised or flat.
QFrame* BuildFrame(const QString& name, bool raised, QWidget* client);
