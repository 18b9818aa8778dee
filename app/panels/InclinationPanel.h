#pragma once
// "Nachylenie" (PanelNach): the inclination the rod drawing tool may impose.

#include "app/panels/FloatingPanel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class InclinationPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit InclinationPanel(QWidget* parent);

    // "Narzucaj nachylenie" (ChB_NarzNach) and the inclination field (LE_NachNarz).
    bool ImposeSlope() const;
    QString ImposedSlopeText() const;
    // "Zamknij" (Profil_Zamknij1).
    QPushButton* CloseButton() const { return m_closeButton; }

private:
    QCheckBox* m_impose;
    QLineEdit* m_slope;
    QPushButton* m_closeButton;
};
