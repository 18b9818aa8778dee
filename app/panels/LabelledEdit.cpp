/*
 * Puts a label and its edit in columns 0 and 1 of one grid row, both owned by the grid's widget,
 * with the label set as the edit's buddy.
 */
#include "app/panels/LabelledEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit* AddLabelledEdit(QGridLayout* grid, int row, const QString& name, const QString& label,
                           const QString& text)
{
    QWidget* parent = grid->parentWidget();
    auto* caption = new QLabel(label, parent);
    caption->setObjectName(name + QStringLiteral("_Etykieta"));
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}
