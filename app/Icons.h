#pragma once
// Pictures of the image list of the menus and tool bars, drawn in code.

#include <QIcon>
#include <QString>

// The picture of an image-list index; an empty icon for indexes without one.
QIcon ListImage(int index);
// The picture of a drawing toolbar button, by the button's name.
QIcon DrawingToolImage(const QString& name);
