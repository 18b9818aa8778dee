// The key filter on a real line edit: typed keys and pastes.

#include "app/NumericFieldFilter.h"
#include "drawing/Numbers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Sends one KeyPress and no release, straight to the field. `text` is the character the key would
// type; Ctrl+V in the first test sends none.
void key(QLineEdit& field, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&field, &press);
}

// Unsigned refuses "-", Digits refuses the separator, and Signed takes both. Tracing the typed
// keys: "1", then "." shown as ",", "-" refused, "5", then "," refused as a second separator,
// giving "1,5".
TEST(NumericFieldFilter, TypedKeysAndPastesFollowTheFieldsForm)
{
    // The separator setting is state outside this test, so it is set to "," for the "." conversion
    // and put back to "." at the end.
    SetDecimalSeparator(',');
    QLineEdit shift, number, level;
    InstallNumericKeyFilter(&shift, NumericFieldForm::Unsigned);
    InstallNumericKeyFilter(&number, NumericFieldForm::Digits);
    InstallNumericKeyFilter(&level, NumericFieldForm::Signed);

    key(shift, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    key(shift, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    key(shift, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    key(shift, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    key(shift, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    EXPECT_EQ(shift.text(), QStringLiteral("1,5"));

    // Ctrl+V: the whole result must be a number of the field's form.
    QClipboard* clip = QApplication::clipboard();
    // A paste is judged by the whole resulting text. "-2.5" fits Signed and shows as "-2,5". It is
    // refused in Unsigned, and "12 m" is refused everywhere.
    clip->setText(QStringLiteral("-2.5"));
    key(level, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(level.text(), QStringLiteral("-2,5"));
    key(shift, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shift.text(), QStringLiteral("1,5"));
    clip->setText(QStringLiteral("12 m"));
    key(level, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(level.text(), QStringLiteral("-2,5"));

    // A paste replaces the selection; a separator in a number field is refused.
    number.setText(QStringLiteral("17"));
    // With "17" all selected, pasting "4" replaces it. "0.5" would add a separator to a Digits
    // field, so it is refused and "4" stays.
    number.selectAll();
    clip->setText(QStringLiteral("4"));
    key(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number.text(), QStringLiteral("4"));
    clip->setText(QStringLiteral("0.5"));
    key(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number.text(), QStringLiteral("4"));

    // A dropped text is judged the same way.
    QMimeData mime;
    mime.setText(QStringLiteral("x1"));
    // Dropping "x1" is refused like a paste, since "4" with the drop added is no number.
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&number, &drop);
    EXPECT_EQ(number.text(), QStringLiteral("4"));
    SetDecimalSeparator('.');
}

// "Paste" of the field's context menu is judged as Ctrl+V is.
TEST(NumericFieldFilter, ContextMenuPasteIsJudgedToo)
{
    SetDecimalSeparator(',');
    QLineEdit level;
    InstallNumericKeyFilter(&level, NumericFieldForm::Signed);
    // Opens the real context menu and finds "Paste" by its translated prefix, because the action
    // text may carry a shortcut suffix. It then triggers the action and closes the menu. A failed
    // ASSERT leaves only the lambda.
    auto pasteFromMenu = [&level](const char* text) {
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), level.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&level, &e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
    };
    pasteFromMenu("12 m");
    // "12 m" is refused, so the field stays empty.
    EXPECT_EQ(level.text(), QString());
    pasteFromMenu("-2.5");
    EXPECT_EQ(level.text(), QStringLiteral("-2,5"));
    SetDecimalSeparator('.');
}

// Every editing key of a text field works in a number field; the key text is
// the one X11 gives (control characters with Ctrl, DEL for Delete) or the
// plain letter, as other platforms and QTest give it.
TEST(NumericFieldFilter, EditingKeysWorkAsInAnyTextField)
{
    SetDecimalSeparator(',');
    QClipboard* clip = QApplication::clipboard();
    struct Row {
        const char* name;
        const char* text;      // start text; '|' is the caret, [..] the selection
        int key;
        Qt::KeyboardModifiers mods;
        const char* keyText;
        const char* expected;  // same notation after the key
        const char* clipboard; // what the clipboard holds afterwards (null: not checked)
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // Each key text appears in two forms where they differ: the X11 control character and the
    // plain letter. A separator may replace the selected old one ("1[,]2" gives "1,|2"), but a
    // second separator is refused.
    const Row rows[] = {
        {"Delete", "12|,5", Qt::Key_Delete, none, "\x7f", "12|5", nullptr},
        {"Delete selection", "[12],5", Qt::Key_Delete, none, "\x7f", "|,5", nullptr},
        {"Backspace", "12|,5", Qt::Key_Backspace, none, "\b", "1|,5", nullptr},
        {"Home", "12,5|", Qt::Key_Home, none, "", "|12,5", nullptr},
        {"End", "|12,5", Qt::Key_End, none, "", "12,5|", nullptr},
        {"Left", "12|,5", Qt::Key_Left, none, "", "1|2,5", nullptr},
        {"Right", "12|,5", Qt::Key_Right, none, "", "12,|5", nullptr},
        {"Shift+Home", "12|,5", Qt::Key_Home, shift, "", "|[12],5", nullptr},
        {"Ctrl+A (X11)", "1|2,5", Qt::Key_A, ctrl, "\x01", "[12,5]|", nullptr},
        {"Ctrl+A", "1|2,5", Qt::Key_A, ctrl, "a", "[12,5]|", nullptr},
        {"Ctrl+C (X11)", "[12],5", Qt::Key_C, ctrl, "\x03", "[12]|,5", "12"},
        {"Ctrl+C", "1[2,5]", Qt::Key_C, ctrl, "c", "1[2,5]|", "2,5"},
        {"Ctrl+X (X11)", "[12],5", Qt::Key_X, ctrl, "\x18", "|,5", "12"},
        {"Ctrl+X", "12[,5]", Qt::Key_X, ctrl, "x", "12|", ",5"},
        {"Ctrl+E does not type", "12|", Qt::Key_E, ctrl, "e", "12|", nullptr},
        {"letter", "12|", Qt::Key_E, none, "e", "12|", nullptr},
        {"second separator", "1,2|", Qt::Key_Period, none, ".", "1,2|", nullptr},
        {"separator over the old one", "1[,]2", Qt::Key_Period, none, ".", "1,|2", nullptr},
        {"digit over a selection", "[12],5", Qt::Key_7, none, "7", "7|,5", nullptr},
    };
    // "ab|c" / "a[bc]" notation to and from a field.
    auto setUp = [](QLineEdit& f, QString spec) {
        // The bracket positions are taken before removal. The length subtracts one for the "["
        // that precedes "]", so "1[2,5]" gives start 1, length 3 ("2,5"). When a selection is
        // given, the "|" is ignored and setSelection leaves the caret at its end.
        const int sel0 = int(spec.indexOf(QLatin1Char('['))), sel1 = int(spec.indexOf(QLatin1Char(']')));
        spec.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const int caret = int(spec.indexOf(QLatin1Char('|')));
        spec.remove(QLatin1Char('|'));
        f.setText(spec);
        if (sel0 >= 0)
            f.setSelection(sel0, sel1 - sel0 - 1);
        else
            f.setCursorPosition(caret);
    };
    auto describe = [](const QLineEdit& f) {
        QString t = f.text();
        const int caret = f.cursorPosition();
        if (f.hasSelectedText()) {
            // "]" is inserted first so that position `a` is not shifted. The caret then goes at
            // `a` or at `b + 2`, past both brackets. For example, "12,5" fully selected with the
            // caret at 4 gives "[12,5]|".
            const int a = f.selectionStart(), b = a + int(f.selectedText().size());
            t.insert(b, QLatin1Char(']'));
            t.insert(a, QLatin1Char('['));
            t.insert(caret == a ? a : b + 2, QLatin1Char('|'));
        } else {
            t.insert(caret, QLatin1Char('|'));
        }
        return t;
    };
    for (const Row& r : rows) {
        QLineEdit field;
        InstallNumericKeyFilter(&field, NumericFieldForm::Signed);
        // The clipboard is reset before every row, so a row that copies or cuts must have put its
        // text there itself.
        clip->setText(QStringLiteral("untouched"));
        setUp(field, QString::fromLatin1(r.text));
        key(field, r.key, r.mods, QString::fromLatin1(r.keyText));
        EXPECT_EQ(describe(field), QString::fromLatin1(r.expected)) << r.name;
        if (r.clipboard)
            EXPECT_EQ(clip->text(), QString::fromLatin1(r.clipboard)) << r.name;
    }

    // Ctrl+Z takes back a typed digit, a paste and a cut, one at a time.
    for (const char* undoText : {"\x1a", "z"}) {
        QLineEdit field;
        InstallNumericKeyFilter(&field, NumericFieldForm::Unsigned);
        key(field, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
        clip->setText(QStringLiteral(".5"));
        key(field, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        ASSERT_EQ(field.text(), QStringLiteral("4,5"));
        key(field, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        key(field, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
        ASSERT_EQ(field.text(), QString());
        for (const char* expected : {"4,5", "4", ""}) {
            key(field, Qt::Key_Z, Qt::ControlModifier, QString::fromLatin1(undoText));
            EXPECT_EQ(field.text(), QString::fromLatin1(expected)) << undoText;
        }
    }
    SetDecimalSeparator('.');
}

} // namespace
