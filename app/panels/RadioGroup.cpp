/*
 * Builds a captioned QGroupBox holding one radio button per item, stacked in a column or, with
 * across, in a row, and reports the choice as the position of the checked button in m_items.
 */
#include "app/panels/RadioGroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent,
                       bool across)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    QBoxLayout* lay = across ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    lay->setContentsMargins(8, 4, 8, 4);
    lay->setSpacing(2);
    // A QButtonGroup is exclusive by default, so checking one button unchecks the previous one;
    // each button's id equals its position.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // For example, the second item of "RG_WprZ_Kierunek" is named "RG_WprZ_Kierunek_1".
        b->setObjectName(name + QLatin1Char('_') + QString::number(i));
        group->addButton(b, i);
        lay->addWidget(b);
        m_items.push_back(b);
    }
    // With an empty list, item(0) is null, nothing gets checked, and itemIndex() returns -1.
    setItemIndex(0);
}

int RadioGroup::itemIndex() const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isChecked())
            return int(i);
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* b = item(index))
        b->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    // Negative or past-the-end indexes give null, so setItemIndex ignores them.
    return index >= 0 && std::size_t(index) < m_items.size() ? m_items[std::size_t(index)] : nullptr;
}
