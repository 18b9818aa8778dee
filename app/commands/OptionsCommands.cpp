/*
 * Commands of the options panel and of the layer menus. Opcje_ZmienClick passes the panel's texts
 * and unit choice to ApplyOptions, reports a bad entry, refits the view when the background was
 * rescaled, and then redraws whichever view is shown. The two detail sliders write their level
 * into the settings and show the resulting text as their tooltip. Layer choice and layer hiding
 * change the Document, then bring the menu checks and the captions back in line with it.
 * InstallOptionsPanel connects the controls, each running through RunGuarded.
 */
#include "app/commands/OptionsCommands.h"

#include "app/ColorBox.h"
#include "app/EventGuard.h"
#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ViewOptions.h"
#include "app/commands/ZoomCommands.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/PointParametersPanel.h"
#include "model/Options.h"

#include <QAction>
#include <QPushButton>
#include <QSlider>

// ---------------------------------------------------------------- the options panel

void MenuOpcjeClick(TFORMA& form)
{
    // The controls show what they held last; the tool goes on.
    form.OpenPanelAtRight(form.PanelOpcje);
}

void Opcje_ZmienClick(TFORMA& form)
{
    const OptionsPanel* p = form.PanelOpcje;
    // Parsing happens in ApplyOptions. On NotANumber, r.badText carries the text that failed, and
    // nothing is redrawn.
    const OptionsResult r = ApplyOptions(form.doc(), {p->RodLengthText(), p->BendRadiusText(), p->UnitItem()});
    switch (r.status) {
    case OptionsStatus::NotANumber:
        form.desktop().ShowNotANumber(&form, r.badText);
        return;
    case OptionsStatus::RodLengthNotPositive:
        form.desktop().ShowInformation(&form, RodLengthNotPositiveText());
        return;
    case OptionsStatus::Applied:
        break;
    }
    // Only a rescaled background refits the view; otherwise the zoom and scroll positions stay as
    // they were.
    if (r.backgroundRescaled) {
        // The extents are new: the scroll ranges follow, then the drawing fits the view.
        form.MAPA->UpdateBarRanges();
        MENU_Powiekszenie_DopasujClick(form);
    }
    if (form.ProfileVisible())
        form.RedrawProfileView();
    else
        form.RedrawSectionView();
}

void Opcje_ZamknijClick(TFORMA& form)
{
    form.PanelOpcje->hide();
    CancelTools(form);
    form.FormPaint();
}

void Opcje_Pasek_ZamknijClick(TFORMA& form)
{
    form.PanelOpcje->hide();
    form.FormPaint();
}

namespace {

void DetailSliderMoved(TFORMA& form, bool snapLevel)
{
    QSlider* slider = form.PanelOpcje->DetailSlider(snapLevel);
    // snapLevel picks both the slider and the setting. The tooltip shows the text that
    // SetDetailLevel returns for the new value.
    slider->setToolTip(SetDetailLevel(form.doc().Settings, snapLevel, slider->value()));
}

}  // namespace

void OpcjeTB_wydajChange(TFORMA& form) { DetailSliderMoved(form, false); }
void OpcjeTB_wydajPChange(TFORMA& form) { DetailSliderMoved(form, true); }

void OPCJE_clbKolorChange(TFORMA& form, TColor colour)
{
    const int layer = form.PanelOpcje->ColourLayer();
    // A negative layer means no layer is chosen: nothing is stored, but the section view is still
    // redrawn.
    if (layer >= 0) {
        form.PanelOpcje->SetLayerColour(layer, colour);
        SetLayerColor(form.doc(), layer, colour);
    }
    form.RedrawSectionView();
}

// ---------------------------------------------------------------- the working layer

namespace {

// The menu items of the layers, by layer code.
constexpr QAction* MainMenuItems::*kLayerItems[RodLayerCount] = {
    &MainMenuItems::MenuTrybyProj, &MainMenuItems::MenuTrybyKor, &MainMenuItems::MenuTrybyReal};

void ChooseLayerCommand(TFORMA& form, int layer)
{
    // Choosing the layer already chosen does nothing.
    if (!ChooseLayer(form.doc(), layer))
        return;
    // This runs only for a real change: menu checks and caption first, then the tool is ended,
    // then the redraw.
    ShowCurrentLayer(form);
    CancelTools(form);
    form.RedrawSectionView();
}

void HideLayerCommand(TFORMA& form, int layer)
{
    // Each call flips the layer's hidden state, so the menu item works as a toggle.
    ToggleLayerHidden(form.doc().Settings, layer);
    ShowViewOptions(form);
    form.RedrawSectionView();
}

}  // namespace

// Layer codes 0, 1 and 2 follow the order of kLayerItems.
void MenuTrybyProjClick(TFORMA& form) { ChooseLayerCommand(form, 0); }
void MenuTrybyKorClick(TFORMA& form) { ChooseLayerCommand(form, 1); }
void MenuTrybyRealClick(TFORMA& form) { ChooseLayerCommand(form, 2); }

void ShowCurrentLayer(TFORMA& form)
{
    const int current = form.doc().Settings.CurrentLayer;
    // With current in 0..RodLayerCount-1, exactly one item is checked; any other value leaves
    // every item unchecked.
    for (int layer = 0; layer < RodLayerCount; ++layer)
        (form.Menu.*kLayerItems[layer])->setChecked(layer == current);
    form.PanelPolacz->SetLayerCaption(LayerCaption(current));
}

// ---------------------------------------------------------------- hiding rod numbers and layers

void MenuUkryjNumeryClick(TFORMA& form)
{
    // The menu checks are refreshed only when ToggleRodNumbers returns true; the redraw always
    // happens.
    if (ToggleRodNumbers(form.doc()))
        ShowViewOptions(form);
    form.RedrawSectionView();
}

void MenuUkryjZerdzieProjClick(TFORMA& form) { HideLayerCommand(form, 0); }
void MenuUkryjZerdzieKorClick(TFORMA& form) { HideLayerCommand(form, 1); }
void MenuUkryjZerdzieRealClick(TFORMA& form) { HideLayerCommand(form, 2); }

// ---------------------------------------------------------------- wiring

void InstallOptionsPanel(TFORMA& form)
{
    OptionsPanel* p = form.PanelOpcje;
    // The title bar's "×" hides the panel without ending the tool.
    p->onClose = [&form] { Opcje_Pasek_ZamknijClick(form); };
    OnClick(p->ChangeButton(), "Opcje_ZmienClick", [&form] { Opcje_ZmienClick(form); });
    OnClick(p->CloseButton(), "Opcje_ZamknijClick", [&form] { Opcje_ZamknijClick(form); });
    // valueChanged fires for each step while dragging, so the setting and the tooltip follow every
    // value.
    QObject::connect(p->DetailSlider(false), &QSlider::valueChanged, p,
                     [&form] { RunGuarded("OpcjeTB_wydajChange", [&] { OpcjeTB_wydajChange(form); }); });
    QObject::connect(p->DetailSlider(true), &QSlider::valueChanged, p,
                     [&form] { RunGuarded("OpcjeTB_wydajPChange", [&] { OpcjeTB_wydajPChange(form); }); });
    QObject::connect(p->Colour(), &ColorBox::colorChosen, p, [&form](TColor colour) {
        RunGuarded("OPCJE_clbKolorChange", [&] { OPCJE_clbKolorChange(form, colour); });
    });
}
