#pragma once
// No exception leaves a Qt slot or event handler: the menu commands, the keys
// and the mouse steps of the views run their work through this guard, which
// logs a failure and ends the event there. Commands show their own fixed
// message before they let an error go.

#include <QtGlobal>

#include <exception>

template <class Work>
void RunGuarded(const char* what, Work&& work) noexcept
{
    try {
        work();
    } catch (const std::exception& e) {
        qWarning("%s: %s", what, e.what());
    } catch (...) {
        qWarning("%s: unknown error", what);
    }
}

// A command handler `void handler(Form&)` as a guarded slot for a panel's
// button or close box.
template <class Form>
auto GuardedHandler(Form& form, const char* what, void (*handler)(Form&))
{
    return [&form, what, handler] { RunGuarded(what, [&] { handler(form); }); };
}
