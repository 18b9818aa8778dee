#pragma once
// Key filter of the numeric fields of the rod tools: the rules of
// model/NumericFields on a line edit. Enter moves the focus on where a field
// has a next one; a paste (keys, context menu, drop, middle button) stays only
// when the whole resulting text is a number of the field's form.

#include "model/NumericFields.h"

#include <initializer_list>

class QLineEdit;
class QWidget;

// Installs the filter on the field; `next` (may be null) gets the focus on Enter.
void InstallNumericKeyFilter(QLineEdit* field, NumericFieldForm form, QWidget* next = nullptr);
// A panel's field with the name of its rule in NumericFieldRules (the name the
// panel gave it).
struct NamedField {
    const char* name;
    QLineEdit* field;
};
// The filters of a panel's fields: each field's form, and Enter to the field
// its rule names among `fields`. No filter for a name without a rule.
void InstallNumericKeyFilters(std::initializer_list<NamedField> fields);
inline void InstallNumericKeyFilter(QLineEdit* field, bool allowMinus, QWidget* next = nullptr)
{
    InstallNumericKeyFilter(field, allowMinus ? NumericFieldForm::Signed : NumericFieldForm::Unsigned, next);
}
