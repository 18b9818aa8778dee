#include "app/commands/ViewOptions.h"

#include "app/TFORMA.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// The menu items and the toggle button showing an option: checked is true.
// An item whose command is bound leaves the option to its command, which
// shows the result through ShowViewOptions; the others write it themselves.
struct OptionCheck {
    const char* name;
    const char* handler;
    bool& (*option)(Document&);
};
constexpr OptionCheck kOptionChecks[] = {
    {"MenuUkryjZerdzieProj", "MenuUkryjZerdzieProjClick", [](Document& d) -> bool& { return d.LayerHidden[0]; }},
    {"MenuUkryjZerdzieKor", "MenuUkryjZerdzieKorClick", [](Document& d) -> bool& { return d.LayerHidden[1]; }},
    {"MenuUkryjZerdzieReal", "MenuUkryjZerdzieRealClick", [](Document& d) -> bool& { return d.LayerHidden[2]; }},
    {"MenuUkryjNumery", "MenuUkryjNumeryClick", [](Document& d) -> bool& { return d.RodNumbersHidden; }},
    {"MenuEdycjaPokazujM", "MenuEdycjaPokazujMClick", [](Document& d) -> bool& { return d.MeasuresShown; }},
    {"TOLM_check_Katy", nullptr, [](Document& d) -> bool& { return d.InclinationShown; }},
};

}  // namespace

void BindViewOptions(TFORMA& form)
{
    for (const OptionCheck& c : kOptionChecks) {
        QObject* item = form.findChild<QObject*>(QString::fromLatin1(c.name));
        auto write = [&form, c](bool checked) {
            if (!c.handler || !form.HasHandler(QString::fromLatin1(c.handler)))
                c.option(form.doc()) = checked;
        };
        if (auto* a = qobject_cast<QAction*>(item))
            QObject::connect(a, &QAction::toggled, &form, write);
        else if (auto* b = qobject_cast<QAbstractButton*>(item))
            QObject::connect(b, &QAbstractButton::toggled, &form, write);
    }
    ShowViewOptions(form);
}

void ShowViewOptions(TFORMA& form)
{
    for (const OptionCheck& c : kOptionChecks) {
        const bool checked = c.option(form.doc());
        QObject* item = form.findChild<QObject*>(QString::fromLatin1(c.name));
        if (auto* a = qobject_cast<QAction*>(item))
            a->setChecked(checked);
        else if (auto* b = qobject_cast<QAbstractButton*>(item))
            b->setChecked(checked);
    }
}
