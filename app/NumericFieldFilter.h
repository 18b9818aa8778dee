#pragma once
// Key filter of the numeric fields of the rod tools: the rules of
// model/NumericFields on a line edit. Enter moves the focus on where a field
// has a next one; a paste (keys, context menu, drop, middle button) stays only
// when the whole resulting text is a number of the field's form.

#include "model/NumericFields.h"

class QLineEdit;
class QWidget;

// Installs the filter on the field; `next` (may be null) gets the focus on Enter.
void InstallNumericKeyFilter(QLineEdit* field, NumericFieldForm form, QWidget* next = nullptr);
// The filter of a field named in NumericFieldRules: its form, and Enter to the
// field the rule names, looked up under `root`. No filter for another name.
void InstallNumericKeyFilterOf(QLineEdit* field, const QWidget* root);
inline void InstallNumericKeyFilter(QLineEdit* field, bool allowMinus, QWidget* next = nullptr)
{
    InstallNumericKeyFilter(field, allowMinus ? NumericFieldForm::Signed : NumericFieldForm::Unsigned, next);
}
