#pragma once
// "Żerdzie" (Panel_WprZ): a rod appended from the level of its start and
// end; the start and the direction are fixed after the first rod until the
// panel is opened again.

#include "app/panels/FloatingPanel.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class RadioGroup;
struct RodEntryInput;

class RodEntryPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit RodEntryPanel(QWidget* parent);

    // LE_PunktW_X, LE_PunktW_Y, LE_RzednKonca and RG_WprZ_Kierunek as typed.
    RodEntryInput Input() const;
    void SetStart(const QString& x, const QString& y);
    // GB_WprZPunktW and RG_WprZ_Kierunek open for a new chain, or fixed.
    void SetStartOpen(bool open);
    bool StartOpen() const;
    void ClearEnd();

    QPushButton* EnterButton() const { return m_enter; }        // Panel_WprZ_Wprowadz
    QPushButton* CloseButton() const { return m_closeButton; }  // PanelWprZ_BZamknij

private:
    QGroupBox* m_startGroup;
    QLineEdit* m_startX;
    QLineEdit* m_startY;
    RadioGroup* m_direction;
    QLineEdit* m_endY;
    QPushButton* m_enter;
    QPushButton* m_closeButton;
};
