#pragma once
// The key filter of the numeric fields of the rod tools and the options, as
// plain rules: which typed character a field lets through, where Enter goes,
// and whether a pasted text may stay.

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// What a field may hold: digits only (the rod number), a number without a sign
// (shifts, options), or a number that may be negative.
enum class NumericFieldForm { Digits, Unsigned, Signed };

// What the filter does with one typed character: drop it, let it through, put
// the program's decimal separator in its place, or treat it as Enter.
enum class NumericKey { Drop, Accept, Separator, Enter };

// Backspace, Tab and digits pass; ',' or '.' becomes the separator unless the
// text holds one already (never in a Digits field); '-' passes, at any place,
// in a Signed field only; Enter is Enter; anything else is dropped.
NumericKey ClassifyNumericKey(const QString& typed, const QString& fieldText, NumericFieldForm form);
inline NumericKey ClassifyNumericKey(const QString& typed, const QString& fieldText, bool allowMinus)
{
    return ClassifyNumericKey(typed, fieldText, allowMinus ? NumericFieldForm::Signed : NumericFieldForm::Unsigned);
}

// A field's text after a paste, judged as a whole: with ',' and '.' made the
// program's separator it must be empty or a number of the field's form
// (digits, at most one separator, a leading '-' in a Signed field). Returns the
// text to put in the field, or nothing when the paste is refused.
std::optional<QString> JudgePastedText(const QString& resultingText, NumericFieldForm form);

// The numeric fields by objectName: their form and the field Enter moves the
// focus to (null: Enter is dropped).
struct NumericFieldRule {
    const char* field;
    NumericFieldForm form;
    const char* enterFocus;
};
std::span<const NumericFieldRule> NumericFieldRules();
const NumericFieldRule* NumericFieldRuleOf(QStringView field);
