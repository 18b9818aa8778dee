#pragma once
// "Wybrane żerdzie" (EdycOdcinkow): the number and the slope of the selected
// rods, which of the two "Zmień" applies, and the delete button.

#include "app/panels/FloatingPanel.h"

struct RodSelectionSummary;
class QCheckBox;
class QLineEdit;
class QPushButton;

class RodEditPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit RodEditPanel(QWidget* parent);

    // EdycOdc_Numer and EdycOdc_Nachyl with their boxes CB_Numer and CB_Nach.
    QString NumberText() const;
    QString SlopeText() const;
    bool ApplyNumber() const;
    bool ApplySlope() const;
    QLineEdit* NumberEdit() const { return m_number; }
    QLineEdit* SlopeEdit() const { return m_slope; }

    // Fills the edits from a selection of one rod or more; with differing
    // numbers the number cannot be applied and the slope box is checked.
    void ShowSelection(const RodSelectionSummary& summary);
    // Both edits empty.
    void Clear();

    QPushButton* ChangeButton() const { return m_change; }  // EdycOdc_Zmien
    QPushButton* DeleteButton() const { return m_delete; }  // EdycOdc_Usun
    QPushButton* CloseButton() const { return m_closeButton; }  // EdycOdc_Zamknij

private:
    QLineEdit* m_number;
    QLineEdit* m_slope;
    QCheckBox* m_applyNumber;
    QCheckBox* m_applySlope;
    QPushButton* m_change;
    QPushButton* m_delete;
    QPushButton* m_closeButton;
};
