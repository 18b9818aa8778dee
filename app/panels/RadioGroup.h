#pragma once
// A captioned group of radio buttons whose choice is an item index, as the
// panels' direction and layer choices are read.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The items top to bottom (or left to right with `across`); item 0 chosen.
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent,
               bool across = false);

    // The chosen item; -1 when none is.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const;

private:
    std::vector<QRadioButton*> m_items;
};
