#include "drawing/TextIO.h"

#include "drawing/MachineMemory.h"
#include "drawing/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Back over the continuation bytes (10xxxxxx) of the cut character, of
    // which a character has at most three.
    auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    std::size_t n = maxBytes;
    for (int k = 0; k < 3 && n > 0 && continuation(n); ++k)
        --n;
    return text.substr(0, continuation(n) ? maxBytes : n);
}

bool LineReader::next(std::string_view& line)
{
    if (m_pos >= m_buf.size())
        return false;
    const std::size_t start = m_pos;
    std::size_t end = m_buf.find('\n', start);
    if (end == std::string_view::npos) {
        if (m_lastLineEnd == LastLineEnd::Required)
            throw FileFormatError("the file ends inside line " + std::to_string(m_line + 1));
        end = m_buf.size();
        m_pos = end;
    } else {
        m_pos = end + 1;
    }
    std::size_t stop = end;
    if (stop > start && m_buf[stop - 1] == '\r')
        --stop;
    line = m_buf.substr(start, stop - start);
    ++m_line;
    return true;
}

std::string_view LineReader::require()
{
    std::string_view line;
    if (!next(line))
        throw FileFormatError("unexpected end of file");
    return line;
}

void LineReader::expect(std::string_view marker)
{
    if (require() != marker)
        throw FileFormatError("expected \"" + std::string(marker) + "\" at line "
                              + std::to_string(m_line));
}

double LineReader::requireReal()
{
    double v = 0;
    if (!ParseRealPrefix(require(), v))
        throw FileFormatError("bad real at line " + std::to_string(m_line));
    return v;
}

long double LineReader::requireReal10()
{
    long double v = 0;
    if (!ParseLongDoublePrefix(require(), v))
        throw FileFormatError("bad real at line " + std::to_string(m_line));
    return v;
}

std::int64_t LineReader::requireInt()
{
    std::int64_t v = 0;
    if (!ParseIntPrefix(require(), v))
        throw FileFormatError("bad integer at line " + std::to_string(m_line));
    return v;
}

std::int64_t LineReader::requireIntIn(std::int64_t lo, std::int64_t hi)
{
    const std::int64_t v = requireInt();
    if (v < lo || v > hi)
        throw FileFormatError("integer out of range at line " + std::to_string(m_line));
    return v;
}

std::size_t LineReader::requireCount(const CountRule& rule)
{
    const std::int64_t v = requireInt();
    // The last line may lack its terminator.
    const std::size_t room = remaining() + 1;
    const std::uint64_t most = rule.FileBytesEach == 0 ? room : room / rule.FileBytesEach;
    if (v < rule.MinCount - rule.Bias || v > std::int64_t(most) - rule.Bias)
        throw FileFormatError("count out of range at line " + std::to_string(m_line));
    const std::size_t count = std::size_t(v + rule.Bias);
    if (rule.MemoryBytesEach != 0 && count > m_memoryLeft / rule.MemoryBytesEach)
        throw FileFormatError("count beyond the memory budget at line " + std::to_string(m_line));
    spend(count * rule.MemoryBytesEach);
    return count;
}

std::size_t LineReader::MemoryLimit() { return std::min(MaxReadMemory, MachineMemoryShare()); }

void LineReader::spend(std::size_t bytes)
{
    if (bytes > m_memoryLeft)
        throw FileFormatError("beyond the memory budget at line " + std::to_string(m_line));
    m_memoryLeft -= bytes;
}

void LineWriter::line(std::string_view text)
{
    m_data.append(text);
    m_data.append("\r\n");
}

