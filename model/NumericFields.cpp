/*
 * Checks input for numeric line edits: a table gives each named field the form its text may take,
 * single typed keys are sorted into accept, drop, Enter or separator, and pasted text is judged as
 * a whole. Both checks take ',' and '.' alike as the decimal separator and allow minus only in
 * Signed fields.
 */
#include "model/NumericFields.h"

#include "drawing/Numbers.h"

namespace {

// The third entry, where set, names another field of this table: LE_PunktW_X leads to LE_PunktW_Y,
// and that to LE_RzednKonca.
constexpr NumericFieldRule kRules[] = {
    {"LE_NachNarz", NumericFieldForm::Signed, nullptr},
    {"LE_PrzesuwGD", NumericFieldForm::Unsigned, nullptr},
    {"LE_PrzesuwLP", NumericFieldForm::Unsigned, nullptr},
    {"LE_PunktW_X", NumericFieldForm::Signed, "LE_PunktW_Y"},
    {"LE_PunktW_Y", NumericFieldForm::Signed, "LE_RzednKonca"},
    {"LE_RzednKonca", NumericFieldForm::Signed, nullptr},
    {"LE_RzedWej", NumericFieldForm::Signed, nullptr},
    {"EdycOdc_Nachyl", NumericFieldForm::Signed, nullptr},
    {"EdycOdc_Numer", NumericFieldForm::Digits, nullptr},
    {"Opcje_DlugZerdzi", NumericFieldForm::Unsigned, nullptr},
    {"Opcje_PromZerdzi", NumericFieldForm::Unsigned, nullptr},
    // The pipe diameter: Enter does not apply it, the button "Zmień" does.
    {"Profil_DzPrzew", NumericFieldForm::Unsigned, nullptr},
};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

NumericKey ClassifyNumericKey(const QString& typed, const QString& fieldText, NumericFieldForm form)
{
    // An empty key text passes; more than one character is dropped.
    if (typed.size() != 1)
        return typed.isEmpty() ? NumericKey::Accept : NumericKey::Drop;
    const QChar c = typed.at(0);
    // Tab never reaches a field's own key handling: it moves the focus on.
    if (c == QChar(8) || c == QChar(9))
        return NumericKey::Accept;
    if (c == QChar(13))
        return NumericKey::Enter;
    if (isDigit(c))
        return NumericKey::Accept;
    if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && form != NumericFieldForm::Digits)
        return fieldText.contains(DecimalSeparator()) ? NumericKey::Drop : NumericKey::Separator;
    // A typed minus passes at any position; only pasted text keeps it to the first character.
    if (c == QLatin1Char('-') && form == NumericFieldForm::Signed)
        return NumericKey::Accept;
    return NumericKey::Drop;
}

std::optional<QString> JudgePastedText(const QString& resultingText, NumericFieldForm form)
{
    QString text = resultingText;
    const QChar sep = DecimalSeparator();
    int separators = 0;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            ++digits;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && form != NumericFieldForm::Digits) {
            // e.g. "-1.5" in a Signed field with ',' as separator returns "-1,5", while "-", "."
            // and "1.2.3" return nothing.
            text[i] = sep;
            ++separators;
        } else if (!(c == QLatin1Char('-') && i == 0 && form == NumericFieldForm::Signed)) {
            return std::nullopt;
        }
    }
    // An empty result is returned as is, though it holds no digit.
    if (text.isEmpty())
        return text;
    if (separators > 1 || digits == 0)
        return std::nullopt;
    return text;
}

std::span<const NumericFieldRule> NumericFieldRules() { return kRules; }

const NumericFieldRule* NumericFieldRuleOf(QStringView field)
{
    // First exact match; nullptr for a field not in the table.
    for (const NumericFieldRule& r : kRules)
        if (field == QLatin1String(r.field))
            return &r;
    return nullptr;
}
