/*
 * Implements the commands and panel buttons for selecting, editing, deleting, renumbering,
 * entering and moving rods in the section view, and registers the rod selection and
 * point-parameters tools. Each command reads its inputs from a panel (EdycOdcinkow, Panel_WprZ or
 * PanelPrzesuw), hands them to a model function working on the Document, and turns the returned
 * status into a message, a panel change or a redraw. The tool starters keep one order: CancelTools
 * first, then the help line, deselection, the pressed button, the cursor and last the ToolMode.
 * The closures made in InstallRodEditTools hold the form by reference, so the form has to outlive
 * its panels and the registered tools.
 */
#include "app/commands/RodEditCommands.h"

#include "app/EventGuard.h"
#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/RadioGroup.h"
#include "app/panels/RodEditPanel.h"
#include "app/panels/RodEntryPanel.h"
#include "app/panels/RodMoverPanel.h"
#include "app/tools/PointParametersTool.h"
#include "app/tools/RodSelectTool.h"
#include "app/views/PaintBox.h"
#include "model/RodChain.h"
#include "model/RodEditing.h"
#include "model/RodEntry.h"
#include "model/RodMover.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>

#include <memory>

// ---------------------------------------------------------------- selecting and editing rods

void MENU_Odcinki_WyborCiaguClick(TFORMA& form)
{
    Document& d = form.doc();
    // CancelTools empties status slot 0 and sets the mode to None, so it has to run before the
    // help text and the mode below are set; called later it would wipe them.
    CancelTools(form);
    form.SetStatusText(0, FixedText(Messages::SelectRodsHelp));
    DeselectAllRods(d);
    PressToolButton(form.Bars.TOLM_btnWskaznikiWyborOdcinka);
    form.MAPA_pbxMapa->setCursorIndex(SelectRodsCursor);
    // The RodSelectTool registered for SelectRods in InstallRodEditTools is the one the view uses
    // while this mode is in force.
    d.Section.ToolMode = TToolMode::SelectRods;
    form.RedrawSectionView();
}

void EdycOdc_ZmienClick(TFORMA& form)
{
    const RodEditPanel* panel = form.EdycOdcinkow;
    // The four fields say whether to apply the slope, its text, whether to apply the number, and
    // its text; the model parses the texts.
    const RodEditResult r = ApplyRodEdit(
        form.doc(), {panel->ApplySlope(), panel->SlopeText(), panel->ApplyNumber(), panel->NumberText()});
    switch (r.status) {
    case RodEditStatus::Applied:
        form.EdycOdcinkow->hide();
        form.RedrawSectionView();
        break;
    // The panel stays open with the bad text in place, so the value can be corrected and applied
    // again.
    case RodEditStatus::NotANumber:
        form.desktop().ShowNotANumber(&form, r.badText);
        break;
    // Nothing is shown and the panel stays as it is.
    case RodEditStatus::NotEditable:
        break;
    }
}

namespace {

// True for widgets that use the Delete key for editing text; a combo box counts only when
// editable. No focused widget (null) gives false.
bool IsTextField(QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return true;
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->isEditable();
}

}  // namespace

bool DeleteKeyDeletesRods(const TFORMA& form)
{
    // Typing in the slope field, for example, keeps Delete for the text instead of deleting the
    // selected rods.
    return form.SectionVisible() && !IsTextField(QApplication::focusWidget());
}

void MENU_Odcinki_UsunClick(TFORMA& form)
{
    // On a negative result the panel stays open and the view is not repainted.
    if (DeleteSelectedRods(form.doc()) < 0)
        return;
    form.EdycOdcinkow->hide();
    form.RedrawSectionView();
}

void EdycOdc_ZamknijClick(TFORMA& form)
{
    form.EdycOdcinkow->hide();
    CancelTools(form);
    DeselectAllRods(form.doc());
    form.FormPaint();
}

// The title bar's close only hides the panel; the tool and the selection stay, unlike
// EdycOdc_ZamknijClick.
void EdycOdc_Pasek_ZamknijClick(TFORMA& form) { form.EdycOdcinkow->hide(); }

void MenuPrzenumZerClick(TFORMA& form)
{
    const RenumberResult r = RenumberRods(form.doc());
    // Only these two statuses act: NoSingleFirstRod shows the model's message, Done repaints; any
    // other status leaves the view as it is.
    if (r.status == RenumberStatus::NoSingleFirstRod)
        form.desktop().ShowInformation(&form, r.message);
    else if (r.status == RenumberStatus::Done)
        form.RedrawSectionView();
}

