#include "app/NumericFieldFilter.h"

#include "drawing/Numbers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

NumericKey ClassifyNumericKey(const QString& typed, const QString& fieldText, bool allowMinus)
{
    if (typed.size() != 1)
        return typed.isEmpty() ? NumericKey::Accept : NumericKey::Drop;
    const QChar c = typed.at(0);
    // Tab never reaches a field's own key handling: it moves the focus on.
    if (c == QChar(8) || c == QChar(9))
        return NumericKey::Accept;
    if (c == QChar(13))
        return NumericKey::Enter;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return NumericKey::Accept;
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        return fieldText.contains(DecimalSeparator()) ? NumericKey::Drop : NumericKey::Separator;
    if (c == QLatin1Char('-') && allowMinus)
        return NumericKey::Accept;
    return NumericKey::Drop;
}

namespace {

class NumericKeyFilter : public QObject {
public:
    NumericKeyFilter(QLineEdit* field, bool allowMinus, QWidget* next)
        : QObject(field), m_field(field), m_allowMinus(allowMinus), m_next(next)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_field || e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Keys without a character (arrows, Delete, Home) keep their editing role.
        QString typed = k->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            typed = QString(QChar(13));
        else if (k->key() == Qt::Key_Backspace)
            typed = QString(QChar(8));
        switch (ClassifyNumericKey(typed, m_field->text(), m_allowMinus)) {
        case NumericKey::Accept:
            return false;
        case NumericKey::Separator:
            m_field->insert(QString(DecimalSeparator()));
            return true;
        case NumericKey::Enter:
            if (m_next)
                m_next->setFocus();
            return true;
        case NumericKey::Drop:
            return true;
        }
        return true;
    }

private:
    QLineEdit* m_field;
    bool m_allowMinus;
    QWidget* m_next;
};

} // namespace

void InstallNumericKeyFilter(QLineEdit* field, bool allowMinus, QWidget* next)
{
    if (field)
        field->installEventFilter(new NumericKeyFilter(field, allowMinus, next));
}
