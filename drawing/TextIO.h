#pragma once
// The one line reader and line writer of the text formats.

#include "drawing/Limits.h"

#include <QByteArray>
#include <QString>

class QFile;

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that ends early or holds what its reader cannot accept.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fewest bytes a line holding a number ("0" and LF) or a text (LF alone)
// takes; readers use them to check a count against what follows it.
inline constexpr std::size_t MinNumberLineBytes = 2;
inline constexpr std::size_t MinTextLineBytes = 1;

// How a count line is read (see LineReader::requireCount).
struct CountRule {
    std::int64_t Bias = 0;         // count = value read + Bias (1 for a highest index)
    std::int64_t MinCount = 0;     // fewest items allowed
    std::size_t FileBytesEach = 0; // fewest bytes of the input one item takes
    std::size_t MemoryBytesEach = 0; // bytes one item takes in memory
};

// Whether the input's last line must end with a line end. The program's own
// files end every line with one, so a last line without it is a cut file;
// other inputs (templates) may end without it.
enum class LastLineEnd { Optional, Required };

// Lines end with LF or CR LF; the line excludes its terminator. The reader
// keeps a view into a buffer it does not own.
class LineReader {
public:
    explicit LineReader(std::string_view buffer, LastLineEnd lastLineEnd = LastLineEnd::Optional)
        : m_buf(buffer), m_lastLineEnd(lastLineEnd)
    {
    }

    // Next line; false at end of input (never an endless stream of empty lines).
    // A last line without its end, where one is required: FileFormatError.
    bool next(std::string_view& line);
    // Next line; FileFormatError at end of input.
    std::string_view require();
    // Next line must equal marker exactly.
    void expect(std::string_view marker);
    // Number at the start of the next line (rest ignored); FileFormatError otherwise.
    double requireReal();
    long double requireReal10();
    std::int64_t requireInt();
    // Integer within [lo, hi]; FileFormatError otherwise.
    std::int64_t requireIntIn(std::int64_t lo, std::int64_t hi);
    // A count of items at full width: refused when below the rule's minimum,
    // when the rest of the input cannot hold that many items, or when their
    // memory would pass the reader's budget.
    std::size_t requireCount(const CountRule& rule);
    // Takes bytes from the memory budget of this input; FileFormatError past it.
    void spend(std::size_t bytes);

    // What one input may fill: MaxReadMemory within the machine's share.
    static std::size_t MemoryLimit();

    bool atEnd() const { return m_pos >= m_buf.size(); }
    std::size_t lineNumber() const { return m_line; }
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_buf.size() - m_pos; }

private:
    std::string_view m_buf;
    LastLineEnd m_lastLineEnd;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
    std::size_t m_memoryLeft = MemoryLimit();
};

// Accumulates a text file; every line ends with CR LF.
class LineWriter {
public:
    void line(std::string_view text);
    void text(const QString& text); // UTF-8, line breaks replaced by blanks
    void integer(std::int64_t v);
    void real8(double v);
    void real10(long double v);
    void real4(float v);

    const std::string& data() const { return m_data; }
    std::string& data() { return m_data; }

private:
    std::string m_data;
};

// Replaces CR and LF by blanks so that a text stays on one line.
QString OneLine(const QString& text);

// The longest beginning of a UTF-8 text of at most maxBytes that ends
// between two characters (readers keep MaxTextBytes of a text).
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes = MaxTextBytes);

// How opening or reading a file whole ended.
enum class FileReadStatus {
    Ok,
    CannotOpen, // missing, or no permission
    NotRegular, // a FIFO, a device, a folder, or a link to one of them
    TooLarge,   // beyond the reader's size limit
    ReadFailed, // an error, or the file changed size while it was read
};

// Opens a regular file of at most maxBytes for reading into `file`, with its
// size in `size`. Anything else is refused at once: opening never waits (a
// FIFO without a writer) and never reads without end (a link to /dev/zero).
FileReadStatus OpenRegularFile(const QString& path, std::size_t maxBytes, QFile& file, qint64& size);
// Reads a regular file of at most maxBytes whole, as OpenRegularFile allows it.
FileReadStatus ReadRegularFile(const QString& path, std::size_t maxBytes, QByteArray& out);
// The same as a yes or no: false when the file cannot be read whole within maxBytes.
bool ReadWholeFile(const QString& path, QByteArray& out, std::size_t maxBytes);
// Writes through QSaveFile: the old file stays intact on any failure (a full
// disk or a file size limit included); false when the bytes did not all reach
// the file or it could not be put in place. The file and then its folder are
// synced, so the save outlasts a power cut right after it.
bool SaveFileAtomically(const QString& path, std::string_view data);
// Run once at start-up: a write past the file size limit then fails and is
// reported like any failed save instead of ending the program.
void LetOversizedWritesFail();

// The message of every failed save or export, written here once.
inline constexpr const char* FileWriteError = "Błąd zapisu do pliku!";
inline QString FileWriteErrorText() { return QString::fromUtf8(FileWriteError); }
// The same for a save or an export that ran out of memory (the old file stays).
inline constexpr const char* OutOfMemoryWriteError = "Za mało pamięci: plik nie został zapisany!";
// An import of a drawing that ran out of memory (the old drawing stays).
inline constexpr const char* OutOfMemoryReadError = "Za mało pamięci do wczytania rysunku.";
// An Open of a project that ran out of memory (the open project stays).
inline constexpr const char* OutOfMemoryProjectReadError = "Za mało pamięci do wczytania projektu.";

// Writes the bytes `make` gives through SaveFileAtomically. Content the format
// cannot carry (a FileFormatError from make) or a failed write is reported in
// `error`, and the old file stays as it was.
template <class Make>
bool SaveMadeBytes(const QString& fileName, Make make, QString* error)
{
    std::string data;
    try {
        data = make();
    } catch (const FileFormatError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    if (SaveFileAtomically(fileName, data))
        return true;
    if (error)
        *error = FileWriteErrorText();
    return false;
}
