/*
 * Builds the "Tabela Realizacja" panel and keeps it in step with its ExecutionTable. The
 * constructor makes one line edit per RealField, stored at the enum's value, and leaves only the
 * readings editable. It lays out the readings, the compare list with its "Różnica" heading, and
 * one row per ValueRows entry. Edited readings, changes of the compare list and Enter on
 * "Wprowadź" or "Następna" reach the On... reactions inside RunGuarded. Mirror copies the table's
 * texts and states back into the controls, and Focus moves the focus as a step asks. The event
 * filter lets a reaction refuse a click on the compare list.
 */
#include "app/panels/ExecutionPanel.h"

#include "app/EventGuard.h"
#include "app/NumericFieldFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using F = RealField;

// One width for every value field, the compare list and the heading, so that the grid columns line
// up.
constexpr int FieldWidth = 74;

// A field the user cannot edit: no tab stop, the form's background.
void makeReadOnly(QLineEdit* field)
{
    field->setReadOnly(true);
    // With ClickFocus a read-only field is left out of Tab but can still be clicked, for example
    // to copy its text.
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    field->setPalette(pal);
}

QLabel* caption(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

// The captions of the rows of the lower part, own value field first.
struct ValueRow {
    const char* caption;
    // The fields of one row for grid columns 1, 2 and 3.
    F own, counterpart, difference;
};
// Seven rows, placed from grid row 6 downwards in this order, so they end at row 12.
constexpr ValueRow ValueRows[] = {
    {"Rzędna terenu [m]:", F::RzedTer, F::RzedTerPor, F::RzedTerRoz},
    {"Rzędna żerdzi [m]:", F::RzZerdzi, F::RzZerdziPor, F::RzZerdziRoz},
    {"Głęb. od terenu [m]:", F::GlOdTer, F::GlOdTerPor, F::GlOdTerRoz},
    {"Głęb. od wejścia [m]:", F::GlOdWej, F::GlOdWejPor, F::GlOdWejRoz},
    {"Odleg. od wejścia [m]:", F::Odleg, F::OdlegPor, F::OdlegRoz},
    {"Nachylenie [%]:", F::Nach, F::NachPor, F::NachRoz},
    {"Nach. poprzedniej [%]:", F::Poprz, F::PoprzPor, F::PoprzRoz},
};

} // namespace

