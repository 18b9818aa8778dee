/*
 * Routes the execution table's commands to the panel's presenter and applies each returned step to
 * the window. Every command asks the presenter for a step and passes it to Apply. Apply mirrors
 * the panel, then shows the step's message or not-a-number box, redraws the section and moves the
 * focus when asked. The key-press variants of Enter and Next differ from the clicks only in moving
 * the focus. InstallExecutionTable wires the buttons through RunGuarded and the panel's callbacks
 * to these commands, all capturing the form by reference.
 */
#include "app/commands/ExecutionCommands.h"

#include "app/EventGuard.h"
#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/panels/ExecutionPanel.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// What every step leaves to the window: the panel mirrors the presenter, the
// message or the "not a number" box, the redraw, and the focus when asked.
void Apply(TFORMA& form, const RealStep& step, bool moveFocus)
{
    ExecutionPanel& panel = *form.PanelReal;
    // The panel is mirrored before any message box, so the box appears over the updated readings.
    panel.Mirror();
    if (!step.message.isEmpty())
        form.desktop().ShowInformation(&form, step.message);
    // Runs only when the step carries a bad reading.
    if (step.badReading)
        form.desktop().ShowNotANumber(&form, *step.badReading);
    if (step.redraw)
        form.RedrawSectionView();
    if (moveFocus)
        panel.Focus(step.focus);
}

// Each click runs the command inside RunGuarded under the given name. The button is the
// connection's context, so the connection ends with the button.
template <class Command>
void ConnectGuarded(QPushButton* button, TFORMA& form, const char* name, Command command)
{
    QObject::connect(button, &QPushButton::clicked, button,
                     [&form, name, command] { RunGuarded(name, [&] { command(form); }); });
}

} // namespace

void MenuRealizacjaClick(TFORMA& form)
{
    CancelTools(form);
    CloseDrawingToolbar(form);
    ExecutionPanel& panel = *form.PanelReal;
    const RealStep step = panel.Table().Open(form.doc());
    // A step that did not open the table is applied without showing the panel or moving the focus.
    if (!step.done) {
        Apply(form, step, false);
        return;
    }
    // The panel is mirrored before it is opened at the right, so it appears already filled. Apply
    // mirrors it again and moves the focus.
    panel.Mirror();
    form.OpenPanelAtRight(&panel);
    Apply(form, step, true);
}

void PanelReal_WprowadzClick(TFORMA& form)
{
    Apply(form, form.PanelReal->Table().Enter(form.doc()), false);
}

void PanelReal_NastepnyClick(TFORMA& form)
{
    Apply(form, form.PanelReal->Table().Next(form.doc()), false);
}

void PanelReal_WprowadzKeyPress(TFORMA& form)
{
    Apply(form, form.PanelReal->Table().Enter(form.doc()), true);
}

void PanelReal_NastepnyKeyPress(TFORMA& form)
{
    Apply(form, form.PanelReal->Table().Next(form.doc()), true);
}

void PanelReal_CofnijClick(TFORMA& form)
{
    Apply(form, form.PanelReal->Table().Undo(form.doc()), false);
}

void PanelReal_ZamknijClick(TFORMA& form)
{
    ExecutionPanel& panel = *form.PanelReal;
    // The Close step is applied before the panel hides. The tools are cancelled and the form
    // repainted afterwards.
    Apply(form, panel.Table().Close(), false);
    panel.hide();
    CancelTools(form);
    form.FormPaint();
}

void PanelReal_Pasek_ZamknijClick(TFORMA& form)
{
    // Only the presenter's Hide runs, not Close, and no repaint or tool cancel follows.
    form.PanelReal->Table().Hide();
    form.PanelReal->hide();
}

bool RealPorownDoClick(TFORMA& form)
{
    const QString message = form.PanelReal->Table().ClickComparedLayer();
    // An empty message means the choice is allowed.
    if (message.isEmpty())
        return true;
    form.desktop().ShowInformation(&form, message);
    return false;
}

void RealPorownDoChange(TFORMA& form)
{
    ExecutionPanel& panel = *form.PanelReal;
    // A refused choice puts the list back on the compared layer.
    panel.Table().SelectComparedLayer(form.doc(), panel.ComparedLayer()->currentIndex());
    panel.Mirror();
}

void InstallExecutionTable(TFORMA& form)
{
    ExecutionPanel& panel = *form.PanelReal;
    ConnectGuarded(panel.WprowadzButton(), form, "PanelReal_WprowadzClick", PanelReal_WprowadzClick);
    ConnectGuarded(panel.NastepnyButton(), form, "PanelReal_NastepnyClick", PanelReal_NastepnyClick);
    ConnectGuarded(panel.CofnijButton(), form, "PanelReal_CofnijClick", PanelReal_CofnijClick);
    ConnectGuarded(panel.ZamknijButton(), form, "PanelReal_ZamknijClick", PanelReal_ZamknijClick);
    // The title bar's close runs the hide-only command.
    panel.onClose = [&form] { PanelReal_Pasek_ZamknijClick(form); };
    panel.OnReadingEdited = [&form](RealField field, const QString& text) {
        form.PanelReal->Table().SetReading(field, text);
    };
    panel.OnWprowadzKey = [&form] { PanelReal_WprowadzKeyPress(form); };
    panel.OnNastepnyKey = [&form] { PanelReal_NastepnyKeyPress(form); };
    // The returned bool tells the panel whether to accept the click.
    panel.OnComparedLayerClick = [&form] { return RealPorownDoClick(form); };
    panel.OnComparedLayerChange = [&form] { RealPorownDoChange(form); };
}
