#pragma once
// "Rzędne terenu" (PanelRzT): the help of the terrain line pick and its
// "Gotowe" button.

#include "app/panels/FloatingPanel.h"

class QPushButton;

class TerrainPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit TerrainPanel(QWidget* parent);

    // "Gotowe" (RzT_Gotowe).
    QPushButton* DoneButton() const { return m_done; }

private:
    QPushButton* m_done;
};
