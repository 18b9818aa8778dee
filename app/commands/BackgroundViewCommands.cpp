/*
 * Turns, hides and crops the section's background and undoes a crop, then brings the window in
 * line. The quarter turns and the hide switch change the model first and, only when it changed,
 * recompute the scroll bars inside one redraw batch. The crop command only prepares the crop tool
 * on the section. The undo of a crop resets the view's element indexes before it fits the view.
 */
#include "app/commands/BackgroundViewCommands.h"

#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ViewOptions.h"
#include "app/commands/ZoomCommands.h"
#include "app/views/PaintBox.h"
#include "model/BackgroundCommands.h"

#include <QAction>
#include <QToolButton>

namespace {

// Returns early when TurnBackground reports no turn, so no batch is opened and nothing is redrawn.
void Turn(TFORMA& form, QuarterTurn turn)
{
    if (!TurnBackground(form.doc(), turn))
        return;
    // The turned drawing has other extents; the bars follow them. The batch
    // redraws once at its end.
    RedrawBatch batch(form.Gate());
    form.UpdateScrollBars();
    batch.End();
}

}  // namespace

// Both left-turn menu items run the same quarter turn.
void MenuWidok_ObrMLewoClick(TFORMA& form) { MenuWidok_ObrWLewoClick(form); }
void MenuWidok_ObrMPrawoClick(TFORMA& form) { MenuWidok_ObrWPrawoClick(form); }
void MenuWidok_ObrWLewoClick(TFORMA& form) { Turn(form, QuarterTurn::Left); }
void MenuWidok_ObrWPrawoClick(TFORMA& form) { Turn(form, QuarterTurn::Right); }

void ShowBackgroundHiddenMark(TFORMA& form, bool hidden)
{
    form.Menu.Menu_UkryjMape->setChecked(hidden);
    form.Bars.TOLM_btnUkryjMape->setChecked(hidden);
}

void Menu_UkryjMapeClick(TFORMA& form)
{
    // The value ToggleBackgroundHidden returns is the new hidden state, which the menu item and
    // the button are set to before the redraw.
    ShowBackgroundHiddenMark(form, ToggleBackgroundHidden(form.doc()));
    RedrawBatch batch(form.Gate());
    form.UpdateScrollBars();
    batch.End();
}

void MenuObetnijPodkladClick(TFORMA& form)
{
    // The previous tool ends before the crop help, the cursor and the crop mode are set. The mode
    // is written last, on the section's state.
    CancelTools(form);
    form.SetStatusText(0, FixedText(Messages::CropHelp));
    CloseDrawingToolbar(form);
    form.MAPA_pbxMapa->setCursorIndex(CropToolCursor);
    form.doc().Section.ToolMode = TToolMode::Crop;
}

void MenuCofZmPodkClick(TFORMA& form)
{
    if (!RestoreBackgroundFromUndo(form.doc()))
        return;
    // The elements the view kept indexes of are gone.
    form.MAPA->ResetIndexes();
    MENU_Powiekszenie_DopasujClick(form);
}

void MenuEdycjaPokazujMClick(TFORMA& form)
{
    // The flag flips on each call, and ShowViewOptions then runs with the new value.
    form.doc().Settings.MeasuresShown = !form.doc().Settings.MeasuresShown;
    ShowViewOptions(form);
}
