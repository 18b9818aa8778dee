#pragma once
// "Przesuwanie żerdzi" (PanelPrzesuw): the rods of the working layer moved
// along their trajectory by a step, or the whole layer up, down, left or
// right, and the undo of those moves.

#include "app/panels/FloatingPanel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class RodMoverPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit RodMoverPanel(QWidget* parent);

    // Along the trajectory: the step item of PrzesuwCBOile and "w prawo"
    // (PrzesuwRGPrzesuwaj item 1).
    int StepItem() const;
    bool TravelRight() const;
    // The whole layer: LE_PrzesuwGD with "w dół" (item 1), LE_PrzesuwLP with "w lewo" (item 0).
    QString VerticalText() const;
    bool Down() const;
    QString HorizontalText() const;
    bool Left() const;

    RadioGroup* TravelGroup() const { return m_travel; }
    QComboBox* StepList() const { return m_step; }
    QPushButton* MoveButton() const { return m_move; }                // PrzesuwButPrzesun
    QPushButton* VerticalButton() const { return m_moveVertical; }    // PrzesuwButPrzesunGD
    QPushButton* HorizontalButton() const { return m_moveHorizontal; }// PrzesuwButPrzesunLP
    QPushButton* UndoButton() const { return m_undo; }                // Przesuw_ButCofnij
    QPushButton* CloseButton() const { return m_closeButton; }        // Przesuw_ButZamknij

private:
    RadioGroup* m_travel;
    QComboBox* m_step;
    QPushButton* m_move;
    RadioGroup* m_vertical;
    QLineEdit* m_verticalMetres;
    QPushButton* m_moveVertical;
    RadioGroup* m_horizontal;
    QLineEdit* m_horizontalMetres;
    QPushButton* m_moveHorizontal;
    QPushButton* m_undo;
    QPushButton* m_closeButton;
};
