#pragma once
// The project commands of the main window: New, Open, Save and Save as.
//
// Open reads the whole file before it touches the open project; a file that
// cannot be read leaves the project, its file name and the caption as they
// were. Save and Save as write through a safe save, so a failed save never
// harms the old file; the file name and the caption change only after success.

#include <QString>

class QWidget;
class TFORMA;

// New and Open ask first whether to save a changed project ("Tak", "Nie",
// "Anuluj"); a cancelled or failed save stops them.
void MENU_Plik_NowyProjektClick(TFORMA& form);
void MENU_Plik_OtworzProjektClick(TFORMA& form);
// After New, Save asks for the file name as Save as does, proposing the old
// one, so that an empty project never silently replaces the saved one.
void MENU_Plik_ZapiszProjektClick(TFORMA& form);
void MENU_Plik_ZapiszJakoClick(TFORMA& form);

// Open without the dialog: the wait panel, reading, New, the options, the
// chain, fit and redraw. False when the file was refused (the message shown).
bool OpenProjectFile(TFORMA& form, const QString& fileName);
// Writes the project to a file; on success the file becomes ProjectFileName
// and the status bar says so. On failure "Błąd zapisu do pliku!" is shown and
// nothing changes.
bool SaveProjectFile(TFORMA& form, const QString& fileName);
// Save and Save as; true when the project was written.
bool SaveProject(TFORMA& form);
bool SaveProjectAs(TFORMA& form);

// "Korvalinex  projekt: " and the file name without its folder.
QString ProjectCaption(const QString& fileName);
// The dialogs' filter: finds both .kvx and .KVX.
QString ProjectFileFilter();
