#include "dxf/BackgroundImport.h"

#include "dxf/DxfImport.h"
#include "dxf/Limits.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "model/BackgroundUnit.h"
#include "model/Document.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QEventLoop>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

QString Msg(const char* utf8) { return QString::fromUtf8(utf8); }

const char* kDxfError = "Błąd odczytu grafiki DXF";
const char* kPdfFileError = "Błąd odczytu pliku PDF!";
const char* kPdfGraphicsError = "Błąd odczytu grafiki wektorowej PDF";
const char* kPdfNoVector = "Nie można importować pliku PDF ponieważ nie zawiera grafiki wektorowej!";
const char* kDxfNoElements =
    "Plik DXF nie zawiera żadnego elementu rysunku, który można zaimportować. Dotychczasowy podkład pozostaje bez zmian.";

bool RemoveIfPresent(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The DXF ends with its EOF marker: a converter cut short leaves no such tail.
bool LooksLikeCompleteDxf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size <= 0)
        return false;
    f.seek(std::max<qint64>(0, size - 64));
    return f.readAll().contains("EOF");
}

// A copy of a regular file of at most maxBytes; anything else is refused at
// once (a FIFO named x.pdf, a link to a device).
bool CopyRegularFile(const QString& from, const QString& to, std::size_t maxBytes)
{
    QFile in;
    qint64 size = 0;
    if (OpenRegularFile(from, maxBytes, in, size) != FileReadStatus::Ok)
        return false;
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk(qint64(1) << 20, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = in.read(chunk.data(), std::min<qint64>(chunk.size(), size - done));
        if (n <= 0 || out.write(chunk.constData(), n) != n)
            break;
        done += n;
    }
    return done == size && out.flush();
}

QString LowerAsciiExtension(const QString& fileName)
{
    const int slash = int(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    if (dot < 0 || dot < slash)
        return {};
    QString ext = fileName.mid(dot);
    for (QChar& c : ext)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return ext;
}

void Show(const BackgroundImportHooks& h, const QString& m)
{
    if (h.ShowMessage)
        h.ShowMessage(m);
}

DxfImportOptions ImportOptions(const Document& doc, bool readLinetypes)
{
    DxfImportOptions o;
    // Every import reads in the first unit ("1 mm"); the document takes it
    // with the drawing, not before.
    o.BackgroundUnitFactor = BackgroundUnitFactors[0];
    o.TextHeightFactor = doc.Paint.DxfTextHeightFactor;
    o.SheetUnitsPerPixel = doc.SheetUnitsPerPixel;
    o.ReadLinetypes = readLinetypes;
    return o;
}

void PutInPlace(Document& doc, GGrafika&& drawing, const QString& fileName, double unitFactor)
{
    doc.Settings.BackgroundUnitFactor = unitFactor;
    doc.Project.Background.Vector = std::move(drawing);
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = true;
    doc.Project.Background.Shown = true;
    doc.Project.Background.HasRaster = false;
    doc.Project.Background.RasterImage = QImage();
    doc.Project.Background.RasterImage2 = QImage();
    doc.Project.Background.HasBitmap = false;
    doc.Project.Background.Bitmap = QImage();
    doc.Settings.BackgroundScale = 1.0;
    doc.BackgroundFileName = fileName;
    // An undo copy of the old background must not come back over the new one.
    doc.Session.BackgroundUndo.Inicjuj();
    doc.MarkProjectChanged();
}

} // namespace

namespace {

// Ends the program and everything it started (its process group), then reaps it.
void EndProcessTree(QProcess& p)
{
#ifdef Q_OS_UNIX
    const qint64 pid = p.processId();
    // The group may not exist yet when the program has not reached its
    // setpgid: then the program alone is running.
    if (pid <= 0 || ::kill(-pid_t(pid), SIGKILL) != 0)
        p.kill();
#else
    p.kill();
#endif
    p.waitForFinished(5000);
}

} // namespace

std::size_t FolderBytes(const QString& folder)
{
    std::size_t bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const qint64 size = it.fileInfo().size();
        if (size > 0)
            bytes += std::size_t(size);
    }
    return bytes;
}

