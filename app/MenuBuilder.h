#pragma once
// The main menu and the tool bars TOLM and TOLP built from their rows
// (MenuTable.h): items with their images and check marks; buttons whose
// pressed state only code changes, toggle buttons, labels and editable lists;
// and showing a value in such a list without running its handler. Each
// builder fills the typed members its rows name (MainMenuItems, ...).

#include "app/MenuTable.h"

#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

// Fills the menu bar; every item becomes a child of `owner`. `bind` is called
// for every item with a handler name.
void BuildMainMenu(QMenuBar* bar, QObject* owner, const std::function<void(QObject*, const QString&)>& bind,
                   MainMenuItems& items);

// Builds one tool bar. `bind` is called for every button with a handler name;
// `invoke` runs a handler for the user's choices in a list.
QToolBar* BuildToolBar(const QString& name, bool section, QWidget* parent,
                       const std::function<void(QObject*, const QString&)>& bind,
                       const std::function<void(const QString&)>& invoke, ToolBarItems& items);

// The drawing toolbar EDYTGRAF_ToolBar: a hidden frame over the views with
// its buttons top to bottom. `bind` is called for each button's click handler;
// a button's press runs its mouse-down handler and its click its mouse-up
// handler after the click's own, through `invoke`; a click on the frame
// itself runs "EDYTGRAF_ToolBarClick".
QFrame* BuildDrawingToolBar(QWidget* parent, const std::function<void(QObject*, const QString&)>& bind,
                            const std::function<void(const QString&)>& invoke, DrawingToolBarItems& items);

// Shows a text in an editable list: the item of that text when there is one,
// else the text itself; the list's change handler does not run.
void ShowComboText(QComboBox* box, const QString& text);
