/*
 * Handlers for the two floating property windows, "Właściwości obiektów" and "Edytor tekstu", and
 * the wiring that connects their controls. A typical handler reads one control of its window and
 * applies the value to the visible view's drawing through the model tools. It may also store the
 * value in the document's Scratch.EditElement, so the next element drawn takes it, and then
 * redraws the view. Showing or hiding a window also sets the check mark of its menu item, and the
 * menu handlers read that mark to decide which way to toggle. The text buttons store, change or
 * cancel the text and then empty the window.
 */
#include "app/commands/PropertiesCommands.h"

#include "app/TFORMA.h"
#include "app/ColorBox.h"
#include "app/EventGuard.h"
#include "app/panels/PropertiesPanels.h"
#include "drawing/TextStyles.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>

namespace {

// The drawing of the visible view; null without one.
GGrafika* VisibleDrawing(TFORMA& form)
{
    DrawingView* v = form.VisibleView();
    return v ? v->Drawing() : nullptr;
}

void RedrawVisible(TFORMA& form)
{
    if (DrawingView* v = form.VisibleView())
        v->Redraw();
}

void ShowPanelBelow(TFORMA& form, FloatingPanel* panel, const FloatingPanel* other, QAction* item)
{
    // The window opens at x 37, with its top at 26 plus the other window's height when that one is
    // shown, so the two stack; for example, a shown neighbour 200 high puts the top at 226.
    const int top = other->isVisible() ? other->height() + 26 : 26;
    form.OpenPanelAt(panel, 37, top);
    // The menu handlers toggle by reading this check mark, so it must follow every show and hide.
    item->setChecked(true);
}

void HidePanel(FloatingPanel* panel, QAction* item)
{
    panel->hide();
    item->setChecked(false);
}

}  // namespace

// ---------------------------------------------------------------- object properties

void MenuEdycja_WlascObClick(TFORMA& form)
{
    // A checked item means the window is shown, so the click hides it; otherwise the click shows
    // it below the text window.
    if (form.Menu.MenuEdycja_WlascOb->isChecked())
        HidePanel(form.PanelWlascOb, form.Menu.MenuEdycja_WlascOb);
    else
        ShowPanelBelow(form, form.PanelWlascOb, form.PanelWlascTekst, form.Menu.MenuEdycja_WlascOb);
}

void PanelWlasOb_PasekZamknijClick(TFORMA& form) { HidePanel(form.PanelWlascOb, form.Menu.MenuEdycja_WlascOb); }

// The click marks the selection first, so the following change handler's ColourMarked has marked
// elements to act on.
void EDYTGRAF_CB_KolLClick(TFORMA& form) { MarkSelectedForChange(VisibleDrawing(form)); }

void EDYTGRAF_CB_StylLClick(TFORMA& form) { MarkSelectedForChange(VisibleDrawing(form)); }

void EDYTGRAF_CB_KolLChange(TFORMA& form)
{
    const TColor colour = form.PanelWlascOb->LineColour()->selectedColor();
    ColourMarked(form.doc(), VisibleDrawing(form), colour);
    RedrawVisible(form);
    // Stored after the redraw, so the next element drawn takes the same colour as the marked ones.
    form.doc().Scratch.EditElement.LineColor = colour;
}

void EDYTGRAF_CB_StylLChange(TFORMA& form)
{
    const int i = form.PanelWlascOb->Style()->currentIndex();
    StyleMarked(form.doc(), VisibleDrawing(form), i);
    // Only solid and dash become the next element's style; any other index changes the marked
    // elements only.
    if (i == lsSolid || i == lsDash)
        form.doc().Scratch.EditElement.LineStyle = i;
    RedrawVisible(form);
}

void EDYTGRAF_UD_GrLClick(TFORMA& form)
{
    const int width = form.PanelWlascOb->Width()->value();
    WidenMarked(form.doc(), VisibleDrawing(form), width);
    // A width of 0 still reaches WidenMarked but is never kept as the next element's width.
    if (width > 0)
        form.doc().Scratch.EditElement.LineWidth = width;
    RedrawVisible(form);
}

void EDYTGRAF_UD_GrLMouseUp(TFORMA& form)
{
    QSpinBox* w = form.PanelWlascOb->Width();
    if (w->value() == 0) {
        // While the blocker lives, setValue(1) emits no change signal, so correcting 0 to 1 runs
        // no handler.
        const QSignalBlocker block(w);
        w->setValue(1);
    }
}

void LoadLineAttributePanel(TFORMA& form, const GGrafika& drawing)
{
    // Without a selection the result is empty and the window keeps what it showed.
    if (const auto a = SelectedLineAttributes(drawing))
        form.PanelWlascOb->ShowAttributes(*a);
}

