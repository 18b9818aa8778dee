/*
 * Edits the number and the slope of the selected rods. Two check boxes pick which of the two
 * values applies, and toggle handlers keep the boxes opposite each other. ShowSelection fills both
 * fields and disables the number side when it cannot be applied; the three buttons are exposed for
 * the owner to connect.
 */
#include "app/panels/RodEditPanel.h"

#include "app/NumericFieldFilter.h"
#include "app/panels/LabelledEdit.h"
#include "model/RodEditing.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

RodEditPanel::RodEditPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("EdycOdcinkow"), QStringLiteral("EdycOdcinkow_Pasek"),
                    QString::fromUtf8("Wybrane żerdzie"), parent, QStringLiteral("EdycOdc_Pasek_Zamknij"))
{
    auto* grid = new QGridLayout(body());
    m_number = AddLabelledEdit(grid, 0, QStringLiteral("EdycOdc_Numer"), QStringLiteral("Numer:"));
    m_slope = AddLabelledEdit(grid, 1, QStringLiteral("EdycOdc_Nachyl"), QStringLiteral("Nachylenie [%]:"));
    m_applyNumber = new QCheckBox(body());
    m_applyNumber->setObjectName(QStringLiteral("CB_Numer"));
    // Set before the toggle handlers exist, so the panel starts with the number box checked and
    // the slope box unchecked, without running them.
    m_applyNumber->setChecked(true);
    m_applySlope = new QCheckBox(body());
    m_applySlope->setObjectName(QStringLiteral("CB_Nach"));
    grid->addWidget(m_applyNumber, 0, 2);
    grid->addWidget(m_applySlope, 1, 2);
    InstallNumericKeyFilters({{"EdycOdc_Numer", m_number}, {"EdycOdc_Nachyl", m_slope}});

    m_change = new QPushButton(QString::fromUtf8("Zmień"), body());
    m_change->setObjectName(QStringLiteral("EdycOdc_Zmien"));
    m_change->setToolTip(QString::fromUtf8("Zmienia parametry zaznaczonych odcinków"));
    m_delete = new QPushButton(QString::fromUtf8("Usuń"), body());
    m_delete->setObjectName(QStringLiteral("EdycOdc_Usun"));
    m_delete->setToolTip(QStringLiteral("Usuwa zaznaczone żerdzie"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("EdycOdc_Zamknij"));
    grid->addWidget(m_change, 2, 0, 1, 3);
    grid->addWidget(m_delete, 3, 0, 1, 3);
    grid->addWidget(m_closeButton, 4, 0, 1, 3);

    // Exactly one of the two boxes is checked, as far as the number can be applied.
    connect(m_applySlope, &QCheckBox::toggled, this, [this](bool on) {
        // Checking the slope box unchecks the number box. Unchecking it re-checks the number box
        // only while that box is enabled, so with the number disabled both can end up unchecked.
        if (on)
            m_applyNumber->setChecked(false);
        else if (m_applyNumber->isEnabled())
            m_applyNumber->setChecked(true);
    });
    // Setting the slope box to the same state emits nothing, so the two handlers cannot loop.
    connect(m_applyNumber, &QCheckBox::toggled, this, [this](bool on) { m_applySlope->setChecked(!on); });
    resize(220, 180);
}

QString RodEditPanel::NumberText() const { return m_number->text(); }
QString RodEditPanel::SlopeText() const { return m_slope->text(); }
bool RodEditPanel::ApplyNumber() const { return m_applyNumber->isChecked(); }
bool RodEditPanel::ApplySlope() const { return m_applySlope->isChecked(); }

void RodEditPanel::ShowSelection(const RodSelectionSummary& summary)
{
    m_number->setText(summary.numberText);
    m_slope->setText(summary.slopeText);
    // A disabled box can still be checked from code, and setChecked on it still emits toggled.
    m_number->setEnabled(summary.numberEditable);
    m_applyNumber->setEnabled(summary.numberEditable);
    // If the number box was checked, unchecking it already checks the slope box through the
    // handler; the explicit setChecked(true) covers the case where it was already unchecked.
    if (!summary.numberEditable) {
        m_applyNumber->setChecked(false);
        m_applySlope->setChecked(true);
    }
}

void RodEditPanel::Clear()
{
    m_number->clear();
    // Only the texts are cleared; the check boxes and enabled states stay as they were.
    m_slope->clear();
}