namespace {

// One run of the program found at `exe`, its temporary files in `temp`.
ToolRun RunFound(const QString& exe, const QStringList& args, const QString& workDir, const QTemporaryDir& temp,
                 int timeoutMs, const std::function<bool()>& cancelled, std::size_t maxFolderBytes)
{
    ToolRun r;
    r.Found = true;
    QProcess p;
    p.setProgram(exe);
    p.setArguments(args);
    p.setWorkingDirectory(workDir);
    if (temp.isValid()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"TMPDIR", "TMP", "TEMP"})
            env.insert(QString::fromLatin1(name), temp.path());
        p.setProcessEnvironment(env);
    }
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    // Only standard output is read; what the converters say on the other
    // channel is not kept.
    p.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // A process group of its own, so that a timeout or a cancel ends its children too.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif

    // The application's events go on while the program runs; the run ends
    // when it finishes, at the time limit or on a cancel.
    QEventLoop loop;
    bool timedOut = false;
    bool overSize = false;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QTimer poll;
    poll.setInterval(40);
    // No exception crosses the event loop: a look that fails (out of
    // memory) ends the run, and the failure comes out below.
    std::exception_ptr failure;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        try {
            if (maxFolderBytes != 0 && FolderBytes(workDir) > maxFolderBytes) {
                overSize = true;
                loop.quit();
            } else if (cancelled && cancelled()) {
                loop.quit();
            }
        } catch (...) {
            failure = std::current_exception();
            loop.quit();
        }
    });
    try {
        p.start();
        deadline.start(std::max(0, timeoutMs));
        if (cancelled || maxFolderBytes != 0)
            poll.start();
        if (p.state() != QProcess::NotRunning)
            loop.exec();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // QProcess's destructor would end a program still running itself.
        if (p.state() != QProcess::NotRunning)
            EndProcessTree(p);
        std::rethrow_exception(failure);
    }
    if (p.error() == QProcess::FailedToStart)
        return r;
    r.Started = true;
    if (p.state() != QProcess::NotRunning) {
        // The time limit, a cancel, or the application ending its loops.
        EndProcessTree(p);
        r.TimedOut = timedOut;
        r.OverSize = !timedOut && overSize;
        r.Cancelled = !timedOut && !overSize;
        return r;
    }
    r.Finished = p.exitStatus() == QProcess::NormalExit;
    r.ExitCode = p.exitCode();
    r.Output = p.readAllStandardOutput();
    return r;
}

} // namespace

ToolRun RunTool(const QString& program, const QStringList& args, const QString& workDir, int timeoutMs,
                const std::function<bool()>& cancelled, std::size_t maxFolderBytes)
{
    const QString exe = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable())
        return {};
    // Temporary files of the program and of what it starts (Ghostscript
    // writes its own): one folder of this run, removed with it in a step of
    // its own (QTemporaryDir's destructor would remove it inside a
    // destructor, which out of memory fails).
    QTemporaryDir temp(QDir(workDir.isEmpty() ? QDir::tempPath() : workDir).filePath(QStringLiteral("tmp-XXXXXX")));
    temp.setAutoRemove(false);
    ToolRun r;
    try {
        r = RunFound(exe, args, workDir, temp, timeoutMs, cancelled, maxFolderBytes);
    } catch (...) {
        if (temp.isValid())
            temp.remove();
        throw;
    }
    if (temp.isValid())
        temp.remove();
    return r;
}

std::optional<int> ParsePdfPageCount(const QByteArray& out)
{
    for (QByteArray line : out.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("Pages:"))
            continue;
        const QByteArray rest = line.mid(6).trimmed();
        if (rest.isEmpty() || rest.size() > 9)
            return std::nullopt;
        for (char c : rest)
            if (c < '0' || c > '9')
                return std::nullopt;
        const int n = rest.toInt();
        return n > 0 ? std::optional<int>(n) : std::nullopt;
    }
    return std::nullopt;
}

QString MissingToolMessage(const QString& program, const QString& package)
{
    return Msg("Nie znaleziono programu %1 - zainstaluj pakiet %2.").arg(program, package);
}

QString PdfWorkFilesMessage(std::size_t maxBytes)
{
    return Msg("Strona PDF jest zbyt złożona: jej konwersja zajęłaby więcej niż %1 MB na dysku.")
        .arg(qulonglong((maxBytes + (std::size_t(1) << 20) - 1) >> 20));
}