void LineWriter::text(const QString& text)
{
    const QByteArray utf8 = OneLine(text).toUtf8();
    line(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void LineWriter::integer(std::int64_t v) { line(std::to_string(v)); }
void LineWriter::real8(double v) { line(FormatReal8(v)); }
void LineWriter::real10(long double v) { line(FormatReal10(v)); }
void LineWriter::real4(float v) { line(FormatReal4(v)); }

QString OneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

FileReadStatus OpenRegularFile(const QString& path, std::size_t maxBytes, QFile& file, qint64& size)
{
    size = 0;
#ifdef Q_OS_UNIX
    // Without waiting: a FIFO opened for reading would wait for a writer.
    // What the name leads to is judged by the descriptor itself, so it cannot
    // be swapped between the look and the open.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FileReadStatus::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileReadStatus::NotRegular;
    }
    if (st.st_size < 0 || std::uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return FileReadStatus::TooLarge;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileReadStatus::CannotOpen;
    }
    size = qint64(st.st_size);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return FileReadStatus::CannotOpen;
    if (!info.isFile())
        return FileReadStatus::NotRegular;
    if (info.size() < 0 || std::uint64_t(info.size()) > maxBytes)
        return FileReadStatus::TooLarge;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReadStatus::CannotOpen;
    size = file.size();
    if (size < 0 || std::uint64_t(size) > maxBytes)
        return FileReadStatus::TooLarge;
#endif
    return FileReadStatus::Ok;
}

FileReadStatus ReadRegularFile(const QString& path, std::size_t maxBytes, QByteArray& out)
{
    out.clear();
    QFile f;
    qint64 size = 0;
    const FileReadStatus opened = OpenRegularFile(path, maxBytes, f, size);
    if (opened != FileReadStatus::Ok)
        return opened;
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = f.read(bytes.data() + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    // The size was taken when the file was opened: a file that changed
    // meanwhile is not read half old, half new.
    char extra;
    if (done != size || f.read(&extra, 1) != 0)
        return FileReadStatus::ReadFailed;
    out = std::move(bytes);
    return FileReadStatus::Ok;
}

namespace {

// Where the file system can tell, the bytes have reached the disk; a file
// system that cannot sync (EINVAL) is taken at its word.
bool SyncedToDisk(int fd)
{
#ifdef Q_OS_UNIX
    if (fd < 0)
        return false;
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
#else
    Q_UNUSED(fd);
    return true;
#endif
}

#ifdef Q_OS_UNIX
int OpenRetried(const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(name, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WrittenWhole(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(std::size_t(n));
    }
    return true;
}
#endif

} // namespace

bool ReadWholeFile(const QString& path, QByteArray& out, std::size_t maxBytes)
{
    return ReadRegularFile(path, maxBytes, out) == FileReadStatus::Ok;
}

bool SaveFileAtomically(const QString& path, std::string_view data)
{
#ifdef Q_OS_UNIX
    // Every name is made before the new file exists, and from then on only
    // calls of the system run, none of which takes memory: a save that runs
    // out of it leaves the old file and nothing beside it. A link's target
    // takes the bytes, and its folder the rename; the link stays a link.
    // A link that leads nowhere yet is saved through too.
    const QFileInfo file(path);
    QString where = file.canonicalFilePath();
    if (where.isEmpty())
        where = file.isSymLink() ? file.symLinkTarget() : file.absoluteFilePath();
    const QFileInfo placed(where);
    const QByteArray target = QFile::encodeName(placed.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(placed.absolutePath());
    QByteArray staged = target + QByteArrayLiteral(".XXXXXX");
    char* name = staged.data();
    char* suffix = name + staged.size() - 6;
    struct stat old {};
    const bool replaces = ::stat(target.constData(), &old) == 0;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int i = 0; i < 6; ++i)
            suffix[i] = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        fd = OpenRetried(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // Every byte reaches the disk before the new file takes the old one's
    // place: a full disk or a file size limit fails the save here.
    bool written = (!replaces || ::fchmod(fd, old.st_mode & 07777) == 0) && WrittenWhole(fd, data)
                   && SyncedToDisk(fd);
    written = ::close(fd) == 0 && written;
    const int folderFd = written ? OpenRetried(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (!written || ::rename(name, target.constData()) != 0) {
        ::unlink(name);
        if (folderFd >= 0)
            ::close(folderFd);
        return false;
    }
    // The folder's entry reaches the disk too, so a power cut right after
    // the save finds the new file under its name. Where the folder cannot be
    // opened, or its file system cannot sync it, that is left to the system.
    if (folderFd < 0)
        return true;
    const bool synced = SyncedToDisk(folderFd);
    ::close(folderFd);
    return synced;
#else
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // commit() alone would not notice that flushing its last buffer failed (a
    // full disk, a file size limit) and would put a cut file in place of the
    // old one: every byte is flushed and checked first.
    const bool written = f.write(data.data(), qint64(data.size())) == qint64(data.size()) && f.flush()
                         && f.error() == QFileDevice::NoError && SyncedToDisk(f.handle());
    if (!written) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
#endif
}

void LetOversizedWritesFail()
{
#ifdef Q_OS_UNIX
    // Past a file size limit (ulimit -f) a write would end the process and
    // take every unsaved change with it; ignored, the write fails and the
    // save reports it.
    ::signal(SIGXFSZ, SIG_IGN);
#endif
}
