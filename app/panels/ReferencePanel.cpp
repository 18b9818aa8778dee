/*
 * Shows one numeric line edit for a level with its label and a wrapped help text. It hands the raw
 * text to the caller, and can put focus back on the field with its contents selected.
 */
#include "app/panels/ReferencePanel.h"

#include "app/NumericFieldFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ReferencePanel::ReferencePanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelRzWej"), QStringLiteral("PanelRzWej_Pasek"),
                    QString::fromUtf8("Rzędna odniesienia"), parent, QStringLiteral("PanelRzWej_Zamknij"))
{
    auto* lay = new QVBoxLayout(body());
    auto* label = new QLabel(QString::fromUtf8("Rzędna odniesienia [m]:"), body());
    label->setObjectName(QStringLiteral("LE_RzedWej_Etykieta"));
    m_level = new QLineEdit(body());
    m_level->setObjectName(QStringLiteral("LE_RzedWej"));
    // The field receives the numeric key filter; the typed text is still returned raw by
    // LevelText, unparsed.
    InstallNumericKeyFilter(m_level, true);
    label->setBuddy(m_level);
    auto* help = new QLabel(QString::fromUtf8("Wpisz rzędną odniesienia.\n"
                                              "Następnie kliknij na rysunku w punkcie znajdującym się na tej rzędnej."),
                            body());
    help->setObjectName(QStringLiteral("PanelRzWej_Opis"));
    help->setWordWrap(true);
    lay->addWidget(label);
    lay->addWidget(m_level);
    lay->addWidget(help);
    // A fixed starting size; this panel is not fitted to its layout.
    resize(260, 160);
}

QString ReferencePanel::LevelText() const { return m_level->text(); }
void ReferencePanel::SetLevelText(const QString& text) { m_level->setText(text); }

void ReferencePanel::FocusLevel()
{
    m_level->setFocus();
    // Selecting everything after focusing means the next keystroke replaces the rejected text.
    m_level->selectAll();
}
