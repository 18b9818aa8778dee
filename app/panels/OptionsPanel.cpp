/*
 * Builds the "Opcje" floating panel and moves project values into and out of its controls. The
 * constructor lays out the unit list, the rod length and bend radius fields, three layer colour
 * rows with a colour box, two detail sliders and the buttons. Starting colours and slider
 * positions come from a default-constructed Document. ShowProject and ShowUnitItem fill controls
 * behind signal blockers so their change handlers stay quiet, while the text getters, UnitItem and
 * ColourLayer let commands read the user's choices back. m_colours holds each layer's colour next
 * to its swatch, so LayerColour answers without reading a palette.
 */
#include "app/panels/OptionsPanel.h"

#include "app/ColorBox.h"
#include "app/NumericFieldFilter.h"
#include "app/panels/LabelledEdit.h"
#include "drawing/Numbers.h"
#include "model/BackgroundUnit.h"
#include "model/Document.h"
#include "model/Limits.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds one captioned group box holding a horizontal slider to lay and returns the slider. The
// slider's range is DetailReductionMin..DetailReductionMax, and it starts at position. Its tooltip
// shows that start position as a number and is set only here.
QSlider* DetailSlider(const char* group, const char* caption, const char* name, int position, QWidget* parent,
                      QVBoxLayout* lay)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(group));
    auto* boxLay = new QVBoxLayout(box);
    boxLay->setContentsMargins(8, 2, 8, 2);
    auto* slider = new QSlider(Qt::Horizontal, box);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(DetailReductionMin, DetailReductionMax);
    slider->setValue(position);
    slider->setToolTip(QString::number(position));
    slider->setTickPosition(QSlider::TicksBelow);
    boxLay->addWidget(slider);
    lay->addWidget(box);
    return slider;
}

}  // namespace

OptionsPanel::OptionsPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelOpcje"), QStringLiteral("Opcje_Pasek"), QStringLiteral("Opcje"), parent)
{
    closeButton()->setToolTip(QStringLiteral("Zamknij panel"));
    // A default-constructed Document supplies the starting layer colours and the detail positions,
    // so the panel shows defaults before any project is shown.
    const Document defaults;
    auto* lay = new QVBoxLayout(body());
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setSpacing(3);

    auto* grid = new QGridLayout();
    lay->addLayout(grid);
    auto* unitLabel = new QLabel(QString::fromUtf8("Jednostka podkładu:"), body());
    unitLabel->setObjectName(QStringLiteral("Opcje_Jedn_Etykieta"));
    m_unit = new QComboBox(body());
    m_unit->setObjectName(QStringLiteral("Opcje_Jedn"));
    m_unit->addItems({QStringLiteral("1 mm"), QStringLiteral("1 cm"), QStringLiteral("1 m")});
    unitLabel->setBuddy(m_unit);
    grid->addWidget(unitLabel, 0, 0);
    grid->addWidget(m_unit, 0, 1);
    // The grid's widget is the body once it sits in the body's layout.
    m_rodLength = AddLabelledEdit(grid, 1, QStringLiteral("Opcje_DlugZerdzi"),
                                  QString::fromUtf8("Długość żerdzi [m]:"), QStringLiteral("4,6"));
    m_bendRadius = AddLabelledEdit(grid, 2, QStringLiteral("Opcje_PromZerdzi"),
                                   QString::fromUtf8("Promień gięcia żerdzi [m]:"), QStringLiteral("33,0"));
    // Both numeric fields are capped at 70 px so the grid stays narrow.
    for (QLineEdit* field : {m_rodLength, m_bendRadius})
        field->setMaximumWidth(70);
    // Registers the two edits with the numeric key filter under their object names.
    InstallNumericKeyFilters({{"Opcje_DlugZerdzi", m_rodLength}, {"Opcje_PromZerdzi", m_bendRadius}});

    auto* colours = new QGroupBox(QString::fromUtf8("Kolor rysowania żerdzi:"), body());
    colours->setObjectName(QStringLiteral("OPCJE_grbKolory"));
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->setContentsMargins(8, 2, 8, 4);
    // All four arrays are indexed by layer: 0 Projekt (design), 1 Korekta (correction), 2
    // Realizacja (as built). This is the same index that SetLayerColour, LayerColour and
    // ColourLayer use.
    const char* const choiceNames[3] = {"OPCJE_rdbRurociag", "OPCJE_rdbRuraOslon", "OPCJE_rdbTeren"};
    const char* const choiceCaptions[3] = {"Projekt", "Korekta", "Realizacja"};
    const char* const fieldNames[3] = {"OPCJE_pnlRurociag", "OPCJE_pnlRuraOslon", "OPCJE_pnlTeren"};
    const TColor startColours[3] = {defaults.Paint.DesignColor, defaults.Paint.CorrectionColor, defaults.Paint.AsBuiltColor};
    for (int i = 0; i < 3; ++i) {
        m_layerChoice[i] = new QRadioButton(QString::fromLatin1(choiceCaptions[i]), colours);
        m_layerChoice[i]->setObjectName(QString::fromLatin1(choiceNames[i]));
        m_layerColours[i] = new QFrame(colours);
        m_layerColours[i]->setObjectName(QString::fromLatin1(fieldNames[i]));
        m_layerColours[i]->setFrameShape(QFrame::Box);
        m_layerColours[i]->setFixedSize(40, 16);
        m_layerColours[i]->setAutoFillBackground(true);
        // SetLayerColour paints the frame's Window palette role, which shows only because
        // auto-fill was switched on just above. It also records the colour in m_colours.
        SetLayerColour(i, startColours[i]);
        colourGrid->addWidget(m_layerChoice[i], i, 0);
        colourGrid->addWidget(m_layerColours[i], i, 1);
    }
    // The radio buttons share one parent and so are mutually exclusive; Projekt starts checked, so
    // ColourLayer returns 0 until the user picks another.
    m_layerChoice[0]->setChecked(true);
    m_colour = new ColorBox(QStringLiteral("OPCJE_clbKolor"), colours);
    m_colour->setMaxVisibleItems(10);
    colourGrid->addWidget(m_colour, 3, 0, 1, 2);
    lay->addWidget(colours);

    // The :: prefix selects the file-local helper, because inside the class the member accessor
    // DetailSlider(bool) would hide it.
    m_detailNormal = ::DetailSlider("OPCJE_grbWydaj", "Redukcja szczegółów wyświetlania", "OpcjeTB_wydaj",
                                    defaults.Settings.DetailReductionNormal, body(), lay);
    m_detailSnap = ::DetailSlider("OPCJE_grbWydajP", "Redukcja szczegółów w trybie przyciągania", "OpcjeTB_wydajP",
                                  defaults.Settings.DetailReductionSnap, body(), lay);

    auto* buttons = new QHBoxLayout();
    m_change = new QPushButton(QString::fromUtf8("Zmień"), body());
    m_change->setObjectName(QStringLiteral("Opcje_Zmien"));
    m_change->setToolTip(QStringLiteral("Wprowadza zmiany"));
    m_closeButton = new QPushButton(QStringLiteral("Zamknij"), body());
    m_closeButton->setObjectName(QStringLiteral("Opcje_Zamknij"));
    m_closeButton->setToolTip(QStringLiteral("Zamyka panel"));
    buttons->addWidget(m_change);
    buttons->addWidget(m_closeButton);
    lay->addLayout(buttons);
    resize(280, 376);
}

