#include "app/reports/RodListingWaitPanel.h"

#include "drawing/TextMetrics.h"

#include <QLabel>
#include <QVBoxLayout>

RodListingWaitPanel::RodListingWaitPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_Zestawienie"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(284, 68);
    auto* label = new QLabel(QStringLiteral("Proszę czekać, trwa generowanie zestawienia żerdzi."), this);
    label->setObjectName(QStringLiteral("Label_Zestawienie"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSize(10);
    label->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    hide();
}

void RodListingWaitPanel::ShowCentred()
{
    if (QWidget* host = parentWidget())
        move(host->width() / 2 - width() / 2, host->height() / 2 - height() / 2);
    show();
    raise();
    repaint();
}

RodListingWaitShown::RodListingWaitShown(RodListingWaitPanel* panel) : m_panel(panel)
{
    if (m_panel)
        m_panel->ShowCentred();
}

RodListingWaitShown::~RodListingWaitShown()
{
    Hide();
}

void RodListingWaitShown::Hide()
{
    if (m_panel)
        m_panel->hide();
}
