#pragma once
// Export of the selected elements of the profile drawing, as an element-block
// file (qgf) or as DXF through the template "DXF.txt". No menu item runs it;
// it acts only while the profile view is shown.

#include <QString>

#include <functional>

class QWidget;
class TFORMA;

void MENU_Edycja_EksportClick(TFORMA& form);

// The save dialog "Eksportuj jako ...", replaceable so that tests need no real
// dialog: the chosen file and its kind, or an empty file name (cancelled).
enum class ExportFileKind { ElementBlock, Dxf };
struct ExportFileChoice {
    QString fileName;
    ExportFileKind kind = ExportFileKind::ElementBlock;
};
using ExportFileDialogHook = std::function<ExportFileChoice(QWidget* parent)>;
// Installs a hook in place of the dialog; an empty hook restores it. Returns
// the hook installed before.
ExportFileDialogHook SetExportFileDialogHook(ExportFileDialogHook hook);
