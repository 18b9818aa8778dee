#pragma once
// The project file (kvx): header, settings, the three rod layers with their
// nodes, the terrain line, the background drawing and the scales; one value a
// line, CR LF, UTF-8.
//
// Reading never touches the open project: the file is parsed into a
// ProjectFileData, and only a complete, valid file is handed over with
// ApplyProjectFileData (the Open command runs New first, then applies).

#include "drawing/GGrafika.h"
#include "model/Document.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view ProjectFileHeader = "Korvalinex : Projekt";

// Everything the file carries.
struct ProjectFileData {
    double BackgroundUnitFactor = 10.0;
    double RodLength = 4.6;
    TColor DesignColor = 0;
    TColor CorrectionColor = 0;
    TColor AsBuiltColor = 0;
    double DesignEntryElevation = 0.0;
    double CorrectionEntryElevation = 0.0;
    double DesignStartY = 0.0;
    double CorrectionStartY = 0.0;
    RodLayer DesignRods;
    RodLayer CorrectionRods;
    RodLayer AsBuiltRods;
    std::int64_t TerrainCount = 0; // the count line of "Teren"
    GGrafika TerrainDrawing;       // replaces the document's when TerrainCount > 0
    bool HasBackground = false;    // a "Podklad" section was read
    GGrafika Background;           // replaces the background's vector drawing when HasBackground
    int ClosingValues = 0;         // how many of the four values after "SKALE" the file holds
    double HorizontalScale = 500.0;
    double VerticalScale = 100.0;
    double ReferenceY = 0.0;
    double ReferenceElevation = 0.0;
};

enum class ProjectReadStatus {
    Ok,
    WrongHeader,  // first line is not the header: "Nie można otworzyć pliku - błąd odczytu!"
    ReadError,    // cannot be read, or a value is missing or wrong: "Błąd odczytu pliku!"
    OutOfMemory,  // the memory ran out while the file was read; it may well be whole
};

struct ProjectReadResult {
    ProjectReadStatus Status = ProjectReadStatus::Ok;
    QString Detail;  // what was wrong and where, for logs and tests
    bool ok() const { return Status == ProjectReadStatus::Ok; }
};

// The message box text of a failed read.
QString ProjectReadMessage(ProjectReadStatus status);

// Parses a whole project file. On failure `out` is left as it was.
ProjectReadResult ParseProjectFile(std::string_view bytes, ProjectFileData& out);
ProjectReadResult ReadProjectFile(const QString& fileName, ProjectFileData& out);

// Hands a read project to the document, which New has just emptied: settings and the three layers
// replaced, the terrain drawing replaced when the file has terrain elements
// (TerrainDefined follows the count), the background drawing replaced and
// HasVector / VectorShown set when the file has a "Podklad" section, each of the
// scales and the reference level set when the file holds it. Nothing is
// recomputed.
void ApplyProjectFileData(ProjectFileData&& data, Document& doc);

// Read and apply in one step; on failure the document is unchanged.
ProjectReadResult ReadProjectFile(const QString& fileName, Document& doc);

// The as-built layer's section as the file holds it, its marker included:
// what tells one saved site log from another.
std::string AsBuiltSectionBytes(const RodLayer& rods);

// The file's bytes, every count at full width. Throws FileFormatError when a
// value does not fit its field (an element attribute out of its byte or
// 16-bit range).
std::string ProjectFileBytes(const Document& doc);
// Writes through a safe save: on failure (false) the old file is untouched;
// `error` receives "Błąd zapisu do pliku!" or the reason the data cannot be written.
bool WriteProjectFile(const Document& doc, const QString& fileName, QString* error = nullptr);
