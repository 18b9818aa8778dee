#pragma once
// Group-code/value pairs of an ASCII DXF held in memory. Views point into the
// caller's buffer; nothing is copied.

#include "drawing/TextIO.h"

#include <cstdint>
#include <string_view>

struct DxfPair {
    int Code = 0;
    std::string_view Value; // the whole value line, untrimmed (line end removed)
};

class DxfPairReader {
public:
    enum Status { Pair, End, Malformed };

    explicit DxfPairReader(std::string_view data) : m_data(data) {}

    // Next pair. End at 0/EOF or when only blank lines (or Ctrl-Z) remain,
    // and at a last pair whose value line has no line end (a cut file's last
    // line may be cut too); Malformed when a group-code line is not an integer.
    Status next(DxfPair& pair);
    // After End: whether the data ended at 0/EOF, not just ran out (a file
    // cut short, or one written without its end).
    bool endedAtEof() const { return m_eof; }
    // After End: whether the data ended in a group 0 whose value is missing
    // or has no line end (so it may be cut): a group 0 arrived, so the object
    // before it was read whole, unless the word could have continued it.
    bool endedAtGroupZero() const { return m_zeroWithoutValue; }

private:
    // The value line of a pair whose code is read.
    Status valueOf(int code, DxfPair& pair);

    std::string_view m_data;
    bool m_eof = false;
    bool m_zeroWithoutValue = false;
};

// Blanks and control characters (code 32 and below, and DEL) at both ends removed.
std::string_view DxfTrim(std::string_view s);
// A whole token (after trimming) as a number; false when not a finite number.
bool DxfParseReal(std::string_view value, double& out);
bool DxfParseInt(std::string_view value, std::int64_t& out);

// A copy of data where lone CR line ends become LF; empty when none is needed.
std::string DxfNormalizeLineEnds(std::string_view data);
// Data without a leading UTF-8 byte-order mark.
std::string_view DxfSkipBom(std::string_view data);
// Polish message for a file that is not ASCII DXF (binary DXF, DWG), else empty.
const char* DxfUnsupportedFormatMessage(std::string_view data);