void OptionsPanel::ShowUnitItem(int item)
{
    // The blocker suppresses the combo's change signals until the method returns, then restores
    // the previous blocking state.
    const QSignalBlocker block(m_unit);
    m_unit->setCurrentIndex(item);
}

void OptionsPanel::ShowLayerColours(const Document& d)
{
    const TColor colours[3] = {d.Paint.DesignColor, d.Paint.CorrectionColor, d.Paint.AsBuiltColor};
    for (int i = 0; i < 3; ++i)
        SetLayerColour(i, colours[i]);
}

void OptionsPanel::SetLayerColour(int layer, TColor colour)
{
    // Layers outside 0..2 are ignored, leaving the swatches and m_colours unchanged.
    if (layer < 0 || layer > 2)
        return;
    m_colours[layer] = colour;
    QPalette pal = m_layerColours[layer]->palette();
    // The swatch is painted with ColorToGdiPlusColor of the stored TColor.
    pal.setColor(QPalette::Window, ColorToGdiPlusColor(colour));
    m_layerColours[layer]->setPalette(pal);
}

// Returns the colour last given to SetLayerColour, or 0 for a layer outside 0..2.
TColor OptionsPanel::LayerColour(int layer) const { return layer >= 0 && layer <= 2 ? m_colours[layer] : 0; }

void OptionsPanel::ShowProject(const Document& d)
{
    ShowLayerColours(d);
    // A negative item means the project's factor matches none of the list's units; the unit
    // selection then stays as it was.
    if (const int item = BackgroundUnitItemOf(d.Settings.BackgroundUnitFactor); item >= 0)
        ShowUnitItem(item);
    // Only the rod length is written quietly; the bend radius field keeps whatever it held.
    const QSignalBlocker block(m_rodLength);
    m_rodLength->setText(FormatFloat("0.00", d.Settings.RodLength));
}

QString OptionsPanel::RodLengthText() const { return m_rodLength->text(); }
QString OptionsPanel::BendRadiusText() const { return m_bendRadius->text(); }
// Returns -1 when the combo has no current item.
int OptionsPanel::UnitItem() const { return m_unit->currentIndex(); }

int OptionsPanel::ColourLayer() const
{
    // The checks run in the order Realizacja, Projekt, Korekta; -1 is returned only when no radio
    // button is checked.
    for (int layer : {2, 0, 1})
        if (m_layerChoice[layer]->isChecked())
            return layer;
    return -1;
}