std::optional<int> PdfPageCount(const QString& pdfFile, const QString& workDir, const ExternalTools& tools,
                                PdfRouteFailure& failure)
{
    const ToolRun r = RunTool(tools.PdfInfo, {pdfFile}, workDir, tools.TimeoutMs, tools.Cancelled,
                              FolderBytes(workDir) + tools.WorkFolderMaxBytes);
    if (!r.Found) {
        failure.Message = MissingToolMessage(tools.PdfInfo, QStringLiteral("poppler-utils"));
        return std::nullopt;
    }
    if (r.Cancelled) {
        failure.Cancelled = true;
        return std::nullopt;
    }
    if (r.OverSize) {
        failure.Message = PdfWorkFilesMessage(tools.WorkFolderMaxBytes);
        return std::nullopt;
    }
    std::optional<int> n;
    if (r.Finished && r.ExitCode == 0)
        n = ParsePdfPageCount(r.Output);
    if (!n)
        failure.Message = Msg(kPdfFileError);
    return n;
}

namespace {

// The two programs of one page's conversion, from `pdfFile` through `ps` to `dxf`.
std::optional<QString> ConvertPage(const QString& pdfFile, int page, const QString& workDir, const QString& ps,
                                   const QString& dxf, const ExternalTools& tools, PdfRouteFailure& failure)
{
    auto failed = [&](const ToolRun& run, const QString& program, const char* package) -> std::optional<QString> {
        if (!run.Found)
            failure.Message = MissingToolMessage(program, QString::fromLatin1(package));
        else if (run.Cancelled)
            failure.Cancelled = true;
        else if (run.OverSize)
            failure.Message = PdfWorkFilesMessage(tools.WorkFolderMaxBytes);
        else
            failure.Message = Msg(kPdfGraphicsError);
        return std::nullopt;
    };
    // Both programs share one time limit and one cap on what they write.
    QElapsedTimer clock;
    clock.start();
    const std::size_t maxFolder = FolderBytes(workDir) + tools.WorkFolderMaxBytes;
    auto timeLeft = [&] { return int(std::max<qint64>(0, tools.TimeoutMs - clock.elapsed())); };
    // Debian's Ghostscript gives pstoedit nothing for PDF input; PostScript of
    // the one page converts fully.
    const QString pageText = QString::number(page);
    const ToolRun toPs =
        RunTool(tools.PdfToPs, {QStringLiteral("-f"), pageText, QStringLiteral("-l"), pageText, pdfFile, ps},
                workDir, timeLeft(), tools.Cancelled, maxFolder);
    if (!toPs.Found || !toPs.Finished || toPs.ExitCode != 0 || QFileInfo(ps).size() <= 0)
        return failed(toPs, tools.PdfToPs, "poppler-utils");
    const ToolRun conv =
        RunTool(tools.PsToEdit, {QStringLiteral("-dt"), QStringLiteral("-f"), QStringLiteral("dxf:-mm"), ps, dxf},
                workDir, timeLeft(), tools.Cancelled, maxFolder);
    if (!conv.Found || !conv.Finished || !LooksLikeCompleteDxf(dxf))
        return failed(conv, tools.PsToEdit, "pstoedit");
    return dxf;
}

} // namespace

std::optional<QString> ConvertPdfPageToDxf(const QString& pdfFile, int page, const QString& workDir,
                                           const ExternalTools& tools, PdfRouteFailure& failure)
{
    const QDir dir(workDir);
    const QString ps = dir.filePath(QStringLiteral("podklad.ps"));
    dir.mkpath(QStringLiteral("SC"));
    const QString dxf = dir.filePath(QStringLiteral("SC/out.dxf"));
    if (!RemoveIfPresent(ps) || !RemoveIfPresent(dxf)) {
        failure.Message = Msg(kPdfGraphicsError);
        return std::nullopt;
    }
    // Whatever ends the route early takes the work files with it, in steps
    // of their own (out of memory a removal may fail too).
    std::optional<QString> converted;
    try {
        converted = ConvertPage(pdfFile, page, workDir, ps, dxf, tools, failure);
    } catch (...) {
        QFile::remove(ps);
        QFile::remove(dxf);
        throw;
    }
    QFile::remove(ps);
    if (!converted)
        QFile::remove(dxf);
    return converted;
}

