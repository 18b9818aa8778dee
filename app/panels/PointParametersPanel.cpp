/*
 * Builds "Parametry punktu": a group box of six read-only, right-aligned edits plus a close
 * button. ShowValues copies the already formatted texts of ConnectionPointTexts into the edits.
 * The group box title carries the layer caption, which SetLayerCaption writes and LayerCaption
 * reads back.
 */
#include "app/panels/PointParametersPanel.h"

#include "app/panels/LabelledEdit.h"
#include "model/RodEditing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PointParametersPanel::PointParametersPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelPolacz"), QStringLiteral("PanelPolacz_Pasek"),
                    QStringLiteral("Parametry punktu"), parent)
{
    auto* lay = new QVBoxLayout(body());
    m_group = new QGroupBox(QStringLiteral("PROJEKT"), body());
    m_group->setObjectName(QStringLiteral("GB_Projekt"));
    auto* grid = new QGridLayout(m_group);
    int row = 0;
    // The lambda captures row by reference, so each call takes the next grid row. The call order
    // below therefore fixes the rows, from entry elevation in row 0 to depth below entry in row 5.
    auto edit = [&](const char* name, const char* label) {
        QLineEdit* e = AddLabelledEdit(grid, row++, QString::fromLatin1(name), QString::fromUtf8(label));
        // Read-only, so only ShowValues changes these texts.
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    m_entryElevation = edit("Projekt_RzWej", "Rzędna wejścia [m]:");
    m_depthBelowTerrain = edit("Projekt_GlOdTer", "Głęb. od terenu [m]:");
    m_rodElevation = edit("Projekt_RzZerdzi", "Rzędna żerdzi [m]:");
    m_terrainElevation = edit("Projekt_RzedTer", "Rzędna terenu [m]:");
    m_distance = edit("Projekt_Odleg", "Odleg. od wejścia [m]:");
    m_depthBelowEntry = edit("Projekt_GlOdWej", "Głęb. od wejścia [m]:");
    lay->addWidget(m_group);
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("PanelPolacz_Zamknij"));
    lay->addWidget(m_closeButton);
    resize(250, 270);
}

void PointParametersPanel::ShowValues(const ConnectionPointTexts& values)
{
    // Each edit is filled from its named field, so the assignment order need not match the row
    // order.
    m_distance->setText(values.distance);
    m_entryElevation->setText(values.entryElevation);
    m_terrainElevation->setText(values.terrainElevation);
    m_rodElevation->setText(values.rodElevation);
    m_depthBelowTerrain->setText(values.depthBelowTerrain);
    m_depthBelowEntry->setText(values.depthBelowEntry);
}

// LayerCaption returns the last caption set here, starting as "PROJEKT".
void PointParametersPanel::SetLayerCaption(const QString& caption) { m_group->setTitle(caption); }
QString PointParametersPanel::LayerCaption() const { return m_group->title(); }
