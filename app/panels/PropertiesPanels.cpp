/*
 * Builds two floating panels from a few local helpers: read-only captions beside their controls,
 * spin boxes whose inner field gets its own object name, and a fit that sizes a panel to its grid.
 * Each constructor lays the controls out in a grid, then connects the user-facing signals to
 * optional std::function reactions through a small runner that skips unset ones. Values pushed in
 * by code go through methods that hold a QSignalBlocker, so the reactions stay silent. Values are
 * read back whole as LineAttributes or TextSettings. SingleLineMemo keeps the text field to one
 * line by swallowing Enter and turning pasted breaks into spaces.
 */
#include "app/panels/PropertiesPanels.h"

#include "app/ColorBox.h"
#include "app/Icons.h"
#include "drawing/TextStyles.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

// A read-only field that names the control beside it.
QLineEdit* Caption(const char* name, const char* text, QWidget* parent)
{
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFrame(false);
    // NoFocus keeps Tab from stopping on captions, so focus moves only between the real controls.
    e->setFocusPolicy(Qt::NoFocus);
    // Wide enough for the whole caption, shown from its start.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(e->text()) + 12);
    e->setCursorPosition(0);
    return e;
}

// A spin box whose field the panels reach.
class UpDownBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    using QAbstractSpinBox::lineEdit;
};

// An up-down with its field, each under its own name.
UpDownBox* UpDown(const char* name, const char* fieldName, int min, int max, int value, QWidget* parent)
{
    auto* s = new UpDownBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // lineEdit() is protected in QAbstractSpinBox; UpDownBox's using-declaration is what makes it
    // callable here.
    s->lineEdit()->setObjectName(QString::fromLatin1(fieldName));
    // setValue clamps to the current range, so the range is set first; under QSpinBox's default
    // 0..99, a start value of 150 would become 99.
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// The panel just large enough for its title bar and the controls' layout.
void FitToBody(FloatingPanel& panel)
{
    // Needs body() to already carry a layout, so each constructor calls this only after its grid
    // is filled.
    const QSize body = panel.body()->layout()->sizeHint();
    const int frame = 2 * panel.frameWidth();
    // For example, a layout hint of 180x120 with a frame width of 1 gives max(180, 220) + 2 = 222
    // wide and TitleBarHeight + 122 high.
    panel.resize(std::max(body.width(), 220) + frame, FloatingPanel::TitleBarHeight + body.height() + frame);
}

}  // namespace

// ---------------------------------------------------------------- object properties

ObjectPropertiesPanel::ObjectPropertiesPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelWlascOb"), QStringLiteral("PanelWlasOb_Pasek"),
                    QString::fromUtf8("Właściwości obiektów"), parent, QStringLiteral("PanelWlasOb_PasekZamknij"))
{
    closeButton()->setToolTip(QStringLiteral("Zamknij"));
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);

    // The width runs 0..10 and starts at 0.
    UpDownBox* width = UpDown("EDYTGRAF_UD_GrL", "EDYTGRAF_Edit_GrL", 0, 10, 0, body());
    // The field only shows the width; the arrows change it.
    width->lineEdit()->setReadOnly(true);
    m_width = width;
    // Mouse releases on the spin box reach eventFilter, which runs OnWidthMouseUp.
    m_width->installEventFilter(this);
    m_style = new QComboBox(body());
    m_style->setObjectName(QStringLiteral("EDYTGRAF_CB_StylL"));
    m_style->addItem(ListImage(74), QString::fromUtf8("Ciągła"));
    m_style->addItem(ListImage(75), QStringLiteral("Przerywana"));
    m_style->setMaxVisibleItems(3);
    m_style->setCurrentIndex(0);
    m_lineColour = new ColorBox(QStringLiteral("EDYTGRAF_CB_KolL"), body());
    m_lineColour->setMaxVisibleItems(10);
    m_size = new QLineEdit(body());
    m_size->setObjectName(QStringLiteral("EDYTGRAF_Rozm"));
    m_size->setReadOnly(true);

    grid->addWidget(Caption("GRAF_edtGruboscLinii", "Grubość linii", body()), 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(Caption("GRAF_edtStylLinii", "Styl linii", body()), 1, 0);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(Caption("Edit6", "Kolor linii", body()), 2, 0);
    grid->addWidget(m_lineColour, 2, 1);
    grid->addWidget(Caption("Edit7", "Rozmiar [m]", body()), 3, 0);
    grid->addWidget(m_size, 3, 1);

    // The user's choices only; code sets the boxes under a blocker.
    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // Both reactions run on every colour choice, always the click before the change.
    connect(m_lineColour, &ColorBox::colorChosen, this, [this, run] {
        run(OnColourClick);
        run(OnColourChange);
    });
    // activated comes only from the user and also fires when the same item is picked again;
    // setCurrentIndex from code does not emit it.
    connect(m_style, &QComboBox::activated, this, [this, run] {
        run(OnStyleClick);
        run(OnStyleChange);
    });
    // valueChanged also fires on code's setValue, which is why ShowAttributes blocks m_width's
    // signals.
    connect(m_width, &QSpinBox::valueChanged, this, [this, run] { run(OnWidthClick); });
    FitToBody(*this);
}

