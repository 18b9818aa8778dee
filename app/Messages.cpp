/*
 * Wraps the shared message box as an information box and a warning box, each with the program's
 * box caption and only OK. The char overloads convert UTF-8 text first.
 */
#include "app/Messages.h"

#include "app/MessageBox.h"

void ShowInformation(QWidget* parent, const char* text) { ShowInformation(parent, FixedText(text)); }

void ShowInformation(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, text, FixedText(Messages::BoxCaption), QMessageBox::Information, QMessageBox::Ok);
}

void ShowWarning(QWidget* parent, const char* text) { ShowWarning(parent, FixedText(text)); }

void ShowWarning(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, text, FixedText(Messages::BoxCaption), QMessageBox::Warning, QMessageBox::Ok);
}
