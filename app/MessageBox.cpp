/*
 * Sends each message box of the program through one function, which passes the request to a
 * replaceable hook when one is set and otherwise runs a modal QMessageBox.
 */
#include "app/MessageBox.h"

#include "app/Messages.h"

namespace {
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& text,
                                           const QString& caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons)
{
    // An empty std::function converts to false, so with no hook installed the real box is shown.
    if (Hook())
        return Hook()(parent, text, caption, icon, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

void ShowNotANumber(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, FixedText(Messages::NotANumber).arg(text), FixedText(Messages::QuestionCaption),
                   QMessageBox::Warning, QMessageBox::Ok);
}