void ResetLineAttributePanel(TFORMA& form) { form.PanelWlascOb->ShowAttributes(LineAttributes{0, -1, 0}); }

LineAttributes ApplyLineAttributes(TFORMA& form) { return form.PanelWlascOb->Attributes(); }

// ---------------------------------------------------------------- text editor

void ShowTextWindow(TFORMA& form)
{
    // The neighbour passed here is the object window, so the text window stacks below it when it
    // is shown.
    ShowPanelBelow(form, form.PanelWlascTekst, form.PanelWlascOb, form.Menu.MenuEdycja_WlascTekst);
}

void MenuEdycja_WlascTekstClick(TFORMA& form)
{
    if (form.Menu.MenuEdycja_WlascTekst->isChecked())
        HidePanel(form.PanelWlascTekst, form.Menu.MenuEdycja_WlascTekst);
    else
        ShowTextWindow(form);
}

void GRAF_btnZamknijClick(TFORMA& form) { HidePanel(form.PanelWlascTekst, form.Menu.MenuEdycja_WlascTekst); }

void GRAF_edtTekstChange(TFORMA& form)
{
    // Each edit of the text field lays out the live text again and redraws, so the drawing follows
    // typing.
    LayOutLiveText(form.doc(), form.PanelWlascTekst->Text());
    RedrawVisible(form);
}

void GRAF_updCzcionkaClick(TFORMA& form)
{
    Document& d = form.doc();
    // The annotation tools take the size as it is when they place a text.
    if (d.Profile.ToolMode == TToolMode::LevelAnnotation || d.Profile.ToolMode == TToolMode::DepthAnnotation)
        return;
    const TextEditorPanel& p = *form.PanelWlascTekst;
    ChangeTextSize(d, p.Size()->value(), p.Text(), d.SheetUnitsPerPixel);
    RedrawVisible(form);
}

void GRAF_cmbAtrybutyCzcionkiChange(TFORMA& form)
{
    ApplyFontStyle(form.doc().Scratch.EditElement, form.PanelWlascTekst->FontStyle()->currentIndex());
    RedrawVisible(form);
}

void GRAF_clbKolorLiniiChange(TFORMA& form)
{
    // The text colour goes into the same LineColor field that the object window's colour box sets.
    form.doc().Scratch.EditElement.LineColor = form.PanelWlascTekst->TextColour()->selectedColor();
    RedrawVisible(form);
}

namespace {

// The window after a text was stored or given up.
void EmptyTextWindow(TextEditorPanel& p)
{
    p.ShowText(QString());
    // All three buttons (Enter, Change, Cancel) are disabled, so none is offered without a text.
    p.EnableButtons(false, false, false);
}

}  // namespace

void GRAF_btnWprowadzClick(TFORMA& form)
{
    DrawingView* v = form.VisibleView();
    // Without a visible view nothing is stored and the window keeps its text and buttons.
    if (!v)
        return;
    StoreNewText(form.doc(), v->IsSection());
    // The bar ranges are refreshed after the text is stored and before the redraw, so they reflect
    // the drawing that now holds it.
    v->UpdateBarRanges();
    EmptyTextWindow(*form.PanelWlascTekst);
    v->Redraw();
}

void GRAF_btnZmienClick(TFORMA& form)
{
    DrawingView* v = form.VisibleView();
    if (!v)
        return;
    // An index made stale by a delete or an undo stores nothing.
    StoreEditedText(form.doc(), v->Drawing(), v->Input().EditedElementIndex, v->IsSection());
    // The same end state as EmptyTextWindow, but the buttons are disabled only after the redraw.
    form.PanelWlascTekst->ShowText(QString());
    v->UpdateBarRanges();
    v->Redraw();
    form.PanelWlascTekst->EnableButtons(false, false, false);
}

void GRAF_btnAnulujClick(TFORMA& form)
{
    EmptyTextWindow(*form.PanelWlascTekst);
    DrawingView* v = form.VisibleView();
    // With no view, a null drawing and index -1 are passed, and the window has already been
    // emptied either way.
    CancelText(form.doc(), v ? v->Drawing() : nullptr, v ? v->Input().EditedElementIndex : -1);
    RedrawVisible(form);
}

void ResetTextPanel(TFORMA& form)
{
    TextEditorPanel& p = *form.PanelWlascTekst;
    p.ShowSize(DefaultTextSize);
    // Colour 0 is black and style 0 is the first entry, as the window shows after a reset.
    p.ShowColour(0);
    p.ShowText(QString());
    p.ShowStyle(0);
    p.EnableButtons(false, false, false);
    GElement& e = form.doc().Scratch.EditElement;
    e.Text.clear();
    // Clearing the text and setting esNormal leaves no text pending in EditElement.
    e.State = esNormal;
}

