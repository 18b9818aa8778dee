#pragma once
// The command "Importuj podkład": a DXF file, or one page of a PDF file, as the
// background of the section view.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TFORMA;

// The command itself (TFORMA.MENU_Funkcje_ZaladujPodkladClick).
void MENU_Funkcje_ZaladujPodkladClick(TFORMA& form);

// Replaceable choices of the command, for tests: the file (empty: cancelled)
// and the page of a PDF of `pages` pages (nullopt: cancelled). Empty
// functions restore the dialogs.
using BackgroundFileChooser = std::function<QString(QWidget* parent)>;
using BackgroundPageChooser = std::function<std::optional<int>(QWidget* parent, int pages)>;
void SetBackgroundFileChooser(BackgroundFileChooser chooser);
void SetBackgroundPageChooser(BackgroundPageChooser chooser);
