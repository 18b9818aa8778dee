#pragma once
// Pictures of the image list of the menus and tool bars, drawn in code.

#include <QIcon>

// The picture of an image-list index; an empty icon for indexes without one.
QIcon ListImage(int index);