ExecutionPanel::ExecutionPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("PanelReal"), QStringLiteral("PanelReal_Pasek"), QStringLiteral("Tabela Realizacja"),
                    parent, QStringLiteral("PanelReal_Pasek_Zamknij"))
{
    closeButton()->setToolTip(QStringLiteral("Zamknij panel"));

    auto* group = new QGroupBox(QStringLiteral("REALIZACJA"), body());
    group->setObjectName(QStringLiteral("PanelReal_Grupa"));
    // Fields are made for the values 0 to RealFieldCount - 1, and m_fields is indexed the same
    // way, so Field(f) finds the field named RealFieldName(f).
    for (int i = 0; i < RealFieldCount; ++i) {
        auto* field = new QLineEdit(group);
        field->setObjectName(QString::fromLatin1(RealFieldName(F(i))));
        field->setFixedWidth(FieldWidth);
        // Fields that IsRealReading rejects are read-only: only Mirror writes into them.
        if (!IsRealReading(F(i)))
            makeReadOnly(field);
        m_fields[std::size_t(i)] = field;
    }
    // The rod field Punkt is shown in bold.
    QFont bold = Field(F::Punkt)->font();
    bold.setBold(true);
    Field(F::Punkt)->setFont(bold);

    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The row and the readings.
    grid->addWidget(caption("Żerdź:", group), 0, 0);
    grid->addWidget(Field(F::Punkt), 0, 1);
    // The readings form two label and field pairs: labels in column 0 with fields in column 1, and
    // labels in column 2 with fields in column 3.
    const struct {
        const char* caption;
        F field;
        int row, column;
    } readings[] = {
        {"Celowa [m]:", F::Celowa, 1, 0},     {"Odczyt łaty [m]:", F::Lata, 2, 0},
        {"Odczyt sondy [m]:", F::Sonda, 3, 0}, {"Odch. prawo:", F::Wprawo, 1, 2},
        {"Odch. lewo:", F::Wlewo, 2, 2},
    };
    for (const auto& r : readings) {
        QLabel* label = caption(r.caption, group);
        label->setBuddy(Field(r.field));
        // Labels in the second pair are right-aligned so they sit against their fields.
        if (r.column > 0)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r.row, r.column);
        grid->addWidget(Field(r.field), r.row, r.column + 1);
    }
    // Row 4 stays empty, leaving at least 8 pixels between the readings and the comparison.
    grid->setRowMinimumHeight(4, 8);

    // The three columns: own value, counterpart, difference.
    QLabel* compareCaption = caption("Porównuj do żerdzi:", group);
    compareCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption spans columns 0 and 1, so it sits left of the list in column 2, the counterpart
    // column.
    grid->addWidget(compareCaption, 5, 0, 1, 2);
    m_compared = new QComboBox(group);
    m_compared->setObjectName(QStringLiteral("RealPorownDo"));
    // The item order has to match the index that ComparedLayer gives Mirror.
    for (const QString& item : RealComparedLayerItems)
        m_compared->addItem(item);
    m_compared->setFocusPolicy(Qt::ClickFocus);
    m_compared->setFixedWidth(FieldWidth);
    // The filter sees mouse presses before the list opens; see eventFilter.
    m_compared->installEventFilter(this);
    grid->addWidget(m_compared, 5, 2);
    // The heading is a read-only line edit rather than a label, so it matches the width and look
    // of the difference fields in column 3 below it.
    auto* heading = new QLineEdit(QStringLiteral(" Różnica"), group);
    heading->setObjectName(QStringLiteral("Nag_Roznica"));
    heading->setFixedWidth(FieldWidth);
    makeReadOnly(heading);
    grid->addWidget(heading, 5, 3);
    int row = 6;
    for (const ValueRow& r : ValueRows) {
        grid->addWidget(caption(r.caption, group), row, 0);
        grid->addWidget(Field(r.own), row, 1);
        grid->addWidget(Field(r.counterpart), row, 2);
        grid->addWidget(Field(r.difference), row, 3);
        ++row;
    }

    m_wprowadz = new QPushButton(QStringLiteral("Wprowadź"), body());
    m_wprowadz->setObjectName(QStringLiteral("PanelReal_Wprowadz"));
    m_nastepny = new QPushButton(QStringLiteral("Następna"), body());
    m_nastepny->setObjectName(QStringLiteral("PanelReal_Nastepny"));
    m_cofnij = new QPushButton(QStringLiteral("Cofnij"), body());
    m_cofnij->setObjectName(QStringLiteral("PanelReal_Cofnij"));
    m_zamknij = new QPushButton(QStringLiteral("Zamknij"), body());
    m_zamknij->setObjectName(QStringLiteral("PanelReal_Zamknij"));
    // Only these two buttons get the filter, so Enter on "Cofnij" or "Zamknij" keeps the default
    // handling.
    for (QPushButton* b : {m_wprowadz, m_nastepny})
        b->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_wprowadz, m_nastepny, m_cofnij, m_zamknij})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(body());
    lay->setContentsMargins(6, 4, 6, 6);
    lay->addWidget(group);
    lay->addLayout(buttons);

    // The readings: the only editable fields, in their tab order, each with
    // the numeric filter; Enter goes on to the next one, from the last to
    // "Wprowadź" (which takes no focus while disabled).
    const F order[] = {F::Celowa, F::Lata, F::Sonda, F::Wprawo, F::Wlewo};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        QLineEdit* field = Field(order[i]);
        // Enter in a reading goes to the next one; after Wlewo, the last, it goes to "Wprowadź".
        QWidget* next = i + 1 < std::size(order) ? static_cast<QWidget*>(Field(order[i + 1])) : m_wprowadz;
        InstallNumericKeyFilter(field, NumericFieldForm::Signed, next);
        // Tab is chained only among the readings; this loop makes no link from Wlewo to
        // "Wprowadź".
        if (i + 1 < std::size(order))
            setTabOrder(field, Field(order[i + 1]));
        // textEdited fires only on the user's own edits and not on setText, so Mirror writing a
        // text never calls OnReadingEdited back. f is captured by value, one per field.
        connect(field, &QLineEdit::textEdited, this, [this, f = order[i]](const QString& text) {
            RunGuarded(RealFieldName(f), [&] {
                if (OnReadingEdited)
                    OnReadingEdited(f, text);
            });
        });
    }
    // setCurrentIndex also emits this signal, which is why Mirror blocks the list's signals.
    connect(m_compared, &QComboBox::currentIndexChanged, this, [this] {
        RunGuarded("RealPorownDoChange", [this] {
            if (OnComparedLayerChange)
                OnComparedLayerChange();
        });
    });

    // The size comes from the body's layout hint plus the frame on both sides and the title bar,
    // because FloatingPanel places the body by hand in resizeEvent.
    const QSize hint = body()->sizeHint();
    resize(hint.width() + 2 * frameWidth(), hint.height() + TitleBarHeight + 2 * frameWidth());
    // Mirroring once here shows the table's initial state before the panel is first shown.
    Mirror();
}

