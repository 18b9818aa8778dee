/*
 * Collects the start point, the direction and the end level of a rod as raw text, plus one flag
 * for the direction. The start group and the direction group can be locked together, and the end
 * field can be cleared on its own between entries. The buttons are exposed for the owner to
 * connect.
 */
#include "app/panels/RodEntryPanel.h"

#include "app/NumericFieldFilter.h"
#include "app/panels/LabelledEdit.h"
#include "app/panels/RadioGroup.h"
#include "model/RodEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RodEntryPanel::RodEntryPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("Panel_WprZ"), QStringLiteral("WprZ_Pasek"), QString::fromUtf8("Żerdzie"),
                    parent, QStringLiteral("WprZ_PasekZamknij"))
{
    auto* lay = new QVBoxLayout(body());
    m_startGroup = new QGroupBox(QString::fromUtf8("Początek"), body());
    m_startGroup->setObjectName(QStringLiteral("GB_WprZPunktW"));
    auto* startGrid = new QGridLayout(m_startGroup);
    m_startX = AddLabelledEdit(startGrid, 0, QStringLiteral("LE_PunktW_X"), QStringLiteral("X [m]:"));
    m_startY = AddLabelledEdit(startGrid, 1, QStringLiteral("LE_PunktW_Y"), QStringLiteral("Y [m]:"));
    lay->addWidget(m_startGroup);

    // Two items laid across, with item 0 checked first by RadioGroup.
    m_direction = new RadioGroup(QStringLiteral("RG_WprZ_Kierunek"), QStringLiteral("Kierunek"),
                                 {QStringLiteral("w lewo"), QStringLiteral("w prawo")}, body(), true);
    lay->addWidget(m_direction);

    auto* endGroup = new QGroupBox(QStringLiteral("Koniec"), body());
    endGroup->setObjectName(QStringLiteral("GB_WprZRzedna"));
    auto* endGrid = new QGridLayout(endGroup);
    m_endY = AddLabelledEdit(endGrid, 0, QStringLiteral("LE_RzednKonca"), QStringLiteral("Y [m]:"));
    lay->addWidget(endGroup);

    InstallNumericKeyFilters({{"LE_PunktW_X", m_startX}, {"LE_PunktW_Y", m_startY}, {"LE_RzednKonca", m_endY}});

    m_enter = new QPushButton(QString::fromUtf8("Wprowadź"), body());
    m_enter->setObjectName(QStringLiteral("Panel_WprZ_Wprowadz"));
    // Enter on the button enters the rod.
    m_enter->setAutoDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("PanelWprZ_BZamknij"));
    lay->addWidget(m_enter);
    lay->addWidget(m_closeButton);
    resize(200, 310);
}

RodEntryInput RodEntryPanel::Input() const
{
    // Only item 1 counts as the second direction; item 0, or -1 when nothing is checked, gives
    // false.
    return RodEntryInput{m_startX->text(), m_startY->text(), m_endY->text(), m_direction->itemIndex() == 1};
}

void RodEntryPanel::SetStart(const QString& x, const QString& y)
{
    m_startX->setText(x);
    m_startY->setText(y);
}

void RodEntryPanel::SetStartOpen(bool open)
{
    // Disabling the group box also disables the X and Y edits inside it.
    m_startGroup->setEnabled(open);
    m_direction->setEnabled(open);
}

// Reads only the start group; SetStartOpen keeps the direction group in the same state.
bool RodEntryPanel::StartOpen() const { return m_startGroup->isEnabled(); }

void RodEntryPanel::ClearEnd() { m_endY->clear(); }
