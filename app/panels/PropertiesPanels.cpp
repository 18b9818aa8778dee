#include "app/panels/PropertiesPanels.h"

#include "app/ColorBox.h"

ObjectPropertiesPanel::ObjectPropertiesPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelWlascOb"), QStringLiteral("PanelWlasOb_Pasek"),
                    QString::fromUtf8("Właściwości obiektów"), parent)
{
    m_lineColour = new ColorBox(QStringLiteral("EDYTGRAF_CB_KolL"), body());
}

TextEditorPanel::TextEditorPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelWlascTekst"), QStringLiteral("GRAF_pnlTytul"),
                    QStringLiteral("Edytor tekstu"), parent)
{
    m_textColour = new ColorBox(QStringLiteral("GRAF_clbKolorLinii"), body());
}