void LoadTextPanel(TFORMA& form)
{
    TextEditorPanel& p = *form.PanelWlascTekst;
    const Document& d = form.doc();
    const GElement& e = d.Scratch.EditElement;
    // Only Change and Cancel are enabled here; Enter keeps the state it had.
    p.ChangeButton()->setEnabled(true);
    p.CancelButton()->setEnabled(true);
    p.ShowSize(TextSizeOf(e, d.SheetUnitsPerPixel));
    p.ShowText(e.Text);
    p.ShowColour(e.LineColor);
    // FontStyleIndexOf receives the combo box's current index together with the element.
    p.ShowStyle(FontStyleIndexOf(e, p.FontStyle()->currentIndex()));
}

void TextWindowFollowsTool(TFORMA& form)
{
    TextEditorPanel& p = *form.PanelWlascTekst;
    const GElement& e = form.doc().Scratch.EditElement;
    // A text picked for editing is the edit tool's and stays with "Zmień".
    if (p.ChangeButton()->isEnabled() || (e.Kind == ekText && e.InProgress))
        return;
    EmptyTextWindow(p);
}

void BeforeTextPlaced(TFORMA& form)
{
    TextEditorPanel& p = *form.PanelWlascTekst;
    // The window is shown and raised before the click anchors the text, and starts empty with its
    // buttons disabled.
    p.show();
    p.raise();
    p.ShowText(QString());
    p.EnableButtons(false, false, false);
}

void AfterTextPlaced(TFORMA& form)
{
    TextEditorPanel& p = *form.PanelWlascTekst;
    // After anchoring, Enter and Cancel are enabled and Change is not; focus goes to the text
    // field so typing lands there.
    p.EnableButtons(true, false, true);
    p.TextField()->setFocus();
}

// ---------------------------------------------------------------- wiring

void InstallPropertyWindows(TFORMA& form)
{
    // Every reaction runs under the event guard, as the menu commands do.
    auto run = [&form](const char* what, void (*command)(TFORMA&)) {
        // Each callback captures form by reference, so form must outlive both windows; the
        // handler's name goes to RunGuarded with the call.
        return std::function<void()>([&form, what, command] { RunGuarded(what, [&] { command(form); }); });
    };
    ObjectPropertiesPanel& o = *form.PanelWlascOb;
    o.onClose = run("PanelWlasOb_PasekZamknijClick", PanelWlasOb_PasekZamknijClick);
    o.OnColourClick = run("EDYTGRAF_CB_KolLClick", EDYTGRAF_CB_KolLClick);
    o.OnColourChange = run("EDYTGRAF_CB_KolLChange", EDYTGRAF_CB_KolLChange);
    o.OnStyleClick = run("EDYTGRAF_CB_StylLClick", EDYTGRAF_CB_StylLClick);
    o.OnStyleChange = run("EDYTGRAF_CB_StylLChange", EDYTGRAF_CB_StylLChange);
    o.OnWidthClick = run("EDYTGRAF_UD_GrLClick", EDYTGRAF_UD_GrLClick);
    o.OnWidthMouseUp = run("EDYTGRAF_UD_GrLMouseUp", EDYTGRAF_UD_GrLMouseUp);

    TextEditorPanel& t = *form.PanelWlascTekst;
    t.onClose = run("GRAF_btnZamknijClick", GRAF_btnZamknijClick);
    t.OnTextChange = run("GRAF_edtTekstChange", GRAF_edtTekstChange);
    t.OnSizeClick = run("GRAF_updCzcionkaClick", GRAF_updCzcionkaClick);
    t.OnStyleChange = run("GRAF_cmbAtrybutyCzcionkiChange", GRAF_cmbAtrybutyCzcionkiChange);
    t.OnColourChange = run("GRAF_clbKolorLiniiChange", GRAF_clbKolorLiniiChange);
    // With the panel as the connection's context object, Qt drops these connections when the panel
    // is destroyed.
    QObject::connect(t.EnterButton(), &QPushButton::clicked, &t, run("GRAF_btnWprowadzClick", GRAF_btnWprowadzClick));
    QObject::connect(t.ChangeButton(), &QPushButton::clicked, &t, run("GRAF_btnZmienClick", GRAF_btnZmienClick));
    QObject::connect(t.CancelButton(), &QPushButton::clicked, &t, run("GRAF_btnAnulujClick", GRAF_btnAnulujClick));
}
