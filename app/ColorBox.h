#pragma once
// A colour box: the custom-colour entry, the 16 standard colours and the 4
// extended ones, each item carrying its 0x00BBGGRR colour.

#include "drawing/Colors.h"

#include <QComboBox>

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(const QString& name, QWidget* parent = nullptr);

    static constexpr int ItemCount = 21;
    TColor colorAt(int index) const;
    TColor selectedColor() const { return colorAt(currentIndex()); }
    // Selects the item of that colour; false when no item has it.
    bool selectColor(TColor color);
};

// The Polish display names of the colour box items 0..20.
const char* PolishColorName(int index);
// Gives the items of a colour box their Polish names, keeping their colours.
void SetPolishColorNames(ColorBox& box);
