#pragma once
// A modal choice from a list with "OK" and "Anuluj".

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// The dialog: its list is named "ComboInput_Lista", the buttons
// "ComboInput_OK" and "ComboInput_Anuluj".
class ComboInputForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    QComboBox* List() const { return m_list; }

private:
    friend ComboInputForm* CreateComboInputForm(const QString&, const QString&, const QStringList&, QWidget*);
    QComboBox* m_list = nullptr;
};

// Builds the dialog (not shown); the caller owns it.
ComboInputForm* CreateComboInputForm(const QString& caption, const QString& prompt,
                                     const QStringList& items, QWidget* parent = nullptr);

// Shows the dialog modally. `value` becomes "1" first and the chosen item's
// text only when the dialog is closed with "OK".
void ComboInputDialog(const QString& caption, const QString& prompt, const QStringList& items,
                      QString& value);
