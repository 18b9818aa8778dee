#pragma once
// Key filter of the numeric fields of the rod tools: digits and backspace,
// one decimal separator (',' or '.' typed become the program's separator),
// '-' where negative values make sense, Enter moving the focus on where a
// field has a next one, Tab moving the focus as everywhere. Every other typed
// character is dropped.

#include <QString>

class QLineEdit;
class QWidget;

// Installs the filter on the field; `next` (may be null) gets the focus on Enter.
void InstallNumericKeyFilter(QLineEdit* field, bool allowMinus, QWidget* next = nullptr);

// What the filter does with one typed character: drop it, let it through,
// or put the program's decimal separator in its place.
enum class NumericKey { Drop, Accept, Separator, Enter };
NumericKey ClassifyNumericKey(const QString& typed, const QString& fieldText, bool allowMinus);
