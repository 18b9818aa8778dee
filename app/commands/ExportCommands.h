#pragma once
// The exports of the views: "Eksportuj projekt do PDF" of the menu "Pliki"
// (the section view), and the buttons "PDF" and "DXF" of the profile panel.
// Each asks for its file in its own save dialog, writes the file in one safe
// step, reports a refusal or a failure in a message box (no status text, no
// file), and on success writes its status text and has the form paint the
// visible view. Nothing is opened afterwards.

#include "app/Desktop.h"
#include "reports/PdfSheet.h"

#include <QString>

class TFORMA;

// ---- the commands
void MenuExpProjDXFClick(TFORMA& form);
void Profil_EksportPDFClick(TFORMA& form);
void Profil_EksportDXFClick(TFORMA& form);

// ---- their steps
// The message of a refused page: "Długość projektu wynosi 508,1 cm. Maksymalna
// szerokość strony w pliku PDF wynosi 508 cm." (the profile's and the heights'
// in the same words), or the missing font's.
QString PdfRefusalText(ViewExport kind, PdfSheetProblem problem, const PdfPageSize& page);
