#pragma once
// Handler names bound to their commands, and the menu items and tool buttons
// that call each name: an item is enabled exactly while its handler is bound.
// Running a handler goes through the event guard, so no exception leaves the
// menu's or the button's slot.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;

// A button of a panel running a command under the event guard.
void OnClick(QAbstractButton* button, const char* what, std::function<void()> fn);

class CommandBinding {
public:
    // An item (QAction or button) that calls the handler; disabled until it is bound.
    void BindItem(QObject* item, const QString& handler);
    // Binds (or, with an empty function, unbinds) a handler and enables its items.
    void Set(const QString& handler, std::function<void()> fn);
    bool Has(const QString& handler) const { return m_handlers.contains(handler); }
    // Runs a bound handler; false when none is bound.
    bool Run(const QString& handler);
    // Runs it under the event guard.
    void Invoke(const QString& handler);

private:
    QHash<QString, std::function<void()>> m_handlers;
    QMultiHash<QString, QObject*> m_items;
};