void ExecutionPanel::Mirror()
{
    for (int i = 0; i < RealFieldCount; ++i) {
        QLineEdit* field = m_fields[std::size_t(i)];
        const QString& text = m_table.Text(F(i));
        // Left alone when equal, so that a field being typed in keeps its cursor.
        if (field->text() != text)
            field->setText(text);
    }
    QLineEdit* nach = Field(F::Nach);
    QPalette pal = nach->palette();
    // Only Real_Nach takes its text colour and bold weight from the table.
    pal.setColor(QPalette::Text, ColorToGdiPlusColor(m_table.NachColor()));
    nach->setPalette(pal);
    QFont font = nach->font();
    font.setBold(m_table.NachBold());
    nach->setFont(font);

    // A disabled button takes no focus, so a later Focus to it does nothing.
    m_wprowadz->setEnabled(m_table.WprowadzEnabled());
    m_nastepny->setEnabled(m_table.NastepnyEnabled());
    m_cofnij->setEnabled(m_table.CofnijEnabled());
    // The blocker lasts to the end of the function, so showing the table's layer does not fire
    // OnComparedLayerChange back into the table.
    const QSignalBlocker block(m_compared);
    m_compared->setCurrentIndex(m_table.ComparedLayer());
}

void ExecutionPanel::Focus(RealFocus where)
{
    QWidget* target = nullptr;
    switch (where) {
    case RealFocus::Keep: return;
    case RealFocus::Celowa: target = Field(F::Celowa); break;
    case RealFocus::Lata: target = Field(F::Lata); break;
    case RealFocus::Sonda: target = Field(F::Sonda); break;
    case RealFocus::Wprawo: target = Field(F::Wprawo); break;
    case RealFocus::Wlewo: target = Field(F::Wlewo); break;
    case RealFocus::Wprowadz: target = m_wprowadz; break;
    case RealFocus::Nastepny: target = m_nastepny; break;
    }
    // Keep returns at once. Any other target gets the focus only while it is enabled and the panel
    // is visible; otherwise nothing happens.
    if (target && target->isEnabled() && isVisible())
        target->setFocus(Qt::OtherFocusReason);
}

bool ExecutionPanel::eventFilter(QObject* watched, QEvent* e)
{
    // For the two buttons, only a key press of Return or Enter is handled. It runs the matching
    // reaction and returns true, so the button does not also handle the key; every other event
    // passes on.
    if (watched == m_wprowadz || watched == m_nastepny) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A reference to the member chosen by the watched button, so an unset reaction is simply
        // skipped.
        const auto& reaction = watched == m_wprowadz ? OnWprowadzKey : OnNastepnyKey;
        RunGuarded("PanelReal key", [&] {
            if (reaction)
                reaction();
        });
        return true;
    }
    // A press or double click on the list asks OnComparedLayerClick. A false answer returns true,
    // which eats the event, so the list neither opens nor changes its item. With no reaction set,
    // allowed stays true and the click passes.
    if (watched == m_compared
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        bool allowed = true;
        RunGuarded("RealPorownDoClick", [&] {
            if (OnComparedLayerClick)
                allowed = OnComparedLayerClick();
        });
        return !allowed;
    }
    // Every other event and object keeps the default handling.
    return false;
}
