#include "app/commands/ViewOptions.h"

#include "app/TFORMA.h"

#include <QAction>
#include <QToolButton>

namespace {

// The menu items and the toggle button showing an option: checked is true.
// An item whose command is bound leaves the option to its command, which
// shows the result through ShowViewOptions; the others write it themselves.
struct OptionCheck {
    QAction* MainMenuItems::*item;  // a menu item, or
    QToolButton* ToolBarItems::*button;
    const char* handler;
    bool& (*option)(Document&);
};
constexpr OptionCheck kOptionChecks[] = {
    {&MainMenuItems::MenuUkryjZerdzieProj, nullptr, "MenuUkryjZerdzieProjClick",
     [](Document& d) -> bool& { return d.Settings.LayerHidden[0]; }},
    {&MainMenuItems::MenuUkryjZerdzieKor, nullptr, "MenuUkryjZerdzieKorClick",
     [](Document& d) -> bool& { return d.Settings.LayerHidden[1]; }},
    {&MainMenuItems::MenuUkryjZerdzieReal, nullptr, "MenuUkryjZerdzieRealClick",
     [](Document& d) -> bool& { return d.Settings.LayerHidden[2]; }},
    {&MainMenuItems::MenuUkryjNumery, nullptr, "MenuUkryjNumeryClick",
     [](Document& d) -> bool& { return d.Settings.RodNumbersHidden; }},
    {&MainMenuItems::MenuEdycjaPokazujM, nullptr, "MenuEdycjaPokazujMClick",
     [](Document& d) -> bool& { return d.Settings.MeasuresShown; }},
    {nullptr, &ToolBarItems::TOLM_check_Katy, nullptr, [](Document& d) -> bool& { return d.Settings.InclinationShown; }},
};

}  // namespace

void BindViewOptions(TFORMA& form)
{
    for (const OptionCheck& c : kOptionChecks) {
        auto write = [&form, c](bool checked) {
            if (!c.handler || !form.HasHandler(QString::fromLatin1(c.handler)))
                c.option(form.doc()) = checked;
        };
        if (c.item)
            QObject::connect(form.Menu.*c.item, &QAction::toggled, &form, write);
        else
            QObject::connect(form.Bars.*c.button, &QAbstractButton::toggled, &form, write);
    }
    ShowViewOptions(form);
}

void ShowViewOptions(TFORMA& form)
{
    for (const OptionCheck& c : kOptionChecks) {
        const bool checked = c.option(form.doc());
        if (c.item)
            (form.Menu.*c.item)->setChecked(checked);
        else
            (form.Bars.*c.button)->setChecked(checked);
    }
}
