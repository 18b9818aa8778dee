/*
 * Helpers shared by the tests for files, outside tools, processes, the C locale and forked
 * children. They read and write files through Qt, start tools through QProcess, and use POSIX and
 * Linux calls (/proc, fork, setrlimit) for process checks and children.
 */
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <clocale>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QString SourcePath(const QString& relative)
{
    return QDir(QStringLiteral(KORVALINEX_SOURCE_DIR)).filePath(relative);
}

static QString ArtifactPath(const QString& tellingName)
{
    // With no folder set, every artifact helper does nothing.
    const QString dir = qEnvironmentVariable("KORVALINEX_TEST_ARTIFACTS");
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    return QDir(dir).filePath(tellingName);
}

void KeepArtifact(const QString& producedFile, const QString& tellingName)
{
    const QString target = ArtifactPath(tellingName);
    if (target.isEmpty())
        return;
    // QFile::copy will not overwrite an existing file, so the old copy goes first.
    QFile::remove(target);
    QFile::copy(producedFile, target);
}

void KeepArtifactBytes(const std::string& bytes, const QString& tellingName)
{
    const QString target = ArtifactPath(tellingName);
    if (target.isEmpty())
        return;
    QFile f(target);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes.data(), qint64(bytes.size()));
}

QByteArray FileContents(const QString& path)
{
    QFile f(path);
    // The marker text stands in for the bytes, so a failed comparison shows that the file could
    // not be read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

bool SetFileContents(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // A final CR LF adds no empty line: "a\r\nb\r\n" gives {"a", "b"}. A lone LF stays inside its
    // line. When no CR LF is left, end becomes the size and pos moves past it, which ends the
    // loop.
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

QString RunEzdxf(const QString& file, int& exitCode)
{
    const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
print("fixes", len(auditor.fixes))
print("seed", doc.header["$HANDSEED"])
ext = doc.header["$EXTMAX"]
print("extmax", ext[0], ext[1])
for e in doc.modelspace():
    print("entity", e.dxftype(), e.dxf.handle)
for t in doc.modelspace().query("TEXT"):
    print("text", t.dxf.text, t.dxf.get("style", "Standard"))
)PY";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes Python print text values as UTF-8 whatever the locale, to match fromUtf8 below.
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    if (!p.waitForFinished(60000)) {
        exitCode = -1;
        return {};
    }
    exitCode = p.exitCode();
    // Standard error is appended so that EzdxfMissing can find Python's import error in the same
    // report.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

int RunTool(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        // The tool that ran over time is killed and reaped before QProcess goes out of scope.
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    // A crash counts as -1, just like a timeout.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool HaveTools(std::initializer_list<const char*> tools)
{
    // An empty list gives true.
    for (const char* t : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

bool EzdxfMissing(const QString& report)
{
    // Either the module import failed, or python3 is not at the fixed path that RunEzdxf starts.
    return report.contains(QStringLiteral("No module named 'ezdxf'")) || !QFileInfo::exists(QStringLiteral("/usr/bin/python3"));
}

QList<qint64> PidsInFile(const QString& file)
{
    QList<qint64> pids;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                pids << l.trimmed().toLongLong();
    return pids;
}

bool ProcessRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may itself hold ')', so the last one is taken. The state
    // letter is two characters after it, past the space. Z is a zombie and X is dead.
    const int close = int(line.lastIndexOf(')'));
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

bool ProcessEndsSoon(qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms and gives up after 5 s.
    while (ProcessRunning(pid)) {
        if (waited.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

std::vector<HostileFile> MakeHostileFiles(const QString& folder, const QString& name, long long tooLargeBytes)
{
    // One sub-folder each, so that every path ends in the same name.
    auto place = [&](const char* sub) {
        QDir(folder).mkpath(QString::fromLatin1(sub));
        // For example, name "a.dxf" gives folder/fifo/a.dxf, folder/zero/a.dxf and so on.
        return QDir(folder).filePath(QString::fromLatin1(sub) + QLatin1Char('/') + name);
    };
    std::vector<HostileFile> files;
    const QString fifo = place("fifo");
    // Each kind is listed only if it could be made. The missing one is always listed, since only
    // its sub-folder is created.
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0)
        files.push_back({"FIFO", fifo});
    const QString zero = place("zero");
    if (QFile::link(QStringLiteral("/dev/zero"), zero))
        files.push_back({"link to /dev/zero", zero});
    const QString dir = place("dir");
    if (QDir().mkpath(dir))
        files.push_back({"folder", dir});
    const QString large = place("large");
    {
        QFile f(large);
        // resize extends the file to the given length without writing its bytes.
        if (f.open(QIODevice::WriteOnly) && f.resize(tooLargeBytes))
            files.push_back({"too large", large});
    }
    files.push_back({"missing", place("missing")});
    return files;
}

ScopedProcessLocale::ScopedProcessLocale(const char* name)
{
    const char* before = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next setlocale call, so it is copied
    // first.
    m_before = before ? before : "C";
    m_active = std::setlocale(LC_ALL, name) != nullptr;
}

ScopedProcessLocale::~ScopedProcessLocale()
{
    // Restores only when the constructor changed the locale.
    if (m_active)
        std::setlocale(LC_ALL, m_before.c_str());
}

ChildEnd RunInChild(long long maxFileBytes, const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Stays 100 if body throws.
        int code = 100;
        ::signal(SIGXFSZ, SIG_DFL);
        ::alarm(300); // a child that hangs ends rather than the test
        const rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(101);
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    ChildEnd end;
    if (pid < 0)
        return end;
    int status = 0;
    // Waits again when a signal interrupts waitpid.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    end.Exited = WIFEXITED(status);
    end.Code = end.Exited ? WEXITSTATUS(status) : -1;
    end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
