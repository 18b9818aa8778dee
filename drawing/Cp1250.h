#pragma once
// Code page 1250 (Central European Windows), our own table.

#include <QString>

#include <string>
#include <string_view>

// Characters outside the code page become '?'.
std::string ToCp1250(const QString& text);
// Bytes the code page leaves undefined become U+FFFD.
QString FromCp1250(std::string_view bytes);
