#pragma once
// A modal choice from a list with "OK" and "Anuluj".

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Builds the dialog (not shown); the caller owns it. The list is named
// "ComboInput_Lista", the buttons "ComboInput_OK" and "ComboInput_Anuluj".
QDialog* CreateComboInputForm(const QString& caption, const QString& prompt,
                              const QStringList& items, QWidget* parent = nullptr);

// Shows the dialog modally. `value` becomes "1" first and the chosen item's
// text only when the dialog is closed with "OK".
void ComboInputDialog(const QString& caption, const QString& prompt, const QStringList& items,
                      QString& value);
