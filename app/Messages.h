#pragma once
// The program's fixed Polish texts of the commands and tools: message boxes,
// help lines of the status bar, window captions and the captions of the
// boxes. Each is written here once; code names it, never repeats it.

#include "drawing/TextIO.h"

#include <QString>

#include <exception>
#include <new>

namespace Messages {

// ---- captions
inline constexpr const char* ProgramCaption = "Korvalinex 1.2";     // the main window at start
inline constexpr const char* BoxCaption = "Korvalinex";             // message boxes
inline constexpr const char* QuestionCaption = "KORVALINEX";        // questions and warnings
inline constexpr const char* ProjectCaptionHead = "Korvalinex  projekt: ";
inline constexpr const char* ImportedCaptionHead = "KORVALINEX  importowany podkład: ";
inline constexpr const char* ManholeQuestionCaption = "KJW";         // questions of the manhole types

// ---- files
inline constexpr const char* ReadError = "Błąd odczytu pliku!";
inline constexpr const char* WriteError = FileWriteError;
inline constexpr const char* OutOfMemoryWrite = OutOfMemoryWriteError;
inline constexpr const char* OutOfMemoryImport = OutOfMemoryReadError;
inline constexpr const char* OutOfMemoryOpen = OutOfMemoryProjectReadError;
// Whether `failure` is the memory running out.
inline bool OutOfMemory(const std::exception& failure)
{
    return dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
}
// The message of a save or an export that `failure` ended.
inline const char* WriteFailure(const std::exception& failure)
{
    return OutOfMemory(failure) ? OutOfMemoryWrite : WriteError;
}
// The message of an import that `failure` ended.
inline const char* ReadFailure(const std::exception& failure)
{
    return OutOfMemory(failure) ? OutOfMemoryImport : ReadError;
}
// The message of an Open of a project that `failure` ended.
inline const char* OpenFailure(const std::exception& failure)
{
    return OutOfMemory(failure) ? OutOfMemoryOpen : ReadError;
}
inline constexpr const char* ProjectSaved = "Projekt został zapisany: ";
inline constexpr const char* CloseQuestion = "Zamknąć program? Pamiętaj o zapisaniu projektu!";
// New and Open before they drop a changed project.
inline constexpr const char* SaveChangesQuestion = "Projekt został zmieniony. Czy zapisać zmiany?";
// A field's text that is no number; %1 the text.
inline constexpr const char* NotANumber = "\"%1\" nie jest poprawną liczbą.";

// ---- rods and the background
inline constexpr const char* RodsOnlyInDesignLayers =
    "Żerdzie można rysować tylko na warstwie Projekt i Korekta. "
    "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!";
inline constexpr const char* RodJoinsOnlyAnEnd = "Żerdź można połączyć tylko z końcem innej żerdzi!";
inline constexpr const char* ImportBackgroundFirst = "Najpierw importuj podkład!";

// ---- manhole types
inline constexpr const char* NothingChosen = "Nic nie wybrano!";
inline constexpr const char* OverwriteManholeType = "Taki typ studni już istnieje. Czy nadpisać istniejący typ?";
inline constexpr const char* DeleteManholeType = "Wybrany typ studni zostanie trwale usunięty. Czy kontynuować?";

// ---- export of selected elements
inline constexpr const char* NothingSelectedToExport = "Nie zaznaczono obiektów do eksportu!";
inline constexpr const char* ExportAsTitle = "Eksportuj jako ...";
inline constexpr const char* ElementFileFilter = "Tovrak Graphics File (*.qgf)";
inline constexpr const char* DxfFileFilter = "AutoCAD Drawing Interchange (*.dxf)";
inline constexpr const char* FileSaved = "Plik został zapisany";

// ---- dialogs and wait panels
inline constexpr const char* OpenProjectTitle = "Otwórz projekt";
inline constexpr const char* SaveProjectTitle = "Zapisz projekt jako";
inline constexpr const char* ProjectFilter = "Projekty \"Korvalinex\" (*.kvx *.KVX)";
inline constexpr const char* ChooseBackgroundTitle = "Wybierz podkład";
inline constexpr const char* BackgroundFilter = "Pliki PDF i DXF (*pdf *.dxf)";
inline constexpr const char* PdfPagesTitle = "PDF wielostronicowy - stron ";
inline constexpr const char* PdfPagePrompt = "Wybierz stronę do importu:";
inline constexpr const char* WaitOpening = "Proszę czekać, trwa otwieranie pliku...";
inline constexpr const char* WaitImporting = "Proszę czekać, trwa importowanie podkładu.";
inline constexpr const char* WaitImportingLong = "Może to potrwać nawet kilka minut...";

// ---- the rod listing
inline constexpr const char* WaitListing = "Proszę czekać, trwa generowanie zestawienia żerdzi.";
inline constexpr const char* ListingPdfTitle = "Eksportuj zestawienie do PDF";
inline constexpr const char* ListingXlsxTitle = "Eksportuj zestawienie do EXCEL";
inline constexpr const char* PdfFilter = "Dokument PDF (*.pdf)";
inline constexpr const char* ListingXlsxFilter = "Skoroszyt Excel (*.xlsx)";
inline constexpr const char* ListingFailed = "Nie udało się przygotować zestawienia żerdzi.";

// ---- the exports of the section view and the profile
inline constexpr const char* SectionPdfTitle = "Eksportuj projekt do PDF";
inline constexpr const char* ProfilePdfTitle = "Eksport do PDF";
inline constexpr const char* ProfileDxfTitle = "Eksport do DXF";
inline constexpr const char* DxfFilter = "AutoCAD Drawing Interchange (*.dxf)";
inline constexpr const char* PdfSaved = "Plik PDF został zapisany!";
inline constexpr const char* DxfSavedHead = "Plik DXF został zapisany: ";
// A page too large: head + the side in cm ("0.0") + " cm. " + the limit.
inline constexpr const char* SectionLengthHead = "Długość projektu wynosi ";
inline constexpr const char* ProfileLengthHead = "Długość profilu wynosi ";
inline constexpr const char* SectionHeightHead = "Wysokość projektu wynosi ";
inline constexpr const char* ProfileHeightHead = "Wysokość profilu wynosi ";
inline constexpr const char* PdfWidthLimit = "Maksymalna szerokość strony w pliku PDF wynosi 508 cm.";
inline constexpr const char* PdfHeightLimit = "Maksymalna wysokość strony w pliku PDF wynosi 508 cm.";
inline constexpr const char* PdfFontMissing =
    "Nie znaleziono czcionki Liberation Sans Narrow (pakiet fonts-liberation). Plik PDF nie został zapisany.";

// ---- help and about
// No such file in the program folder, or no program to show it.
inline constexpr const char* DocumentNotOpened = "Nie można otworzyć pliku %1. Sprawdź, czy plik istnieje i czy jest zainstalowany program do przeglądania plików PDF.";

// ---- help lines (status panel 0)
inline constexpr const char* RodToolHelp = "POMOC: Kliknij aby wprowadzić początek i koniec żerdzi";
inline constexpr const char* SelectRodsHelp =
    "POMOC: Umieść kursor nad środkiem żerdzi i kliknij aby ją zaznaczyć. "
    "Przeciągnij kursor z wciśniętym LPM aby zaznaczyć wiele żerdzi.";
inline constexpr const char* PointParametersHelp =
    "POMOC: Umieść kursor nad punktem - kliknij aby pokazać parametry punktu";
inline constexpr const char* CropHelp =
    "POMOC: Umieść kursor w pierwszym narożniku, naciśnij LPM i przeciągnij kursor do drugiego narożnika";
inline constexpr const char* DynamicZoomHelp =
    "POMOC: Wciśnij LPM i przesuwaj kursor. Góra i prawo - powiększanie, dół i lewo - zmniejszanie";


// ---- drawing toolbar: help lines
inline constexpr const char* LineToolHelp = "POMOC: Kliknij aby ustalić początek i koniec linii";
inline constexpr const char* PolylineToolHelp =
    "POMOC: Klikaj aby ustalić poszczególne punkty polilinii. Podwójne kliknięcie ustala ostatni punkt.";
inline constexpr const char* RectangleToolHelp =
    "POMOC: Kliknij aby ustalić narożnik prostokąta. Przesuwaj kursor i kliknij aby ustalić rozmiary prostokąta.";
inline constexpr const char* EllipseToolHelp =
    "POMOC: Kliknij aby ustalić środek elipsy. Przesuwaj kursor i kliknij aby ustalić rozmiary elipsy.";
inline constexpr const char* PolygonToolHelp =
    "POMOC: Klikaj aby ustalić poszczególne punkty wieloboku. Podwójne kliknięcie ustala ostatni punkt.";
inline constexpr const char* ArcToolHelp = "POMOC: Klikaj aby ustalić poszczególne punkty łuku";
inline constexpr const char* TextToolHelp = "POMOC: Kliknij w miejscu, w którym chcesz wprowadzić tekst";
inline constexpr const char* SelectToolHelp =
    "POMOC: Umieść kursor nad obiektem i kliknij aby go zaznaczyć.Przeciągnij kursor z wciśniętym LPM aby "
    "zaznaczyć wiele obiektów";
inline constexpr const char* MoveToolHelp = "POMOC: Naciśnij LPM i przesuwaj kursor";
inline constexpr const char* ScaleToolHelp =
    "POMOC: Naciśnij LPM i przesuwaj kursor. Góra - powiększanie, dół - zmniejszanie";
inline constexpr const char* RotateToolHelp =
    "POMOC: Naciśnij LPM i przesuwaj kursor. Góra - obrót w prawo, dół - obrót w lewo";
inline constexpr const char* InsertCopyHelp = "POMOC: Kliknij lewym przyciskiem myszki (LPM) aby wstawić obiekt";

// ---- drawing toolbar: nothing selected
inline constexpr const char* NothingToMove = "Nie zaznaczono obiektów do przesunięcia!";
inline constexpr const char* NothingToScale = "Nie zaznaczono obiektów do skalowania!";
inline constexpr const char* NothingToRotate = "Nie zaznaczono obiektów do obrócenia!";
inline constexpr const char* NothingToCopy = "Nie zaznaczono obiektów do skopiowania!";
inline constexpr const char* NothingToDelete = "Nie zaznaczono obiektów do usunięcia!";

}  // namespace Messages

// A fixed text as a QString.
inline QString FixedText(const char* utf8) { return QString::fromUtf8(utf8); }
