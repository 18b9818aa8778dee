#pragma once
// Shared number conventions: rounding, the file formats' real layouts,
// locale-free parsing and the on-screen formatter.

#include <QChar>
#include <QString>

#include <clocale>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Round to nearest, halves to the even neighbour (12.5 -> 12, 13.5 -> 14),
// saturated to the target range; NaN gives 0.
int nearest(double v);
std::int64_t nearest64(double v);

// Clamp to int range before narrowing without rounding (truncation toward zero).
int truncSaturated(double v);

// Real layouts of the text files: sign (' ' or '-'), one digit, '.', the
// remaining digits, 'E', exponent sign, zero-padded exponent.
//   4-byte:  10 significant digits, 2 exponent digits  (" 1.000000000E+01")
//   8-byte:  17 significant digits, 3 exponent digits  (" 1.0000000000000000E+001")
//   10-byte: 21 significant digits, 4 exponent digits  (" 1.00000000000000000000E+0001")
std::string FormatReal4(float v);
std::string FormatReal8(double v);
std::string FormatReal10(long double v);

// Locale-free readers of a number at the start of a line; the rest of the line
// is ignored. Leading blanks are skipped. Non-finite values are refused.
bool ParseRealPrefix(std::string_view line, double& out);
bool ParseLongDoublePrefix(std::string_view line, long double& out);
bool ParseIntPrefix(std::string_view line, std::int64_t& out);
bool ParseIntPrefix(std::string_view line, int& out);

// A text field's text that is not the number it should hold.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Program-wide decimal separator of the screen formats (set at start-up from
// the system locale; tests set it explicitly).
void SetDecimalSeparator(QChar sep);
QChar DecimalSeparator();

// FormatFloat("0.00" | "0.0" | "0.000" | "0", v): halves away from zero on the
// 15-significant-digit decimal form, no grouping, the program's separator.
// A negative value that rounds to zero loses its minus on screen ("0,0");
// keepNegativeZero keeps it ("-0,0"), as the rod listing shows it. An exact
// zero never has a sign.
QString FormatFloat(const char* format, double v, bool keepNegativeZero = false);
QString FormatFloatDecimals(int decimals, double v, bool keepNegativeZero = false);

// Text to real accepting ',' or '.'; an empty (or blank) text gives 0.
// Throws ConvertError on anything else that is not a finite number.
double StrToFloatAnySep(const QString& text);
bool TryStrToFloatAnySep(const QString& text, double& out);

// The C library's formatting and parsing on this thread follow the "C" locale
// while the object lives. Qt sets the process locale from the environment, so
// a Polish desktop would give decimal commas to a library that prints its
// numbers with printf (libxlsxwriter). Thread-local: the process locale and
// other threads are not touched.
class ThreadCLocale {
public:
    ThreadCLocale();
    ~ThreadCLocale();
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};
