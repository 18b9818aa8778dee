#pragma once
// Code page 1250 (Central European Windows), our own table.

#include <QString>

#include <string>
#include <string_view>

// Characters outside the code page become '?'.
std::string ToCp1250(const QString& text);
// A DXF text: a character outside the code page becomes the escape \U+XXXX
// that CAD programs read back as that character ('?' beyond 16 bits, which
// the escape cannot hold); a backslash that would start such an escape is
// written as \U+005C.
std::string ToCp1250DxfText(const QString& text);
// Bytes the code page leaves undefined become U+FFFD.
QString FromCp1250(std::string_view bytes);
