#pragma once
// The background import without its window: a DXF file, or one page of a PDF
// file through pdfinfo, pdftops and pstoedit, becomes the vector background of
// the document. The old background is replaced only when the new one is read.

#include "drawing/GGrafika.h"
#include "dxf/Limits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Document;

// The outside programs of the PDF route (names or paths) and their limits.
struct ExternalTools {
    QString PdfInfo = QStringLiteral("pdfinfo");
    QString PdfToPs = QStringLiteral("pdftops");
    QString PsToEdit = QStringLiteral("pstoedit");
    // One time limit for the programs of a whole conversion together.
    int TimeoutMs = PdfConversionTimeoutMs;
    // What the programs of one conversion may write into the work folder, together.
    std::size_t WorkFolderMaxBytes = PdfWorkFolderMaxBytes;
    // Asked every few milliseconds while a program runs; true ends the run.
    std::function<bool()> Cancelled;
};

struct ToolRun {
    bool Found = false;     // the program exists
    bool Started = false;
    bool Finished = false;  // ended normally within the time limit
    bool TimedOut = false;  // ended by the time limit
    bool Cancelled = false; // ended by a cancel (or the application's end)
    bool OverSize = false;  // ended when the work folder grew past its cap
    int ExitCode = -1;
    QByteArray Output;      // standard output
};

// Runs a program with an argument vector in a folder, asynchronously: the
// events of the application go on while it runs. The program and whatever it
// starts (pdftops and pstoedit start Ghostscript) form one process group, and
// their temporary files one folder of this run; a timeout or a cancel ends the
// whole group, and the folder goes in every case. With maxFolderBytes, the run
// also ends when the work folder (everything in it) grows past that size.
ToolRun RunTool(const QString& program, const QStringList& args, const QString& workDir, int timeoutMs,
                const std::function<bool()>& cancelled = {}, std::size_t maxFolderBytes = 0);

// Bytes of the files in a folder and in every folder below it.
std::size_t FolderBytes(const QString& folder);

// Page count from pdfinfo's output: only a line "Pages:" followed by blanks and
// a whole number, nothing else on it.
std::optional<int> ParsePdfPageCount(const QByteArray& pdfinfoOutput);

// Polish message for a missing outside program, naming the Debian package.
QString MissingToolMessage(const QString& program, const QString& package);
// Polish message for a conversion whose work files grew past their cap.
QString PdfWorkFilesMessage(std::size_t maxBytes);

// Why a step of the PDF route gave no result: the message to show, or a cancel.
struct PdfRouteFailure {
    QString Message;
    bool Cancelled = false;
};

// Page count of a PDF file. The program gets tools.TimeoutMs and may write
// tools.WorkFolderMaxBytes into workDir.
std::optional<int> PdfPageCount(const QString& pdfFile, const QString& workDir, const ExternalTools& tools,
                                PdfRouteFailure& failure);
// One page of a PDF as the DXF file "SC/out.dxf" in workDir (written fresh).
// Both programs together get tools.TimeoutMs and may write
// tools.WorkFolderMaxBytes into workDir. The result is checked, not the exit
// codes. No work file is left behind when the step fails or is cancelled.
std::optional<QString> ConvertPdfPageToDxf(const QString& pdfFile, int page, const QString& workDir,
                                           const ExternalTools& tools, PdfRouteFailure& failure);

struct BackgroundImportHooks {
    QString WorkDir; // the program's private work folder
    ExternalTools Tools;
    // Asked for a PDF of two or more pages; nullopt: cancelled, nothing imported.
    std::function<std::optional<int>(int pageCount)> ChoosePage;
    std::function<void(const QString&)> ShowMessage;
    // Told when the outside programs of the PDF route begin (true) and when
    // they are done (false): meanwhile Tools.Cancelled may end them.
    std::function<void(bool)> ConvertersRunning;
};

enum class BackgroundImportResult {
    Imported,  // the background was replaced
    Failed,    // a message was shown; the old background stays
    Cancelled, // the page choice or the conversion was cancelled; the old background stays
    Ignored,   // neither .dxf nor .pdf
};

// The import command's work: resets the section tool, reads the file by its
// extension in the unit "1 mm" and, on success only, puts the drawing in
// place of the old background with that unit, sets BackgroundScale 1,
// BackgroundFileName (the work copy on the PDF route), clears BackgroundUndo
// and marks the project. A file that yields no element is refused with a
// message. A refused, cancelled or ignored import changes nothing else.
BackgroundImportResult ImportBackground(Document& doc, const QString& fileName, const BackgroundImportHooks& hooks);
