#pragma once
// The items of the main menu and of the tool bars as data: one row per item,
// in display order, with the handler each one calls, and the typed members
// through which code reaches the items it acts on (the builders fill them
// from the rows that name them; nothing looks an item up by its name).

#include <span>
#include <vector>

class QAction;
class QComboBox;
class QToolButton;

struct MainMenuItems {
    QAction* Menu_UkryjMape = nullptr;
    QAction* MenuUkryjNumery = nullptr;
    QAction* MenuUkryjZerdzieProj = nullptr;
    QAction* MenuUkryjZerdzieKor = nullptr;
    QAction* MenuUkryjZerdzieReal = nullptr;
    QAction* MenuTrybyProj = nullptr;
    QAction* MenuTrybyKor = nullptr;
    QAction* MenuTrybyReal = nullptr;
    QAction* MenuEdycja_Rys = nullptr;
    QAction* MenuEdycja_WlascOb = nullptr;
    QAction* MenuEdycja_WlascTekst = nullptr;
    QAction* MenuEdycjaPokazujM = nullptr;
    // The items (and whole menus) of the section view, hidden while the
    // profile is shown.
    std::vector<QAction*> SectionOnly;
};

// The tool bars TOLM (the section's) and TOLP (the profile's).
struct ToolBarItems {
    QToolButton* TOLM_btnUkryjMape = nullptr;
    QToolButton* TOLM_btnObiektyOdcinek = nullptr;
    QToolButton* TOLM_btnWskaznikiEdycjaOdcinka = nullptr;
    QToolButton* TOLM_btnWskaznikiWyborOdcinka = nullptr;
    QToolButton* TOLM_check_Katy = nullptr;
    QToolButton* TOLM_ZoomDynamiczne = nullptr;
    QComboBox* TOLM_cmbZoom = nullptr;
    QComboBox* TOLM_cmbSkaPoz = nullptr;
    QComboBox* TOLM_cmbSkaPio = nullptr;
    QToolButton* TOLP_ZoomDynamiczne = nullptr;
    // Every button of each bar (the tool bar's overflow button too).
    std::vector<QToolButton*> SectionButtons;
    std::vector<QToolButton*> ProfileButtons;
};

// The drawing toolbar EDYTGRAF_ToolBar.
struct DrawingToolBarItems {
    QToolButton* TOLP_TabZaznacz = nullptr;
    QToolButton* TOLP_TabPrzesun = nullptr;
    QToolButton* TOLP_TabSkaluj = nullptr;
    QToolButton* TOLP_Obrot = nullptr;
    QToolButton* TB_Linia = nullptr;
    QToolButton* TB_Polilinia = nullptr;
    QToolButton* TB_Prostokat = nullptr;
    QToolButton* TB_Wielobok = nullptr;
    QToolButton* TB_Elipsa = nullptr;
    QToolButton* TB_Luk = nullptr;
    QToolButton* TOLP_btnEdytorTekstu = nullptr;
    QToolButton* TOLP_Przyciaganie = nullptr;
    // Every button, top to bottom.
    std::vector<QToolButton*> Buttons;
};

struct MenuRow {
    int level;            // 0 top-level menu, 1 item of the last top-level menu
    const char* name;     // objectName
    const char* caption;  // nullptr for a separator line
    const char* handler;  // handler name, nullptr for none
    int image;            // image-list index, -1 for none
    bool checkable;       // the item can carry a check mark
    bool checked;         // checked at start
    bool sectionOnly = false;  // hidden while the profile is shown (a whole menu at level 0)
    QAction* MainMenuItems::*item = nullptr;  // the member that holds the item
};

enum class ToolKind { Button, Toggle, Separator, Label, Combo };

struct ToolRow {
    const char* name;
    ToolKind kind;
    const char* text;     // hint of a button, caption of a label, nothing else
    const char* handler;  // handler name, nullptr for none
    int image;
    const char* items;    // combo items separated by '|'
    int selected;         // combo item selected at start
    QToolButton* ToolBarItems::*button = nullptr;  // the member that holds the button
    QComboBox* ToolBarItems::*list = nullptr;      // the member that holds the list
};

// A button of the drawing toolbar EDYTGRAF_ToolBar, top to bottom.
struct DrawingToolRow {
    const char* name;
    const char* hint;
    const char* handler;    // its click
    const char* mouseDown;  // nullptr for none
    const char* mouseUp;    // nullptr for none
    bool dividerAfter;
    QToolButton* DrawingToolBarItems::*button = nullptr;  // the member that holds the button
};

std::span<const MenuRow> MainMenuRows();
std::span<const ToolRow> SectionToolBarRows();
std::span<const ToolRow> ProfileToolBarRows();
std::span<const DrawingToolRow> DrawingToolBarRows();
