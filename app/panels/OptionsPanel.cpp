#include "app/panels/OptionsPanel.h"

#include "app/ColorBox.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
#include "model/BackgroundUnit.h"
#include "model/Document.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>

OptionsPanel::OptionsPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelOpcje"), QStringLiteral("Opcje_Pasek"), QStringLiteral("Opcje"), parent)
{
    m_colour = new ColorBox(QStringLiteral("OPCJE_clbKolor"), body());
    m_unit = new QComboBox(body());
    m_unit->setObjectName(QStringLiteral("Opcje_Jedn"));
    m_unit->addItems({QStringLiteral("1 mm"), QStringLiteral("1 cm"), QStringLiteral("1 m")});
    m_unit->move(0, 30);
    const char* const colourNames[3] = {"OPCJE_pnlRurociag", "OPCJE_pnlRuraOslon", "OPCJE_pnlTeren"};
    for (int i = 0; i < 3; ++i) {
        m_layerColours[i] = new QFrame(body());
        m_layerColours[i]->setObjectName(QString::fromLatin1(colourNames[i]));
        m_layerColours[i]->setGeometry(0, 60 + 22 * i, 40, 18);
    }
    m_rodLength = new QLineEdit(body());
    m_rodLength->setObjectName(QStringLiteral("Opcje_DlugZerdzi"));
    m_rodLength->move(50, 60);
}

void OptionsPanel::ShowUnitItem(int item)
{
    const QSignalBlocker block(m_unit);
    m_unit->setCurrentIndex(item);
}

void OptionsPanel::ShowProject(const Document& d)
{
    const TColor colours[3] = {d.DesignColor, d.CorrectionColor, d.AsBuiltColor};
    for (int i = 0; i < 3; ++i) {
        QPalette pal = m_layerColours[i]->palette();
        pal.setColor(QPalette::Window, ColorToGdiPlusColor(colours[i]));
        m_layerColours[i]->setPalette(pal);
        m_layerColours[i]->setAutoFillBackground(true);
    }
    if (const int item = BackgroundUnitItemOf(d.BackgroundUnitFactor); item >= 0)
        ShowUnitItem(item);
    const QSignalBlocker block(m_rodLength);
    m_rodLength->setText(FormatFloat("0.00", d.RodLength));
}