bool ObjectPropertiesPanel::eventFilter(QObject* watched, QEvent* e)
{
    // Only events addressed to the spin box itself match. The base result is returned, so the
    // release is still handled normally after the reaction.
    if (watched == m_width && e->type() == QEvent::MouseButtonRelease && OnWidthMouseUp)
        OnWidthMouseUp();
    return FloatingPanel::eventFilter(watched, e);
}

LineAttributes ObjectPropertiesPanel::Attributes() const
{
    // styleIndex is the combo's position, 0 or 1 for its two items.
    return LineAttributes{m_width->value(), m_style->currentIndex(), m_lineColour->selectedColor()};
}

void ObjectPropertiesPanel::ShowAttributes(const LineAttributes& a)
{
    // All three blockers last to the end of the function, so none of the connected reactions fires
    // while the values are set.
    const QSignalBlocker w(m_width), s(m_style), c(m_lineColour);
    m_width->setValue(a.width);
    m_style->setCurrentIndex(a.styleIndex);
    m_lineColour->showColor(a.colour);
}

// Nothing is connected to this field, so a plain setText needs no blocker.
void ObjectPropertiesPanel::ShowSize(const QString& text) { m_size->setText(text); }

// ---------------------------------------------------------------- text editor

void SingleLineMemo::keyPressEvent(QKeyEvent* e)
{
    // key() ignores modifiers, so Shift+Return is caught too. Accepting the event keeps it from
    // propagating to the parent, so it cannot trigger a default button there.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void SingleLineMemo::insertFromMimeData(const QMimeData* source)
{
    // A null source or non-text data inserts nothing.
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // The CR LF pair is replaced first, so "a\r\nb" becomes "a b" with one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Any remaining single \n or \r, and the Unicode line and paragraph separators, each become
    // one space.
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Inserts at the cursor and replaces any selection, as a normal paste would.
    insertPlainText(text);
}

TextEditorPanel::TextEditorPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelWlascTekst"), QStringLiteral("GRAF_pnlTytul"),
                    QStringLiteral("Edytor tekstu"), parent, QStringLiteral("GRAF_btnZamknij"))
{
    closeButton()->setToolTip(QStringLiteral("Zamknij"));
    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);

    m_textColour = new ColorBox(QStringLiteral("GRAF_clbKolorLinii"), body());
    m_textColour->setToolTip(QStringLiteral("Kolor napisu"));
    m_textColour->setMaxVisibleItems(10);
    // MinTextSize..MaxTextSize bounds the size; the start value is DefaultTextSize.
    UpDownBox* fontSize = UpDown("GRAF_updCzcionka", "GRAF_edtCzcionka", MinTextSize, MaxTextSize, DefaultTextSize,
                                 body());
    fontSize->lineEdit()->setToolTip(QString::fromUtf8("Wysokość czcionki w mm."));
    m_fontSize = fontSize;
    m_fontStyle = new QComboBox(body());
    m_fontStyle->setObjectName(QStringLiteral("GRAF_cmbAtrybutyCzcionki"));
    // Each item's position in FontStyleNames is the index that Settings reports and ShowStyle
    // takes.
    for (const char* styleName : FontStyleNames)
        m_fontStyle->addItem(QString::fromUtf8(styleName));
    m_fontStyle->setCurrentIndex(0);
    m_text = new SingleLineMemo(body());
    m_text->setObjectName(QStringLiteral("GRAF_edtTekst"));
    m_text->setFixedHeight(47);
    // Without wrapping, long text scrolls sideways instead of breaking onto a second visual line.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves focus instead of inserting a tab character.
    m_text->setTabChangesFocus(true);
    m_cancel = new QPushButton(QStringLiteral("Anuluj"), body());
    m_cancel->setObjectName(QStringLiteral("GRAF_btnAnuluj"));
    m_change = new QPushButton(QString::fromUtf8("Zmień"), body());
    m_change->setObjectName(QStringLiteral("GRAF_btnZmien"));
    m_enter = new QPushButton(QString::fromUtf8("Wprowadź"), body());
    m_enter->setObjectName(QStringLiteral("GRAF_btnWprowadz"));
    // All three buttons start disabled until the owner calls EnableButtons.
    EnableButtons(false, false, false);

    grid->addWidget(Caption("GRAF_edtKolorLinii", "Kolor", body()), 0, 0);
    // Spanning columns 1 and 2 lines the controls up over the last two buttons of the three-button
    // row.
    grid->addWidget(m_textColour, 0, 1, 1, 2);
    grid->addWidget(Caption("GRAF_edtRozmiarCzcionki", "Rozm. czcionki", body()), 1, 0);
    grid->addWidget(m_fontSize, 1, 1, 1, 2);
    grid->addWidget(Caption("GRAF_edtAtrybutyCzcionki", "Styl czcionki", body()), 2, 0);
    grid->addWidget(m_fontStyle, 2, 1, 1, 2);
    grid->addWidget(Caption("GRAF_edtTrescNapisu", "Treść napisu", body()), 3, 0, 1, 3);
    grid->addWidget(m_text, 4, 0, 1, 3);
    grid->addWidget(m_cancel, 5, 0);
    grid->addWidget(m_change, 5, 1);
    grid->addWidget(m_enter, 5, 2);

    auto run = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // textChanged fires for every edit, code's included; ShowText blocks it.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this, run] { run(OnTextChange); });
    // This field is editable, so with default keyboard tracking each typed digit that changes the
    // value runs OnSizeClick.
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this, run] { run(OnSizeClick); });
    connect(m_fontStyle, &QComboBox::activated, this, [this, run] { run(OnStyleChange); });
    connect(m_textColour, &ColorBox::colorChosen, this, [this, run] { run(OnColourChange); });
    FitToBody(*this);
}

TextSettings TextEditorPanel::Settings() const
{
    return TextSettings{m_textColour->selectedColor(), m_fontSize->value(), m_fontStyle->currentIndex()};
}

QString TextEditorPanel::Text() const { return m_text->toPlainText(); }

void TextEditorPanel::ShowText(const QString& text)
{
    // Each Show method blocks only its own control, so the other reactions are unaffected.
    const QSignalBlocker b(m_text);
    m_text->setPlainText(text);
}

void TextEditorPanel::ShowSize(int size)
{
    const QSignalBlocker b(m_fontSize);
    m_fontSize->setValue(size);
}

void TextEditorPanel::ShowColour(TColor colour)
{
    const QSignalBlocker b(m_textColour);
    m_textColour->showColor(colour);
}

void TextEditorPanel::ShowStyle(int index)
{
    const QSignalBlocker b(m_fontStyle);
    m_fontStyle->setCurrentIndex(index);
}

void TextEditorPanel::EnableButtons(bool cancel, bool change, bool enter)
{
    m_cancel->setEnabled(cancel);
    m_change->setEnabled(change);
    m_enter->setEnabled(enter);
}
