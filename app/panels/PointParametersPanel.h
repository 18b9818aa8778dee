#pragma once
// "Parametry punktu" (PanelPolacz): the values of a picked joint; for now its
// "Zamknij" button.

#include "app/panels/FloatingPanel.h"

class QPushButton;

class PointParametersPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit PointParametersPanel(QWidget* parent);

    // "Zamknij" (PanelPolacz_Zamknij): ends the tool too.
    QPushButton* CloseButton() const { return m_closeButton; }

private:
    QPushButton* m_closeButton;
};
