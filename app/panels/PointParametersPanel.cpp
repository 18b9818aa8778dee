#include "app/panels/PointParametersPanel.h"

#include <QPushButton>

PointParametersPanel::PointParametersPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelPolacz"), QStringLiteral("PanelPolacz_Pasek"),
                    QStringLiteral("Parametry punktu"), parent)
{
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("PanelPolacz_Zamknij"));
    m_closeButton->move(8, 120);
}