// ---------------------------------------------------------------- point parameters

void MENU_Wskazniki_EdycjaClick(TFORMA& form)
{
    Document& d = form.doc();
    CancelTools(form);
    form.SetStatusText(0, FixedText(Messages::PointParametersHelp));
    // Besides the drawing toolbar this also turns snapping off and resets the detail reduction.
    CloseDrawingToolbar(form);
    DeselectAllRods(d);
    PressToolButton(form.Bars.TOLM_btnWskaznikiEdycjaOdcinka);
    form.MAPA_pbxMapa->setCursorIndex(PointParametersCursor);
    d.Section.ToolMode = TToolMode::PointParameters;
    form.RedrawSectionView();
}

void ShowConnectionPointPanel(TFORMA& form)
{
    // EdycOdcinkow is hidden first since both panels open at the right.
    form.EdycOdcinkow->hide();
    form.OpenPanelAtRight(form.PanelPolacz);
    // The values come from the Document's Scratch.ConnectionNode as it is at the moment of the
    // call.
    form.PanelPolacz->ShowValues(ConnectionPointValues(form.doc().Scratch.ConnectionNode));
}

// ---------------------------------------------------------------- rod entry by values

void Menu_Narz_WprZClick(TFORMA& form)
{
    Document& d = form.doc();
    // With layer 2 current the entry is refused before any tool is cancelled or rod deselected.
    if (d.Settings.CurrentLayer == 2) {
        form.desktop().ShowInformation(&form, RodEntryLayerRefusalText());
        return;
    }
    // CancelTools does not hide Panel_WprZ, so the fields typed before survive.
    CancelTools(form);
    DeselectAllRods(d);
    RodEntryPanel* panel = form.Panel_WprZ;
    form.OpenPanelAtRight(panel);
    // A new chain; the start fields keep their texts.
    panel->SetStartOpen(true);
    panel->ClearEnd();
    form.RedrawSectionView();
}

void Panel_WprZ_WprowadzClick(TFORMA& form)
{
    RodEntryPanel* panel = form.Panel_WprZ;
    // The model parses the panel's texts and reports which one failed.
    const RodEntryResult r = EnterRodByValues(form.doc(), panel->Input());
    switch (r.status) {
    // NotANumber and LevelStepTooLarge return early, so the typed values stay in the fields for
    // correction.
    case RodEntryStatus::NotANumber:
        form.desktop().ShowNotANumber(&form, r.badText);
        return;
    case RodEntryStatus::LevelStepTooLarge:
        form.desktop().ShowInformation(&form, RodEntryLevelStepText());
        return;
    case RodEntryStatus::Appended:
        // The next rod starts where the fields say this one ends.
        panel->SetStart(r.nextStartX, r.nextStartY);
        break;
    // WrongLayer falls through to the common reset without a message.
    case RodEntryStatus::WrongLayer:
        break;
    }
    // After Appended or WrongLayer the start fields are closed and the end fields emptied for the
    // next rod.
    panel->SetStartOpen(false);
    panel->ClearEnd();
    form.UpdateScrollBars();
    form.RedrawSectionView();
}

void PanelWprZ_BZamknijClick(TFORMA& form) { form.Panel_WprZ->hide(); }

// ---------------------------------------------------------------- moving rods

namespace {

// NotANumber returns without a redraw; Refused shows the model's message and still repaints; Moved
// and NothingToMove repaint silently.
void ShowMoveResult(TFORMA& form, const RodMoveResult& r)
{
    switch (r.status) {
    case RodMoveStatus::NotANumber:
        form.desktop().ShowNotANumber(&form, r.badText);
        return;
    case RodMoveStatus::Refused:
        form.desktop().ShowInformation(&form, r.message);
        break;
    case RodMoveStatus::Moved:
    case RodMoveStatus::NothingToMove:
        break;
    }
    form.RedrawSectionView();
}

}  // namespace

void MenuPrzesunClick(TFORMA& form)
{
    Document& d = form.doc();
    // OpenRodMover runs on the Document before the tools are cancelled and the rods deselected.
    OpenRodMover(d);
    CancelTools(form);
    CloseDrawingToolbar(form);
    DeselectAllRods(d);
    form.OpenPanelAtRight(form.PanelPrzesuw);
    form.RedrawSectionView();
}

void PrzesuwButPrzesunClick(TFORMA& form)
{
    const RodMoverPanel* p = form.PanelPrzesuw;
    // The step item of the list and the direction along the trajectory come from the panel.
    ShowMoveResult(form, MoveRodsAlongTrajectory(form.doc(), p->StepItem(), p->TravelRight()));
}

