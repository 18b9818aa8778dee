/*
 * Builds the listing's wait panel as a WaitPanel with no lines of its own, then adds one centred,
 * word-wrapped 10-point label holding the wait message.
 */
#include "app/reports/RodListingWaitPanel.h"

#include "app/Messages.h"
#include "drawing/TextMetrics.h"

#include <QLabel>
#include <QLayout>

RodListingWaitPanel::RodListingWaitPanel(QWidget* parent)
    : WaitPanel(QStringLiteral("Panel_Zestawienie"), {}, false, 68, parent)
{
    // The fixed size replaces the 320 px minimum width that WaitPanel's constructor set.
    setFixedSize(284, 68);
    auto* label = new QLabel(FixedText(Messages::WaitListing), this);
    label->setObjectName(QStringLiteral("Label_Zestawienie"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSize(10);
    label->setFont(font);
    layout()->addWidget(label);
}
