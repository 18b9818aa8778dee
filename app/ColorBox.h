#pragma once
// A colour box: the custom-colour entry, the 16 standard colours and the 4
// extended ones, each item carrying its 0x00BBGGRR colour. Choosing the
// custom entry asks for a colour, which the entry then carries.

#include "drawing/Colors.h"

#include <QComboBox>

class Desktop;

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(const QString& name, QWidget* parent = nullptr);

    static constexpr int ItemCount = 21;
    TColor colorAt(int index) const;
    TColor selectedColor() const { return colorAt(currentIndex()); }
    // Selects the item of that colour; false when no item has it.
    bool selectColor(TColor color);
    // Selects the item of that colour, or puts the colour into the custom
    // entry and selects that.
    void showColor(TColor color);

    // The desktop that asks for a custom colour (starting from the entry's
    // colour). Without one the custom entry keeps the item chosen before.
    void SetDesktop(Desktop* desktop) { m_desktop = desktop; }

signals:
    // The user chose a colour: a listed one, or a custom one from the dialog.
    // A cancelled custom colour keeps the item chosen before and says nothing.
    void colorChosen(TColor color);

private:
    void chooseItem(int index);
    int m_lastIndex = -1;
    Desktop* m_desktop = nullptr;
};

// The Polish display names of the colour box items 0..20.
const char* PolishColorName(int index);
// Gives the items of a colour box their Polish names, keeping their colours.
void SetPolishColorNames(ColorBox& box);