BackgroundImportResult ImportBackground(Document& doc, const QString& fileName, const BackgroundImportHooks& hooks)
{
    doc.Section.ToolMode = TToolMode::None;
    const QString ext = LowerAsciiExtension(fileName);

    if (ext == QLatin1String(".dxf")) {
        try {
            DxfImport import(ImportOptions(doc, true));
            GGrafika g = ReadDxfDrawing(fileName, import, true);
            // What the read and the import have to tell, in one message.
            if (const QString notices = DxfImportNotices(import, true); !notices.isEmpty())
                Show(hooks, notices);
            // An empty drawing never takes the place of the user's one: a
            // file that yields no element is refused, and the user told that
            // the background stays (after what the read said of the file).
            if (g.Elements.empty()) {
                Show(hooks, Msg(kDxfNoElements));
                return BackgroundImportResult::Failed;
            }
            PutInPlace(doc, std::move(g), fileName, import.Options.BackgroundUnitFactor);
            return BackgroundImportResult::Imported;
        } catch (const DxfImportError& e) {
            Show(hooks, e.Message);
        } catch (const std::bad_alloc&) {
            Show(hooks, Msg(OutOfMemoryReadError));
        } catch (const std::exception&) {
            Show(hooks, Msg(kDxfError));
        }
        return BackgroundImportResult::Failed;
    }

    if (ext != QLatin1String(".pdf"))
        return BackgroundImportResult::Ignored;

    // PDF route: a work copy in the private folder, its page count, the page.
    const QString work = QDir(hooks.WorkDir).filePath(QStringLiteral("podklad.pdf"));
    // Removed on every way out; the name is encoded beforehand, so that the
    // removal itself allocates nothing and cannot fail.
    struct Cleanup {
        QByteArray path;
        ~Cleanup() { ::unlink(path.constData()); }
    } cleanup{QFile::encodeName(work)};
    RemoveIfPresent(work);
    if (!CopyRegularFile(fileName, work, PdfMaxFileBytes)) {
        Show(hooks, Msg(kPdfFileError));
        return BackgroundImportResult::Failed;
    }
    // The window lets the user cancel while the converters run. Said on each
    // way out of them; a failure that throws ends the wait panel as a whole.
    auto convertersRunning = [&](bool on) {
        if (hooks.ConvertersRunning)
            hooks.ConvertersRunning(on);
    };
    convertersRunning(true);
    PdfRouteFailure failure;
    // The conversion's programs share one time limit; the page choice between
    // them is the user's time, not theirs.
    ExternalTools tools = hooks.Tools;
    QElapsedTimer clock;
    auto failed = [&] {
        convertersRunning(false);
        if (failure.Cancelled)
            return BackgroundImportResult::Cancelled;
        Show(hooks, failure.Message);
        return BackgroundImportResult::Failed;
    };
    clock.start();
    const std::optional<int> pages = PdfPageCount(work, hooks.WorkDir, tools, failure);
    if (!pages)
        return failed();
    tools.TimeoutMs = int(std::max<qint64>(0, tools.TimeoutMs - clock.elapsed()));
    int page = 1;
    if (*pages >= 2) {
        const std::optional<int> chosen = hooks.ChoosePage ? hooks.ChoosePage(*pages) : std::optional<int>(1);
        if (!chosen) {
            convertersRunning(false);
            return BackgroundImportResult::Cancelled;
        }
        page = std::clamp(*chosen, 1, *pages);
    }
    const std::optional<QString> dxf = ConvertPdfPageToDxf(work, page, hooks.WorkDir, tools, failure);
    if (!dxf)
        return failed();
    convertersRunning(false);
    try {
        // The converter's drawing: no line types of an earlier import.
        DxfImport import(ImportOptions(doc, false));
        GGrafika g = ReadDxfDrawing(*dxf, import, false);
        if (g.Elements.empty()) {
            Show(hooks, Msg(kPdfNoVector));
            return BackgroundImportResult::Failed;
        }
        // The converter's own file: what was left out, not how it was read.
        if (const QString notices = DxfImportNotices(import, false); !notices.isEmpty())
            Show(hooks, notices);
        PutInPlace(doc, std::move(g), work, import.Options.BackgroundUnitFactor);
        return BackgroundImportResult::Imported;
    } catch (const DxfImportError& e) {
        Show(hooks, e.OverBudget ? e.Message : Msg(kPdfGraphicsError));
    } catch (const std::bad_alloc&) {
        Show(hooks, Msg(OutOfMemoryReadError));
    } catch (const std::exception&) {
        Show(hooks, Msg(kPdfGraphicsError));
    }
    return BackgroundImportResult::Failed;
}
