#pragma once
// The background import without its window: a DXF file, or one page of a PDF
// file through pdfinfo, pdftops and pstoedit, becomes the vector background of
// the document. The old background is replaced only when the new one is read.

#include "drawing/GGrafika.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Document;

// The outside programs of the PDF route (names or paths) and their time limit.
struct ExternalTools {
    QString PdfInfo = QStringLiteral("pdfinfo");
    QString PdfToPs = QStringLiteral("pdftops");
    QString PsToEdit = QStringLiteral("pstoedit");
    int TimeoutMs = 180000;
    // Asked every few milliseconds while a program runs; true ends the run.
    std::function<bool()> Cancelled;
};

struct ToolRun {
    bool Found = false;     // the program exists
    bool Started = false;
    bool Finished = false;  // ended normally within the time limit
    bool TimedOut = false;  // ended by the time limit
    bool Cancelled = false; // ended by a cancel (or the application's end)
    int ExitCode = -1;
    QByteArray Output;      // standard output
};

// Runs a program with an argument vector in a folder, asynchronously: the
// events of the application go on while it runs. The program and whatever it
// starts (pdftops and pstoedit start Ghostscript) form one process group, and
// their temporary files one folder of this run; a timeout or a cancel ends the
// whole group, and the folder goes in every case.
ToolRun RunTool(const QString& program, const QStringList& args, const QString& workDir, int timeoutMs,
                const std::function<bool()>& cancelled = {});

// Page count from pdfinfo's output: only a line "Pages:" followed by blanks and
// a whole number, nothing else on it.
std::optional<int> ParsePdfPageCount(const QByteArray& pdfinfoOutput);

// Polish message for a missing outside program, naming the Debian package.
QString MissingToolMessage(const QString& program, const QString& package);

// Why a step of the PDF route gave no result: the message to show, or a cancel.
struct PdfRouteFailure {
    QString Message;
    bool Cancelled = false;
};

// Page count of a PDF file.
std::optional<int> PdfPageCount(const QString& pdfFile, const QString& workDir, const ExternalTools& tools,
                                PdfRouteFailure& failure);
// One page of a PDF as the DXF file "SC/out.dxf" in workDir (written fresh).
// The result is checked, not the exit codes. No work file is left behind
// when the step fails or is cancelled.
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
// BackgroundFileName (the work copy on the PDF route) and clears
// BackgroundUndo. A refused, cancelled or ignored import changes nothing else.
BackgroundImportResult ImportBackground(Document& doc, const QString& fileName, const BackgroundImportHooks& hooks);
