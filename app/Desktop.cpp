/*
 * Implements the non-virtual message helpers of Desktop on top of the virtual ShowMessageBox,
 * which each of them calls. Texts pass through FixedText, and the program's box caption is added.
 * A desktop that records ShowMessageBox therefore sees these boxes as well.
 */
#include "app/Desktop.h"

#include "app/Messages.h"

void Desktop::ShowInformation(QWidget* parent, const char* text) { ShowInformation(parent, FixedText(text)); }

void Desktop::ShowInformation(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, text, FixedText(Messages::BoxCaption), QMessageBox::Information, QMessageBox::Ok);
}

void Desktop::ShowWarning(QWidget* parent, const char* text) { ShowWarning(parent, FixedText(text)); }

void Desktop::ShowWarning(QWidget* parent, const QString& text)
{
    ShowMessageBox(parent, text, FixedText(Messages::BoxCaption), QMessageBox::Warning, QMessageBox::Ok);
}

void Desktop::ShowNotANumber(QWidget* parent, const QString& text)
{
    // arg fills the lowest-numbered placeholder of the fixed message with the field's text; this
    // box uses the question caption, not the box caption.
    ShowMessageBox(parent, FixedText(Messages::NotANumber).arg(text), FixedText(Messages::QuestionCaption),
                   QMessageBox::Warning, QMessageBox::Ok);
}
