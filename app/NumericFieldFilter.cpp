#include "app/NumericFieldFilter.h"

#include "drawing/Numbers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

namespace {

class NumericKeyFilter : public QObject {
public:
    NumericKeyFilter(QLineEdit* field, NumericFieldForm form, QWidget* next)
        : QObject(field), m_field(field), m_form(form), m_next(next)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_field)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(e));
        case QEvent::ContextMenu:
            contextMenu(static_cast<QContextMenuEvent*>(e));
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(e);
            if (drop->mimeData() && drop->mimeData()->hasText())
                paste(drop->mimeData()->text());
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The selection paste of X11.
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::MiddleButton)
                return false;
            if (QApplication::clipboard()->supportsSelection())
                paste(QApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool keyPress(QKeyEvent* k)
    {
        if (k->matches(QKeySequence::Paste)) {
            paste(QApplication::clipboard()->text());
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (m_next)
                m_next->setFocus();
            return true;
        }
        // Only typed characters are judged: keys with Ctrl (select all, copy,
        // cut, undo) and keys without a printable character (Delete, Home,
        // End, the arrows, Backspace) keep their editing role.
        const QString typed = k->text();
        if ((k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) || typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        // A selection goes when the character is typed: judge the text without it.
        QString rest = m_field->text();
        if (m_field->hasSelectedText())
            rest.remove(m_field->selectionStart(), m_field->selectedText().size());
        switch (ClassifyNumericKey(typed, rest, m_form)) {
        case NumericKey::Accept:
            return false;
        case NumericKey::Separator:
            m_field->insert(QString(DecimalSeparator()));
            return true;
        case NumericKey::Enter:
        case NumericKey::Drop:
            return true;
        }
        return true;
    }

    // The pasted text replaces the selection (or goes in at the cursor) only
    // when the whole result is a number of the field's form.
    void paste(const QString& pasted)
    {
        if (!m_field || m_field->isReadOnly())
            return;
        QString text = m_field->text();
        int at = m_field->cursorPosition();
        if (m_field->hasSelectedText()) {
            at = m_field->selectionStart();
            text.remove(at, m_field->selectedText().size());
        }
        text.insert(at, pasted);
        if (const auto judged = JudgePastedText(text, m_form)) {
            // Through insert, so that the paste is an edit of the user (textEdited, undo).
            m_field->selectAll();
            m_field->insert(*judged);
            m_field->setCursorPosition(at + int(pasted.size()));
        }
    }

    void contextMenu(QContextMenuEvent* e)
    {
        QMenu* menu = m_field->createStandardContextMenu();
        // The paste item by its text (before the shortcut), which the line
        // edit takes from the same translation.
        const QString pasteText = QLineEdit::tr("&Paste");
        for (QAction* a : menu->actions()) {
            if (a->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
                a->disconnect();
                QObject::connect(a, &QAction::triggered, this, [this] { paste(QApplication::clipboard()->text()); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

    QPointer<QLineEdit> m_field;
    NumericFieldForm m_form;
    QPointer<QWidget> m_next;
};

} // namespace

void InstallNumericKeyFilter(QLineEdit* field, NumericFieldForm form, QWidget* next)
{
    if (field)
        field->installEventFilter(new NumericKeyFilter(field, form, next));
}

void InstallNumericKeyFilters(std::initializer_list<NamedField> fields)
{
    for (const NamedField& f : fields) {
        const NumericFieldRule* rule = NumericFieldRuleOf(QString::fromLatin1(f.name));
        if (!rule)
            continue;
        QWidget* next = nullptr;
        for (const NamedField& other : fields)
            if (rule->enterFocus && qstrcmp(other.name, rule->enterFocus) == 0)
                next = other.field;
        InstallNumericKeyFilter(f.field, rule->form, next);
    }
}
