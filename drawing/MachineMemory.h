#pragma once
// The machine's physical memory, and the share of it that one read or import
// of an outside file may take (drawing/Limits.h).

#include <cstddef>

// Bytes of physical memory; 0 when the system does not tell.
std::size_t PhysicalMemoryBytes();
// The most one read or import may take: a share of the physical memory (a
// fixed fallback when the system does not tell).
std::size_t MachineMemoryShare();
