#pragma once
// No exception leaves a Qt slot or event handler: the menu commands, the keys
// and the mouse steps of the views run their work through this guard, which
// logs a failure and ends the event there. Commands show their own fixed
// message before they let an error go.

#include <QtGlobal>

#include <exception>

// The log line of a failure; out of memory, not even that.
inline void LogFailure(const char* what, const char* why) noexcept
{
    try {
        qWarning("%s: %s", what, why);
    } catch (...) {
    }
}

template <class Work>
void RunGuarded(const char* what, Work&& work) noexcept
{
    try {
        work();
    } catch (const std::exception& e) {
        LogFailure(what, e.what());
    } catch (...) {
        LogFailure(what, "unknown error");
    }
}

// A command handler `void handler(Form&)` as a guarded slot for a panel's
// button or close box.
template <class Form>
auto GuardedHandler(Form& form, const char* what, void (*handler)(Form&))
{
    return [&form, what, handler] { RunGuarded(what, [&] { handler(form); }); };
}
