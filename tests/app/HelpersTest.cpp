// Translation files and the list-choice dialog.

#include "app/ComboInputDialog.h"
#include "app/Translation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// One PO text carries a header entry, an entry under a msgctxt, an entry whose msgid and msgstr
// run over continuation lines with escaped quotes and newlines, a fuzzy entry and an entry with an
// empty msgstr. Only the context entry and the continued entry are expected to become
// translations, which is why entryCount is 2.
TEST(PoTranslator, ReadsContextsContinuationsAndEscapes)
{
    PoTranslator t;
    t.addPoText(QString::fromUtf8(
        "# header\n"
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "msgctxt \"QFileDialog\"\n"
        "msgid \"Look in:\"\n"
        "msgstr \"Szukaj w:\"\n"
        "\n"
        "msgid \"Line one\\n\"\n"
        "\"line two\"\n"
        "msgstr \"\"\n"
        "\"Wiersz \\\"pierwszy\\\"\\n\"\n"
        "\"wiersz drugi\"\n"
        "\n"
        "#, fuzzy\n"
        "msgid \"Unsure\"\n"
        "msgstr \"Niepewne\"\n"
        "\n"
        "msgid \"Untranslated\"\n"
        "msgstr \"\"\n"));
    EXPECT_EQ(t.translate("QFileDialog", "Look in:", nullptr, -1), QStringLiteral("Szukaj w:"));
    // An entry read with msgctxt answers only under that context: the same source text asked under
    // another context gives an empty string, meaning no translation.
    EXPECT_EQ(t.translate("Other", "Look in:", nullptr, -1), QString());
    // The quoted pieces of each field are joined before lookup, and the escapes \" and \n become a
    // quote and a newline, both in the key and in the translation.
    EXPECT_EQ(t.translate("Any", "Line one\nline two", nullptr, -1),
              QStringLiteral("Wiersz \"pierwszy\"\nwiersz drugi"));
    // A "#, fuzzy" flag and an empty msgstr both leave the source untranslated, so translate
    // returns an empty string for them.
    EXPECT_EQ(t.translate("Any", "Unsure", nullptr, -1), QString());
    EXPECT_EQ(t.translate("Any", "Untranslated", nullptr, -1), QString());
    EXPECT_EQ(t.translate("Any", "", nullptr, -1), QString());  // the header is no entry
    EXPECT_EQ(t.entryCount(), 2);
}

TEST(PoTranslator, MissingFileLeavesTextsAsTheyAre)
{
    PoTranslator t;
    // A path that cannot be opened makes loadPo return false and adds nothing to the translator.
    EXPECT_FALSE(t.loadPo(QStringLiteral("/nonexistent/Lang/LR_Const.pl.po")));
    EXPECT_TRUE(t.isEmpty());
    QTemporaryDir dir;
    // The temporary folder is empty, so it has no language files; the test asks only for a
    // non-negative result.
    EXPECT_EQ(InstallTranslations(dir.path()) >= 0, true);  // no Lang folder: no crash
}

TEST(PoTranslator, ProgramFilesAreReadable)
{
    // Both PO files in the source tree must parse and give at least one entry each.
    for (const char* name : {"resources/Lang/LR_Const.pl.po", "resources/Lang/lclstrconsts.pl.po"}) {
        PoTranslator t;
        ASSERT_TRUE(t.loadPo(QStringLiteral(KORVALINEX_SOURCE_DIR "/") + QString::fromLatin1(name)))
            << name;
        EXPECT_FALSE(t.isEmpty()) << name;
    }
}

namespace {
// Answers the next modal dialog with the named button (or closes it).
void AnswerDialog(const char* button, int select = -1)
{
    // A zero-delay single shot runs only once the event loop turns, which happens inside the modal
    // loop of the dialog opened next, so this must be called just before ComboInputDialog. An
    // ASSERT inside the lambda returns from the lambda only.
    QTimer::singleShot(0, [button, select] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // With the default of -1 the list keeps the selection the dialog gave it.
        if (select >= 0)
            dialog->findChild<QComboBox*>(QStringLiteral("ComboInput_Lista"))->setCurrentIndex(select);
        // No button name closes the dialog as the window's close box does, pressing neither
        // button.
        if (!button) {
            dialog->close();
            return;
        }
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}
}  // namespace

// value is both input and output: it starts as "x", and each call overwrites it with what the
// answer gives.
TEST(ComboInputDialog, OkGivesTheChoiceAnythingElseGivesOne)
{
    const QStringList items{QStringLiteral("Projekt"), QStringLiteral("Korekta")};
    QString value = QStringLiteral("x");
    // Item 1 chosen, then OK: value takes that item's text.
    AnswerDialog("ComboInput_OK", 1);
    ComboInputDialog(QStringLiteral("Warstwa"), QStringLiteral("Wybierz:"), items, value);
    EXPECT_EQ(value, QStringLiteral("Korekta"));

    AnswerDialog("ComboInput_OK");
    ComboInputDialog(QStringLiteral("Warstwa"), QStringLiteral("Wybierz:"), items, value);
    EXPECT_EQ(value, QStringLiteral("Projekt"));  // the first item is selected

    // Cancel, and closing without a button further on, are expected to give "1", whatever the list
    // shows.
    AnswerDialog("ComboInput_Anuluj", 1);
    ComboInputDialog(QStringLiteral("Warstwa"), QStringLiteral("Wybierz:"), items, value);
    EXPECT_EQ(value, QStringLiteral("1"));

    AnswerDialog(nullptr);
    ComboInputDialog(QStringLiteral("Warstwa"), QStringLiteral("Wybierz:"), items, value);
    EXPECT_EQ(value, QStringLiteral("1"));

    // With no items, OK gives an empty string.
    AnswerDialog("ComboInput_OK");
    ComboInputDialog(QStringLiteral("Pusto"), QStringLiteral("Nic:"), {}, value);
    EXPECT_EQ(value, QString());
}

TEST(ComboInputDialog, LayoutOfTheForm)
{
    // CreateComboInputForm builds the dialog without running it; the unique_ptr deletes it at the
    // end of the test.
    std::unique_ptr<QDialog> form(CreateComboInputForm(QStringLiteral("Tytuł"), QStringLiteral("Pytanie"),
                                                       {QStringLiteral("a")}));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Tytuł"));
    auto* ok = form->findChild<QPushButton*>(QStringLiteral("ComboInput_OK"));
    auto* cancel = form->findChild<QPushButton*>(QStringLiteral("ComboInput_Anuluj"));
    auto* list = form->findChild<QComboBox*>(QStringLiteral("ComboInput_Lista"));
    ASSERT_TRUE(ok && cancel && list);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_LT(cancel->x(), ok->x());  // "Anuluj" left of "OK"
    EXPECT_EQ(ok->y(), cancel->y());
    EXPECT_GT(ok->y(), list->y());
    EXPECT_FALSE(list->isEditable());
    // The form ends 13 pixels below the bottom edge of the buttons.
    EXPECT_EQ(form->height(), cancel->y() + cancel->height() + 13);
}
