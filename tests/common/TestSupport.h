#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Folder of the checked-out sources (resources, fixtures).
QString SourcePath(const QString& relative);

// When KORVALINEX_TEST_ARTIFACTS names a folder, keeps a copy of a produced file there.
void KeepArtifact(const QString& producedFile, const QString& tellingName);
void KeepArtifactBytes(const std::string& bytes, const QString& tellingName);

// A file's bytes; "(unreadable)" when it cannot be read.
QByteArray FileContents(const QString& path);
// Puts exactly these bytes in the file.
bool SetFileContents(const QString& path, const QByteArray& bytes);

// The lines of a file's bytes, split at CR LF.
std::vector<std::string> SplitLines(const std::string& bytes);

// Runs an outside tool (one minute at most); its exit code, -1 when it did not
// finish, and its standard output in `output`.
int RunTool(const QString& program, const QStringList& args, QString* output = nullptr);
// Every tool is on the PATH.
bool HaveTools(std::initializer_list<const char*> tools);

// Reads a DXF file with python3-ezdxf and audits it; the report has the lines
// "errors N", "fixes N", "seed H", "extmax X Y", "entity TYPE HANDLE" and
// "text TEXT STYLE". exitCode is -1 when the run did not finish.
QString RunEzdxf(const QString& file, int& exitCode);
// The report says python3-ezdxf (or python3) is missing.
bool EzdxfMissing(const QString& report);

// Stand-in converters write process ids into a file, one a line.
QList<qint64> PidsInFile(const QString& file);
// Alive and not a zombie waiting for a parent that no longer reaps it.
bool ProcessRunning(qint64 pid);
// A killed process is gone within moments (the signal is delivered
// asynchronously, more slowly on a busy machine); one left running is not.
bool ProcessEndsSoon(qint64 pid);

// Paths under `folder`, named `name`, that no reader may wait on or read
// without end: a FIFO, a link to /dev/zero, a folder, a sparse regular file
// of `tooLargeBytes` and a missing file. Each with what it is, for traces.
struct HostileFile {
    const char* what;
    QString path;
};
std::vector<HostileFile> MakeHostileFiles(const QString& folder, const QString& name, long long tooLargeBytes);

// The locale of a Polish desktop, as Qt sets it for the C library from LANG.
inline constexpr const char* PolishLocale = "pl_PL.UTF-8";

// Sets the C library's locale of the process (all categories) while it
// lives and restores the one before; Active() is false when the locale is
// not installed (nothing changed then).
class ScopedProcessLocale {
public:
    explicit ScopedProcessLocale(const char* name);
    ~ScopedProcessLocale();
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;
    bool Active() const { return m_active; }

private:
    std::string m_before;
    bool m_active = false;
};

// How a forked child ended: its exit code, or the signal that ended it.
struct ChildEnd {
    bool Exited = false;
    int Code = -1;
    int Signal = 0;
};
// Runs `body` in a forked child whose files may not grow past maxFileBytes
// (RLIMIT_FSIZE) and whose SIGXFSZ has its default action; the child exits
// with what body returns (100 on an exception) and never returns here.
ChildEnd RunInChild(long long maxFileBytes, const std::function<int()>& body);
