#include "app/commands/ToolCommands.h"

#include "app/TFORMA.h"
#include "app/panels/ExecutionPanel.h"
#include "app/panels/InclinationPanel.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/panels/ReferencePanel.h"
#include "app/panels/RodEditPanel.h"
#include "app/panels/RodMoverPanel.h"
#include "app/panels/TerrainPanel.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"

#include <QAction>
#include <QToolButton>

void CancelTools(TFORMA& form)
{
    // Two buttons show a state, not a tool: the inclination switch and the
    // hidden background, which stays pressed while the background is hidden.
    const QToolButton* angles = form.Bars.TOLM_check_Katy;
    const QToolButton* hidden = form.Bars.TOLM_btnUkryjMape;
    for (QToolButton* b : form.Bars.SectionButtons)
        if (b->isCheckable() && b != angles && b != hidden)
            b->setChecked(false);
    // The tools' panels; the rod entry by values is no tool and keeps its
    // panel, with what was typed into it, open.
    FloatingPanel* const toolPanels[] = {form.PanelPolacz,  form.PanelRzT,     form.PanelRzWej, form.PanelOpcje,
                                         form.EdycOdcinkow, form.PanelPrzesuw, form.PanelNach,  form.PanelReal};
    for (FloatingPanel* panel : toolPanels)
        panel->hide();
    // What the section's tool showed goes with it (a stroke of the rod tool
    // left unfinished too). The profile's tool, when that view is shown, is
    // not the section's. The help line and the bend radius go with whatever
    // tool it was.
    Document& d = form.doc();
    const bool shown = form.SectionVisible() && form.MAPA->DropToolWork();
    form.SetStatusText(0, QString());
    form.SetStatusText(4, QString());
    d.Section.ToolMode = TToolMode::None;
    form.MAPA_pbxMapa->setCursorIndex(0);
    // Not every command that ends the tool paints the view again.
    if (shown)
        form.RedrawSectionView();
}

void EndViewTool(DrawingView& view)
{
    if (view.DropToolWork())
        view.Redraw();
}

void CloseDrawingToolbar(TFORMA& form)
{
    for (QToolButton* b : form.DrawingBar.Buttons)
        b->setChecked(false);
    Document& d = form.doc();
    d.Settings.SnapEnabled = false;
    d.Settings.DetailReduction = d.Settings.DetailReductionNormal;
    form.PanelWlascOb->hide();
    form.Menu.MenuEdycja_WlascOb->setChecked(false);
    form.PanelWlascTekst->hide();
    form.Menu.MenuEdycja_WlascTekst->setChecked(false);
    form.EDYTGRAF_ToolBar->hide();
    form.Menu.MenuEdycja_Rys->setChecked(false);
}

void PressToolButton(QToolButton* button)
{
    button->setCheckable(true);
    button->setChecked(true);
}

void ReleaseDrawingButtons(TFORMA& form)
{
    for (QToolButton* b : form.DrawingBar.Buttons)
        if (b != form.DrawingBar.TOLP_Przyciaganie)
            b->setChecked(false);
}
