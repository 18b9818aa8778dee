#pragma once
// The application's message box, replaceable so that tests can answer it.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

using MessageBoxHook = std::function<QMessageBox::StandardButton(
    QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)>;

// Shows a modal box (or asks the installed hook) and returns the button chosen.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text,
                                           const QString& caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons);

// Installs a hook in place of the real box; an empty hook restores the box.
// Returns the hook that was installed before.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// A field's text that is not a number: the program's own message in place of a
// conversion error.
void ShowNotANumber(QWidget* parent, const QString& text);
