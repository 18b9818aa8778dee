#pragma once
// DXF line types: the LTYPE table of a file and the dash patterns made from it.

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The line types of the file being imported; it belongs to the import.
struct DxfLinetypes {
    // One entry per LTYPE record in file order: name, then the dash lengths as written.
    std::vector<std::vector<std::string>> LinetypeTable;
    // Pattern (pixels) of the last lookup that found its name.
    std::vector<float> LinetypeDashPattern;
    // Lineweight units (hundredths of a millimetre) per pixel.
    double DxfWeightUnit = 15.0;

    // Name -> the last entry a lookup of that name would use; built on the
    // first lookup after the table changed.
    std::unordered_map<std::string_view, std::size_t> Index;
    const void* IndexedTable = nullptr;
    std::size_t IndexedSize = 0;
};

// Bytes the table holds, for the import's budget.
std::size_t DxfLinetypesBytes(const DxfLinetypes& table);

// Reads the LTYPE records of an ASCII DXF. The table is replaced only when the
// data holds at least one LTYPE record. Group codes are compared trimmed. A
// line type with more dashes than DxfMaxLinetypeDashes is dropped, and the
// reading stops at the first line type beyond DxfMaxLinetypes: true when
// either happened (DxfLinetypesDroppedMessage tells the user). A line type
// that the end of the data or a damaged group code interrupts is dropped too,
// and so is one with a dash length that is no number: those are counted in
// `damaged` (DxfLinetypesDamagedMessage tells the user).
bool ReadDxfLinetypes(std::string_view data, DxfLinetypes& table, std::size_t* damaged = nullptr);
// The same from a file; false (table unchanged) with "Błąd przy odczytywaniu
// typów linii!" in message when the file cannot be read; true, with
// DxfLinetypesDroppedMessage in message when line types were dropped.
bool ReadDxfLinetypes(const QString& fileName, DxfLinetypes& table, QString* message = nullptr);
// The warning of a table that held more than the caps allow.
QString DxfLinetypesDroppedMessage();
// The warning of `count` line types dropped for a dash length that is no number.
QString DxfLinetypesDamagedMessage(std::size_t count);

// 1 when the last entry of that exact name has at least two dash lengths
// (LinetypeDashPattern then holds its pattern), else 0. The program's decimal
// separator is not touched.
int DashPatternFromLinetype(DxfLinetypes& table, std::string_view name);

// The four groups of linetype names by which a linetype is classed.
struct DxfLinetypeNameGroups {
    std::vector<std::string> Dotted, Dashed, DashDot, DashDotDot;
};
const DxfLinetypeNameGroups& LinetypeNameGroups();
