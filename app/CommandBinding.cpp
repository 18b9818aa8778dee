/*
 * Keeps handler names mapped both to their functions and to the actions or buttons that call them.
 * Set stores or removes the function and enables or disables every item already bound to that
 * name. Triggered items go through Invoke, which runs the function under RunGuarded so no
 * exception leaves the slot.
 */
#include "app/CommandBinding.h"

#include "app/EventGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>

void CommandBinding::BindItem(QObject* item, const QString& handler)
{
    // A multi-hash, so several items can share one handler name.
    m_items.insert(handler, item);
    if (auto* a = qobject_cast<QAction*>(item)) {
        // BindItem always disables the item, so items must be bound before Set is called for their
        // handler.
        a->setEnabled(false);
        QObject::connect(a, &QAction::triggered, a, [this, a, handler] {
            // Qt has toggled the check mark already; undo that, the handler sets it.
            if (a->isCheckable()) {
                const QSignalBlocker block(a);
                // The blocker stops a second toggled signal; e.g. an unchecked item that is
                // clicked is checked by Qt, unchecked here, and then set by the handler.
                a->setChecked(!a->isChecked());
            }
            Invoke(handler);
        });
    } else if (auto* b = qobject_cast<QAbstractButton*>(item)) {
        b->setEnabled(false);
        QObject::connect(b, &QAbstractButton::clicked, b, [this, handler] { Invoke(handler); });
    }
}

void CommandBinding::Set(const QString& handler, std::function<void()> fn)
{
    const bool on = bool(fn);
    if (on)
        m_handlers.insert(handler, std::move(fn));
    else
        m_handlers.remove(handler);
    for (QObject* o : m_items.values(handler)) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(on);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(on);
    }
}

bool CommandBinding::Run(const QString& handler)
{
    auto it = m_handlers.constFind(handler);
    if (it == m_handlers.constEnd())
        return false;
    // The copy keeps the function alive even if it calls Set and replaces or removes its own hash
    // entry.
    const std::function<void()> fn = *it;  // the handler may rebind itself
    fn();
    return true;
}

void CommandBinding::Invoke(const QString& handler)
{
    // A false result from Run is ignored, so an unbound name does nothing.
    RunGuarded(qPrintable(handler), [&] { Run(handler); });
}

void OnClick(QAbstractButton* button, const char* what, std::function<void()> fn)
{
    // Only the pointer `what` is captured, so its text must stay valid as long as the connection
    // does.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [what, fn = std::move(fn)] { RunGuarded(what, fn); });
}
