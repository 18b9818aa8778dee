// The key filter on a real line edit: typed keys and pastes.

#include "app/NumericFieldFilter.h"
#include "drawing/Numbers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

void key(QLineEdit& field, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&field, &press);
}

TEST(NumericFieldFilter, TypedKeysAndPastesFollowTheFieldsForm)
{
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
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&number, &drop);
    EXPECT_EQ(number.text(), QStringLiteral("4"));
    SetDecimalSeparator('.');
}

} // namespace
