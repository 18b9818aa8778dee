#pragma once
// "Opcje" (PanelOpcje): the colour list, the background unit, the layer colour
// fields and the rod length of the options.

#include "app/panels/FloatingPanel.h"

#include "drawing/Colors.h"

class ColorBox;
class Document;
class QComboBox;
class QFrame;
class QLineEdit;

class OptionsPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit OptionsPanel(QWidget* parent);

    // OPCJE_clbKolor and Opcje_Jedn ("1 mm", "1 cm", "1 m").
    ColorBox* Colour() const { return m_colour; }
    QComboBox* Unit() const { return m_unit; }
    // Selects a unit item without running the list's change handler.
    void ShowUnitItem(int item);
    // The values of a project: the layer colours (OPCJE_pnlRurociag,
    // OPCJE_pnlRuraOslon, OPCJE_pnlTeren), the unit of the background when it
    // is one of the list's, the rod length (Opcje_DlugZerdzi).
    void ShowProject(const Document& d);

private:
    ColorBox* m_colour;
    QComboBox* m_unit;
    QFrame* m_layerColours[3];
    QLineEdit* m_rodLength;
};