void PrzesuwButPrzesunGDClick(TFORMA& form)
{
    const RodMoverPanel* p = form.PanelPrzesuw;
    ShowMoveResult(form, ShiftRodsVertically(form.doc(), p->VerticalText(), p->Down()));
}

void PrzesuwButPrzesunLPClick(TFORMA& form)
{
    const RodMoverPanel* p = form.PanelPrzesuw;
    ShowMoveResult(form, ShiftRodsHorizontally(form.doc(), p->HorizontalText(), p->Left()));
}

void Przesuw_ButCofnijClick(TFORMA& form)
{
    // The view is repainted whether or not the undo changed anything.
    UndoRodMove(form.doc());
    form.RedrawSectionView();
}

// Choosing a step in the list enables the travel group again.
void PrzesuwCBOileChange(TFORMA& form) { form.PanelPrzesuw->TravelGroup()->setEnabled(true); }

void Przesuw_ButZamknijClick(TFORMA& form)
{
    form.PanelPrzesuw->hide();
    CancelTools(form);
    form.FormPaint();
}

void Przesuw_ZamknijClick(TFORMA& form) { form.PanelPrzesuw->hide(); }

// ---------------------------------------------------------------- wiring

void InstallRodEditTools(TFORMA& form)
{
    RodEditPanel* edit = form.EdycOdcinkow;
    // onClose hides the panel only; the panel's own close button also ends the tool and deselects.
    edit->onClose = [&form] { EdycOdc_Pasek_ZamknijClick(form); };
    OnClick(edit->ChangeButton(), "EdycOdc_ZmienClick", [&form] { EdycOdc_ZmienClick(form); });
    OnClick(edit->DeleteButton(), "MENU_Odcinki_UsunClick", [&form] { MENU_Odcinki_UsunClick(form); });
    OnClick(edit->CloseButton(), "EdycOdc_ZamknijClick", [&form] { EdycOdc_ZamknijClick(form); });

    RodEntryPanel* entry = form.Panel_WprZ;
    entry->onClose = [&form] { PanelWprZ_BZamknijClick(form); };
    OnClick(entry->EnterButton(), "Panel_WprZ_WprowadzClick", [&form] { Panel_WprZ_WprowadzClick(form); });
    OnClick(entry->CloseButton(), "PanelWprZ_BZamknijClick", [&form] { PanelWprZ_BZamknijClick(form); });

    RodMoverPanel* mover = form.PanelPrzesuw;
    mover->onClose = [&form] { Przesuw_ZamknijClick(form); };
    OnClick(mover->MoveButton(), "PrzesuwButPrzesunClick", [&form] { PrzesuwButPrzesunClick(form); });
    OnClick(mover->VerticalButton(), "PrzesuwButPrzesunGDClick", [&form] { PrzesuwButPrzesunGDClick(form); });
    OnClick(mover->HorizontalButton(), "PrzesuwButPrzesunLPClick", [&form] { PrzesuwButPrzesunLPClick(form); });
    OnClick(mover->UndoButton(), "Przesuw_ButCofnijClick", [&form] { Przesuw_ButCofnijClick(form); });
    OnClick(mover->CloseButton(), "Przesuw_ButZamknijClick", [&form] { Przesuw_ButZamknijClick(form); });
    // The step list's change is no button click, so it is wrapped in RunGuarded by hand under its
    // handler's name.
    QObject::connect(mover->StepList(), &QComboBox::currentIndexChanged, mover,
                     [&form] { RunGuarded("PrzesuwCBOileChange", [&] { PrzesuwCBOileChange(form); }); });

    DrawingView& view = *form.MAPA;
    auto select = std::make_shared<RodSelectTool>();
    select->OnSelection = [&form](const RodSelectionSummary& s) {
        RodEditPanel* panel = form.EdycOdcinkow;
        // An empty selection clears the panel and hides it; otherwise the panel opens at the right
        // with the summary.
        if (s.count == 0) {
            panel->Clear();
            panel->hide();
            return;
        }
        form.OpenPanelAtRight(panel);
        panel->ShowSelection(s);
    };
    view.RegisterTool(TToolMode::SelectRods, select);
    auto point = std::make_shared<PointParametersTool>();
    point->OnPicked = [&form] { ShowConnectionPointPanel(form); };
    // A pick that finds no connection point hides PanelPolacz.
    point->OnMissed = [&form] { form.PanelPolacz->hide(); };
    view.RegisterTool(TToolMode::PointParameters, point);
}
