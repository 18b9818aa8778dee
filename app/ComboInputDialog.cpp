/*
 * Builds the list-choice dialog with absolute geometry scaled from the dialog's font: w is the
 * average letter width and h the line height. Horizontal positions are given in quarters of w and
 * vertical ones in eighths of h, all through MulDiv. CreateComboInputForm returns an unshown
 * dialog that the caller owns. ComboInputDialog wraps it, runs it modally and deletes it on
 * return.
 */
#include "app/ComboInputDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {
// a * b / c without overflow, the exact quotient rounded to nearest.
int MulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits, so e.g. 190 * w cannot overflow int before the division.
    const long long n = static_cast<long long>(a) * b;
    // Rounds half away from zero: MulDiv(23, 9, 4) gives n = 207 and (414 + 4) / 8 = 52 for the
    // exact value 51.75; c is always a positive constant here.
    const long long q = (2 * n + (n >= 0 ? c : -c)) / (2LL * c);
    return int(q);
}
}  // namespace

ComboInputForm* CreateComboInputForm(const QString& caption, const QString& prompt,
                                     const QStringList& items, QWidget* parent)
{
    auto* form = new ComboInputForm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form->setObjectName(QStringLiteral("ComboInputForm"));
    form->setWindowTitle(caption);
    const QFontMetrics fm(form->font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average advance over the 52 letters gives one character width.
    const int w = fm.horizontalAdvance(letters) / 52;
    const int h = fm.height();

    auto* label = new QLabel(prompt, form);
    label->setObjectName(QStringLiteral("ComboInput_Etykieta"));
    label->setWordWrap(true);
    label->move(MulDiv(23, w, 4), MulDiv(15, h, 8));
    label->setFixedWidth(MulDiv(100, w, 4));
    // adjustSize lets the height grow to fit the wrapped prompt; the fixed width is set again
    // because adjustSize may change it.
    label->adjustSize();
    label->setFixedWidth(MulDiv(100, w, 4));

    auto* list = new QComboBox(form);
    form->m_list = list;
    list->setObjectName(QStringLiteral("ComboInput_Lista"));
    list->setEditable(false);
    list->addItems(items);
    // An empty item list leaves no current item, and currentText then returns an empty string.
    if (!items.isEmpty())
        list->setCurrentIndex(0);
    list->setFixedWidth(MulDiv(40, w, 4));
    // The list sits directly to the right of the label and 5 pixels higher.
    list->move(label->x() + label->width(), label->y() - 5);

    // The buttons go 15 pixels below the list's preferred height, not its actual height.
    const int buttonTop = list->y() + list->sizeHint().height() + 15;
    const int bw = MulDiv(50, w, 4), bh = MulDiv(14, h, 8);

    auto* ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setObjectName(QStringLiteral("ComboInput_OK"));
    ok->setGeometry(MulDiv(102, w, 4), buttonTop, bw, bh);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);

    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), form);
    cancel->setObjectName(QStringLiteral("ComboInput_Anuluj"));
    cancel->setGeometry(MulDiv(38, w, 4), buttonTop, bw, bh);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);

    // The width is at least 190 quarter-widths, or more when the label and the list together need
    // more room.
    const int clientWidth = std::max(MulDiv(190, w, 4), list->x() + list->width() + 8);
    form->setFixedSize(clientWidth, cancel->y() + cancel->height() + 13);
    // Centred on the primary screen; without one, the dialog keeps Qt's default position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        form->move(s->geometry().center() - QPoint(form->width() / 2, form->height() / 2));
    return form;
}

void ComboInputDialog(const QString& caption, const QString& prompt, const QStringList& items,
                      QString& value)
{
    // Set before the dialog runs, so "1" is also the result when the dialog is cancelled or
    // closed.
    value = QStringLiteral("1");
    std::unique_ptr<ComboInputForm> form(
        CreateComboInputForm(caption, prompt, items, QApplication::activeWindow()));
    if (form->exec() == QDialog::Accepted)
        value = form->List()->currentText();
}
