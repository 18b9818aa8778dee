/*
 * Builds the "Profil" floating panel. It holds a diameter field with the numeric key filter and
 * its "Zmień" button, a group of two level check boxes, the DXF and PDF export buttons, a close
 * button and a hidden delete group. The controls are handed out through accessors for the window
 * to connect. DiameterText is the only method that reads a value.
 */
#include "app/panels/ProfilePanel.h"

#include "app/NumericFieldFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a push button; its caption and hint are UTF-8 because they are Polish, while the object
// name is Latin-1. A null hint leaves the button without a tooltip.
QPushButton* Button(const char* name, const char* caption, const char* hint, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QCheckBox* Check(const char* name, const char* caption, QWidget* parent)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

}  // namespace

ProfilePanel::ProfilePanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelProfil"), QStringLiteral("Profil_Pasek"), QStringLiteral("Profil"), parent)
{
    auto* lay = new QVBoxLayout(body());
    lay->setContentsMargins(3, 2, 3, 3);
    lay->setSpacing(3);

    auto* label = new QLabel(QString::fromUtf8("Śred. [mm]:"), body());
    label->setObjectName(QStringLiteral("Profil_DzPrzew_Etykieta"));
    // The diameter starts as "200" (mm).
    m_diameter = new QLineEdit(QStringLiteral("200"), body());
    m_diameter->setObjectName(QStringLiteral("Profil_DzPrzew"));
    m_diameter->setToolTip(QString::fromUtf8("Średnica przewodu"));
    m_diameter->setFixedWidth(46);
    InstallNumericKeyFilters({{"Profil_DzPrzew", m_diameter}});
    label->setBuddy(m_diameter);
    m_change = Button("Profil_ZmienSr", "Zmień", nullptr, body());
    auto* diameterRow = new QGridLayout;
    diameterRow->setSpacing(3);
    // The label spans both columns of row 0, and the field and "Zmień" share row 1.
    diameterRow->addWidget(label, 0, 0, 1, 2);
    diameterRow->addWidget(m_diameter, 1, 0);
    diameterRow->addWidget(m_change, 1, 1);
    lay->addLayout(diameterRow);

    auto* levels = new QGroupBox(QString::fromUtf8("Rzędne osi"), body());
    levels->setObjectName(QStringLiteral("Profil_GBWprowadz"));
    auto* levelsLay = new QVBoxLayout(levels);
    levelsLay->setContentsMargins(2, 0, 0, 2);
    levelsLay->setSpacing(0);
    // These are plain check boxes, not auto-exclusive, so both can be checked at once.
    m_atPoint = Check("Profil_ChBRzedOsi", "Z punktów", levels);
    m_atLeader = Check("Profil_ChBzagl", "Z odnośników", levels);
    levelsLay->addWidget(m_atPoint);
    levelsLay->addWidget(m_atLeader);
    lay->addWidget(levels);

    m_dxf = Button("Profil_EksportDXF", "DXF", "Eksport do DXF", body());
    m_pdf = Button("Profil_EksportPDF", "PDF", "Eksport do PDF", body());
    auto* exports = new QHBoxLayout;
    exports->setSpacing(3);
    exports->addWidget(m_dxf);
    exports->addWidget(m_pdf);
    lay->addLayout(exports);

    m_closeProfile = Button("Profil_Zamknij", "Zamknij", "Zamyka okno profilu", body());
    lay->addWidget(m_closeProfile);

    // Never shown: its controls are out of the user's reach.
    m_deleteGroup = new QGroupBox(QString::fromUtf8("Usuwanie obiektów"), body());
    m_deleteGroup->setObjectName(QStringLiteral("GB_UsuwanieOb"));
    auto* deleteLay = new QVBoxLayout(m_deleteGroup);
    m_delete = Button("Profil_Usun", "Usuń", "Usuwa zaznaczone obiekty", m_deleteGroup);
    m_undo = Button("Profil_Cofnij", "Cofnij", "Cofa usunięcie", m_deleteGroup);
    deleteLay->addWidget(m_delete);
    deleteLay->addWidget(m_undo);
    // This check box is kept in no member; it can be reached only by its object name.
    deleteLay->addWidget(Check("ChB_ZaznaczOb", "Zaznaczaj obiekty", m_deleteGroup));
    // Hidden before it is added, so the layout gives it no space.
    m_deleteGroup->hide();
    lay->addWidget(m_deleteGroup);
    // The stretch holds the controls at the top when the panel is taller than they need.
    lay->addStretch(1);

    resize(120, 222);
}

// Returns the raw text, unparsed; callers convert and check it.
QString ProfilePanel::DiameterText() const { return m_diameter->text(); }
