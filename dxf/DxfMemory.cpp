#include "dxf/DxfMemory.h"

#include <cstring>

DxfBytes DxfBytes::copy(std::string_view s)
{
    DxfBytes b(s.size());
    if (!s.empty())
        std::memcpy(b.data(), s.data(), s.size());
    return b;
}
