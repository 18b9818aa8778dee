/*
 * Builds the "Nachylenie" panel from a check box, a slope field with its numeric key filter, and a
 * "Zamknij" button, stacked in one column. The getters read the controls when they are called;
 * nothing is stored.
 */
#include "app/panels/InclinationPanel.h"

#include "app/NumericFieldFilter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

InclinationPanel::InclinationPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelNach"), QStringLiteral("Nach_Pasek"), QStringLiteral("Nachylenie"),
                    parent, QStringLiteral("Nach_Zamknij"))
{
    auto* lay = new QVBoxLayout(body());
    m_impose = new QCheckBox(QStringLiteral("Narzucaj nachylenie"), body());
    m_impose->setObjectName(QStringLiteral("ChB_NarzNach"));
    auto* label = new QLabel(QStringLiteral("Nachylenie [%]:"), body());
    label->setObjectName(QStringLiteral("LE_NachNarz_Etykieta"));
    m_slope = new QLineEdit(body());
    m_slope->setObjectName(QStringLiteral("LE_NachNarz"));
    InstallNumericKeyFilter(m_slope, true);
    label->setBuddy(m_slope);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("Profil_Zamknij1"));
    lay->addWidget(m_impose);
    lay->addWidget(label);
    lay->addWidget(m_slope);
    lay->addWidget(m_closeButton);
    resize(200, 150);
}

// The text is returned as typed; this code does not check that it is a number.
bool InclinationPanel::ImposeSlope() const { return m_impose->isChecked(); }
QString InclinationPanel::ImposedSlopeText() const { return m_slope->text(); }
