/*
 * A combo box of 21 colour items; each item carries its TColor as a uint in its item data and a
 * swatch icon. Item 0 is the custom entry, whose colour and icon are replaced when the desktop's
 * dialog returns a colour. User activation goes through chooseItem, which emits colorChosen. A
 * cancelled custom pick restores the index remembered in m_lastIndex, which the
 * currentIndexChanged handler keeps up to date. The same table supplies the Polish item names.
 */
#include "app/ColorBox.h"

#include "app/Desktop.h"

#include <QPixmap>

#include <algorithm>
#include <utility>

namespace {

struct Entry {
    const char* english;
    const char* polish;
    TColor color;
};

// Colours are stored as 0x00BBGGRR, so Red is 0x0000FF and Blue is 0xFF0000; entry 0 is only the
// starting colour of the custom item.
const Entry kEntries[ColorBox::ItemCount] = {
    {"Custom...", "Niestandardowy", 0x000000},
    {"Black", "Czarny", 0x000000},
    {"Maroon", "Brązowy", 0x000080},
    {"Green", "Zielony", 0x008000},
    {"Olive", "Oliwkowy", 0x008080},
    {"Navy", "Granatowy", 0x800000},
    {"Purple", "Ciemnopurpurowy", 0x800080},
    {"Teal", "Turkusowy", 0x808000},
    {"Gray", "Ciemnoszary", 0x808080},
    {"Silver", "Srebrny", 0xC0C0C0},
    {"Red", "Czerwony", 0x0000FF},
    {"Lime", "Jasnozielony", 0x00FF00},
    {"Yellow", "Żółty", 0x00FFFF},
    {"Blue", "Niebieski", 0xFF0000},
    {"Fuchsia", "Purpurowy", 0xFF00FF},
    {"Aqua", "Jasnoniebieski", 0xFFFF00},
    {"White", "Biały", 0xFFFFFF},
    {"Money Green", "Bladozielony", 0xC0DCC0},
    {"Sky Blue", "Bladoniebieski", 0xF0CAA6},
    {"Cream", "Kremowy", 0xF0FBFF},
    {"Medium Gray", "Szary", 0xA4A0A0},
};

QIcon Swatch(TColor c)
{
    QPixmap pm(16, 12);
    pm.fill(ColorToGdiPlusColor(c));
    return QIcon(pm);
}

}  // namespace

ColorBox::ColorBox(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    for (const Entry& e : kEntries)
        addItem(Swatch(e.color), QString::fromLatin1(e.english), QVariant::fromValue<uint>(e.color));
    // activated fires only on a user choice, so setCurrentIndex in selectColor or showColor never
    // emits colorChosen.
    connect(this, &QComboBox::activated, this, &ColorBox::chooseItem);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 is not remembered here, so a cancelled custom pick can return to the previous
        // listed colour.
        if (index != 0)
            m_lastIndex = index;
    });
}

void ColorBox::chooseItem(int index)
{
    if (index == 0) {
        const std::optional<TColor> custom =
            m_desktop ? m_desktop->ChooseCustomColor(this, colorAt(0)) : std::nullopt;
        if (!custom) {
            // m_lastIndex starts at -1, so if nothing has been chosen yet, max makes the custom
            // entry 0 stay selected.
            setCurrentIndex(std::max(m_lastIndex, 0));
            return;
        }
        setItemData(0, QVariant::fromValue<uint>(*custom));
        setItemIcon(0, Swatch(*custom));
        // Activating index 0 while it is already current does not fire currentIndexChanged, so it
        // is remembered explicitly; a later cancel then returns to this custom colour.
        m_lastIndex = 0;
    }
    emit colorChosen(colorAt(index));
}

TColor ColorBox::colorAt(int index) const
{
    // An out-of-range index, e.g. currentIndex -1 on an empty box, gives 0.
    if (index < 0 || index >= count())
        return 0;
    return TColor(itemData(index).toUInt());
}

bool ColorBox::selectColor(TColor color)
{
    // The search starts at 1 so the custom entry never matches; the first match wins, e.g.
    // 0x000000 selects Black at item 1.
    for (int i = 1; i < count(); ++i)
        if (colorAt(i) == color) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

void ColorBox::showColor(TColor color)
{
    if (selectColor(color))
        return;
    setItemData(0, QVariant::fromValue<uint>(color));
    setItemIcon(0, Swatch(color));
    setCurrentIndex(0);
}

const char* PolishColorName(int index)
{
    if (index < 0 || index >= ColorBox::ItemCount)
        return "";
    return kEntries[index].polish;
}

void SetPolishColorNames(ColorBox& box)
{
    // Bounded by both counts, so a box with extra or missing items is renamed only where both
    // exist.
    for (int i = 0; i < box.count() && i < ColorBox::ItemCount; ++i)
        box.setItemText(i, QString::fromUtf8(kEntries[i].polish));
}
