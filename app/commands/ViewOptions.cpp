#include "app/commands/ViewOptions.h"

#include "app/TFORMA.h"

#include <QAbstractButton>
#include <QAction>

namespace {

// The menu items and the toggle button showing an option: checked is true.
struct OptionCheck {
    const char* name;
    bool& (*option)(Document&);
};
constexpr OptionCheck kOptionChecks[] = {
    {"MenuUkryjZerdzieProj", [](Document& d) -> bool& { return d.LayerHidden[0]; }},
    {"MenuUkryjZerdzieKor", [](Document& d) -> bool& { return d.LayerHidden[1]; }},
    {"MenuUkryjZerdzieReal", [](Document& d) -> bool& { return d.LayerHidden[2]; }},
    {"MenuUkryjNumery", [](Document& d) -> bool& { return d.RodNumbersHidden; }},
    {"MenuEdycjaPokazujM", [](Document& d) -> bool& { return d.MeasuresShown; }},
    {"TOLM_check_Katy", [](Document& d) -> bool& { return d.InclinationShown; }},
};

}  // namespace

void BindViewOptions(TFORMA& form)
{
    for (const OptionCheck& c : kOptionChecks) {
        QObject* item = form.findChild<QObject*>(QString::fromLatin1(c.name));
        auto write = [&form, c](bool checked) { c.option(form.doc()) = checked; };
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
