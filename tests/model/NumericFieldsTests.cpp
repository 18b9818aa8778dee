/*
 * Checks the numeric input rules for named edit fields, running every test once with '.' and once
 * with ',' as the decimal separator. SetUp installs the separator for the run and TearDown puts
 * back '.', so other tests see the usual state. Typed keys are classified per field form as
 * accepted, dropped, separator or Enter. Enter moves focus only along the entry-panel chain, and
 * pasted text is either refused whole or returned with its separator rewritten to the current one.
 */
#include "model/NumericFields.h"

#include "drawing/Numbers.h"

#include <gtest/gtest.h>

namespace {

class NumericFields : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override { SetDecimalSeparator(GetParam()); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

// Throws when the name is unknown, so a misspelt field name fails the test instead of
// dereferencing a null rule.
const NumericFieldRule& rule(const char* field)
{
    const NumericFieldRule* r = NumericFieldRuleOf(QString::fromLatin1(field));
    if (!r)
        throw std::runtime_error(field);
    return *r;
}

TEST_P(NumericFields, TypedKeysPerField)
{
    // The text already holds one separator, so both ',' and '.' are dropped. Either key counts as
    // a separator, whichever one is current.
    const QString sep(DecimalSeparator());
    struct Row {
        const char* field;
        const char* typed;
        const char* text;
        NumericKey expected;
    };
    const Row rows[] = {
        // The rod number: digits and backspace only.
        {"EdycOdc_Numer", "7", "", NumericKey::Accept},
        {"EdycOdc_Numer", ",", "1", NumericKey::Drop},
        {"EdycOdc_Numer", ".", "1", NumericKey::Drop},
        {"EdycOdc_Numer", "-", "", NumericKey::Drop},
        {"EdycOdc_Numer", "\b", "12", NumericKey::Accept},
        // Signed fields: '-' anywhere, one separator.
        {"EdycOdc_Nachyl", "-", "12", NumericKey::Accept},
        {"EdycOdc_Nachyl", ",", "1", NumericKey::Separator},
        {"LE_PunktW_X", ".", "", NumericKey::Separator},
        {"LE_RzedWej", "-", "", NumericKey::Accept},
        {"LE_NachNarz", "e", "1", NumericKey::Drop},
        // Shifts and options: no '-'.
        {"LE_PrzesuwGD", "-", "", NumericKey::Drop},
        {"LE_PrzesuwLP", ",", "1", NumericKey::Separator},
        {"Opcje_DlugZerdzi", "-", "4", NumericKey::Drop},
        {"Opcje_PromZerdzi", "3", "3", NumericKey::Accept},
        {"Opcje_DlugZerdzi", "\r", "4", NumericKey::Enter},
        {"Opcje_PromZerdzi", "+", "", NumericKey::Drop},
        {"LE_RzednKonca", "\x1b", "", NumericKey::Drop},
    };
    for (const Row& r : rows) {
        const NumericFieldRule& f = rule(r.field);
        EXPECT_EQ(ClassifyNumericKey(QString::fromLatin1(r.typed), QString::fromLatin1(r.text), f.form), r.expected)
            << r.field << " " << r.typed;
    }
    // A second separator is refused, whichever key is typed.
    for (const char* key : {",", "."}) {
        EXPECT_EQ(ClassifyNumericKey(QString::fromLatin1(key), QStringLiteral("4") + sep, NumericFieldForm::Unsigned),
                  NumericKey::Drop);
    }
}

TEST_P(NumericFields, EnterMovesOnOnlyInTheEntryPanel)
{
    // Only LE_PunktW_X and LE_PunktW_Y have an Enter target, forming the chain X to Y to
    // LE_RzednKonca. Every other rule has a null enterFocus.
    for (const NumericFieldRule& r : NumericFieldRules()) {
        const QString name = QString::fromLatin1(r.field);
        const QString next = r.enterFocus ? QString::fromLatin1(r.enterFocus) : QString();
        if (name == QLatin1String("LE_PunktW_X"))
            EXPECT_EQ(next, QStringLiteral("LE_PunktW_Y"));
        else if (name == QLatin1String("LE_PunktW_Y"))
            EXPECT_EQ(next, QStringLiteral("LE_RzednKonca"));
        else
            EXPECT_TRUE(next.isEmpty()) << r.field;
    }
    EXPECT_EQ(NumericFieldRuleOf(u"LE_Unknown"), nullptr);
}

TEST_P(NumericFields, PastedTextIsJudgedWhole)
{
    const QString sep(DecimalSeparator());
    struct Row {
        NumericFieldForm form;
        const char* text;
        const char* expected; // null: refused
    };
    const Row rows[] = {
        {NumericFieldForm::Digits, "12", "12"},
        {NumericFieldForm::Digits, "", ""},
        {NumericFieldForm::Digits, "1.5", nullptr},
        {NumericFieldForm::Digits, "-3", nullptr},
        {NumericFieldForm::Digits, " 3", nullptr},
        {NumericFieldForm::Unsigned, "4,6", "4#6"},
        {NumericFieldForm::Unsigned, "4.6", "4#6"},
        {NumericFieldForm::Unsigned, ".5", "#5"},
        {NumericFieldForm::Unsigned, "4.6.1", nullptr},
        {NumericFieldForm::Unsigned, "-4", nullptr},
        {NumericFieldForm::Unsigned, "1e3", nullptr},
        {NumericFieldForm::Unsigned, ",", nullptr},
        {NumericFieldForm::Signed, "-2,5", "-2#5"},
        {NumericFieldForm::Signed, "2-5", nullptr},
        {NumericFieldForm::Signed, "-", nullptr},
        {NumericFieldForm::Signed, "--1", nullptr},
        {NumericFieldForm::Signed, "12 m", nullptr},
    };
    for (const Row& r : rows) {
        // In the expected text, '#' stands for the current separator. "4.6" and "4,6" both come
        // back with it, a second separator or an exponent refuses the whole text, and '-' is
        // allowed only first in the Signed form.
        const std::optional<QString> got = JudgePastedText(QString::fromLatin1(r.text), r.form);
        if (!r.expected) {
            EXPECT_FALSE(got) << r.text;
            continue;
        }
        ASSERT_TRUE(got) << r.text;
        EXPECT_EQ(*got, QString::fromLatin1(r.expected).replace(QLatin1Char('#'), sep)) << r.text;
        double v = 0;
        // Each text that is accepted must also parse as a number under either separator.
        EXPECT_TRUE(TryStrToFloatAnySep(*got, v)) << r.text;
    }
}

// Runs every test in the suite once per separator.
INSTANTIATE_TEST_SUITE_P(Separators, NumericFields, ::testing::Values(QChar('.'), QChar(',')));

} // namespace
