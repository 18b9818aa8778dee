#pragma once
// "Właściwości obiektów" (PanelWlascOb) and "Edytor tekstu" (PanelWlascTekst)
// of the drawing toolbar; for now their colour lists.

#include "app/panels/FloatingPanel.h"

class ColorBox;

class ObjectPropertiesPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ObjectPropertiesPanel(QWidget* parent);
    // EDYTGRAF_CB_KolL: the line colour.
    ColorBox* LineColour() const { return m_lineColour; }

private:
    ColorBox* m_lineColour;
};

class TextEditorPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit TextEditorPanel(QWidget* parent);
    // GRAF_clbKolorLinii: the text colour.
    ColorBox* TextColour() const { return m_textColour; }

private:
    ColorBox* m_textColour;
};
