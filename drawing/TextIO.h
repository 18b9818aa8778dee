#pragma once
// The one line reader and line writer of the text formats.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that ends early or holds what its reader cannot accept.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines end with LF or CR LF; the line excludes its terminator. The reader
// keeps a view into a buffer it does not own.
class LineReader {
public:
    explicit LineReader(std::string_view buffer) : m_buf(buffer) {}

    // Next line; false at end of input (never an endless stream of empty lines).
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

    bool atEnd() const { return m_pos >= m_buf.size(); }
    std::size_t lineNumber() const { return m_line; }
    std::size_t position() const { return m_pos; }

private:
    std::string_view m_buf;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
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

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const QString& path, QByteArray& out);
// Writes through QSaveFile: the old file stays intact on any failure.
bool SaveFileAtomically(const QString& path, std::string_view data);

// The message of every failed save or export.
inline QString FileWriteErrorText() { return QStringLiteral("Błąd zapisu do pliku!"); }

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
