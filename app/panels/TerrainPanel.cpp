/*
 * Shows a fixed instruction text and a single done button, stacked in a vertical layout.
 */
#include "app/panels/TerrainPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TerrainPanel::TerrainPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelRzT"), QStringLiteral("RzT_Pasek"), QString::fromUtf8("Rzędne terenu"),
                    parent, QStringLiteral("RzT_Pasek_Zamknij"))
{
    auto* lay = new QVBoxLayout(body());
    auto* text = new QLabel(QString::fromUtf8("Zaznacz na podkładzie linie terenu\n"
                                              "znajdujące się nad przewiertem.\n"
                                              "Po zaznaczeniu wszystkich,\n"
                                              "kliknij przycisk \"Gotowe\"\n"
                                              "Program obliczy rzędne terenu\n"
                                              "dla poszczególnych żerdzi\n"
                                              "na podstawie \"Rzędnej odniesienia\"."),
                            body());
    text->setObjectName(QStringLiteral("RzT_Opis"));
    // The button is only created and named here; the owner is expected to connect it.
    m_done = new QPushButton(QStringLiteral("Gotowe"), body());
    m_done->setObjectName(QStringLiteral("RzT_Gotowe"));
    lay->addWidget(text);
    lay->addWidget(m_done);
    // A fixed starting size; this panel is not fitted to its layout.
    resize(250, 200);
}
