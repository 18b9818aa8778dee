#pragma once
// A labelled edit of the panels: a label and a line edit side by side on one
// row of a grid; the label is named after the edit ("..._Etykieta").

#include <QString>

class QGridLayout;
class QLineEdit;

// The grid's widget must be set (a layout made on a widget).
QLineEdit* AddLabelledEdit(QGridLayout* grid, int row, const QString& name, const QString& label,
                           const QString& text = QString());
