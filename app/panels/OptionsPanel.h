#pragma once
// "Opcje" (PanelOpcje): the background unit, the rod length and bend radius,
// the layer colours with their colour box, and the two detail levels.

#include "app/panels/FloatingPanel.h"

#include "drawing/Colors.h"

class ColorBox;
class Document;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class OptionsPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit OptionsPanel(QWidget* parent);

    // OPCJE_clbKolor and Opcje_Jedn ("1 mm", "1 cm", "1 m").
    ColorBox* Colour() const { return m_colour; }
    QComboBox* Unit() const { return m_unit; }
    // Selects a unit item without running the list's change handler.
    void ShowUnitItem(int item);
    // The values of a project: the layer colours, the unit of the background
    // when it is one of the list's, the rod length (Opcje_DlugZerdzi).
    void ShowProject(const Document& d);
    // The colour fields OPCJE_pnlRurociag, OPCJE_pnlRuraOslon, OPCJE_pnlTeren.
    void ShowLayerColours(const Document& d);
    void SetLayerColour(int layer, TColor colour);
    TColor LayerColour(int layer) const;

    // Opcje_DlugZerdzi, Opcje_PromZerdzi, the unit item (-1 for none).
    QString RodLengthText() const;
    QString BendRadiusText() const;
    int UnitItem() const;
    // The layer whose colour the colour box sets: the first checked of
    // Realizacja, Projekt, Korekta; -1 when none is.
    int ColourLayer() const;

    // OpcjeTB_wydaj (normal) and OpcjeTB_wydajP (snapping).
    QSlider* DetailSlider(bool snapLevel) const { return snapLevel ? m_detailSnap : m_detailNormal; }
    QPushButton* ChangeButton() const { return m_change; }       // Opcje_Zmien
    QPushButton* CloseButton() const { return m_closeButton; }   // Opcje_Zamknij

private:
    ColorBox* m_colour;
    QComboBox* m_unit;
    QRadioButton* m_layerChoice[3];
    QFrame* m_layerColours[3];
    TColor m_colours[3];
    QLineEdit* m_rodLength;
    QLineEdit* m_bendRadius;
    QSlider* m_detailNormal;
    QSlider* m_detailSnap;
    QPushButton* m_change;
    QPushButton* m_closeButton;
};
