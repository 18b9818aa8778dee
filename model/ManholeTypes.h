#pragma once
// The library of manhole types: one text file per type ("<name>.stp") in the
// folder TypyStudni of the user's data, holding a concrete or a plastic type.
// The panels show the lists below and move values between their fields and
// these structures.

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>

inline constexpr const char* ManholeTypeHeader = "Tovrak KJW : Specyfikacja typu studni";
inline constexpr const char* ManholeTypeExtension = ".stp";
inline constexpr const char* ManholeTypesFolderName = "TypyStudni";
// The crown item that brings the free-text crown field.
inline constexpr const char* OtherCrownItem = "Inne zwieńczenie";

// The items of the drop-down lists, in list order.
inline constexpr std::array<const char*, 2> ConcreteExecutionItems = {"Żelbet", "Beton"};
inline constexpr std::array<const char*, 5> ConcreteChannelItems = {
    "Wysokość 1/2 D", "Wysokość 2/3 D", "Wysokość 3/4 D", "Wysokość 1/1 D", "Brak"};
inline constexpr std::array<const char*, 5> ConcreteCrownItems = {
    "Zwężka", "Płyta pokrywowa", "Płyta + pierścień odciążajacy", "Płyta redukcyjna + komin", OtherCrownItem};
inline constexpr std::array<const char*, 3> PlasticKindItems = {"Kinetowa", "Ekscentryczna", "Osadnikowa"};
inline constexpr std::array<const char*, 2> PlasticConstructionItems = {"Segmentowa", "Monolityczna"};
inline constexpr std::array<const char*, 16> PlasticCrownItems = {
    "Teleskop + właz żeliwny",
    "Teleskop + pierścień odciąż. + właz żel.",
    "Teleskop + wpust żeliwny",
    "Teleskop + pierścień odciąż. + wpust żel.",
    "Teleskop + właz z tworzywa sztucznego",
    "Zwężka + pierścień odciąż. + właz żel.",
    "Zwężka + pierścień odciąż. + wpust żel.",
    "Właz z tworzywa sztucznego",
    "Stożek żelbetowy + pokrywa żelbetowa",
    "Stożek żelbetowy + właz żeliwny",
    "Pierścień odciążający + właz żeliwny",
    "Pierścień odciążający + wpust żeliwny",
    "Pierścień odciąż. + płyta + właz żel.",
    "Pierścień odciąż. + płyta + wpust żel.",
    "Brak",
    OtherCrownItem};
inline constexpr std::array<const char*, 7> CoverClassItems = {"A15",  "B125", "C250",      "D400",
                                                               "E600", "F900", "Brak włazu"};

// A list index is -1 for no selection.
struct ConcreteManhole {
    QString TypeName;       // LE_Bet_TypStud
    int Execution = -1;     // CB_Bet_Wykon
    QString ConcreteClass;  // LE_KlasaBetonu
    QString StepIrons;      // LE_Bet_Stopnie
    QString Sealing;        // LE_Uszczelnienie
    int Channel = -1;       // CB_Bet_Kineta
    QString ChannelSlope;   // LE_SpadekKineta
    int Crown = -1;         // CB_Bet_Zwien
    QString OtherCrown;     // LE_Bet_Zwien, kept only with the crown "Inne zwieńczenie"
    QStringList Remarks;    // Mem_Beton_Uwagi, one entry per line
    bool operator==(const ConcreteManhole&) const = default;
};

struct PlasticManhole {
    QString TypeName;        // LE_Tworz_TypStud
    QString Material;        // LE_Tworz_Mat
    int Kind = -1;           // CB_Tworz_Rodzaj
    int Construction = -1;   // CB_Tworz_Budowa
    QString StepIrons;       // LE_Tworz_Stopnie
    QString ShaftStiffness;  // LE_Tworz_SN_Trzonu
    int Crown = -1;          // CB_Tworz_Zwien
    QString OtherCrown;      // LE_Tworz_Zwien, kept only with the crown "Inne zwieńczenie"
    int CoverClass = 0;      // CB_Tworz_KlasaWlazu ("A15" at start)
    QStringList Remarks;     // Mem_Tworz_Uwagi
    bool operator==(const PlasticManhole&) const = default;
};

enum class ManholeKind { Concrete, Plastic };

// One type: the kind says which of the two parts is in use.
struct ManholeType {
    ManholeKind Kind = ManholeKind::Concrete;
    ConcreteManhole Concrete;
    PlasticManhole Plastic;
    const QString& Name() const { return Kind == ManholeKind::Concrete ? Concrete.TypeName : Plastic.TypeName; }
};

// The kind "Zapisz" saves: concrete only while "Betonowa" is checked, so with
// neither item checked a plastic type is saved.
ManholeKind ManholeKindToSave(bool concreteChecked);

// The check group "Wybierz studnię:" after a click on item 0 ("Betonowa") or
// 1 ("Tworzywowa") that left it `nowChecked`: the other item takes the
// opposite mark. The group of a checked item is the one enabled.
void ClickManholeKindItem(int item, bool nowChecked, bool& concreteChecked, bool& plasticChecked);

// The folder of the type files: TypyStudni in the user's application data.
QString ManholeTypesFolder();
QString ManholeTypeFilePath(const QString& folder, const QString& name);
// Names (without folder and extension) of the type files of the folder, by
// name; an absent folder gives none.
QStringList ListManholeTypes(const QString& folder);

// Why a typed name cannot be saved: "Nie wpisano typu studni!" when empty; a
// clear message for a name holding a path separator or ".."; empty when it
// may be saved.
QString ManholeTypeNameProblem(const QString& name);

// The file's bytes (lines ended by CR LF, texts in UTF-8).
std::string ManholeTypeFileBytes(const ManholeType& type);
// Reads a whole file into `out`, which changes only when every line was read;
// false for a damaged file (an index line that is no index of its list, a
// missing line, more remarks than lines), with what and where in `failure`.
bool ParseManholeType(std::string_view bytes, ManholeType& out, std::string* failure = nullptr);

// Writes the type's file (the folder is made when missing); the old file stays
// whole on failure. False with "Błąd zapisu do pliku!" in `error`.
bool SaveManholeType(const QString& folder, const ManholeType& type, QString* error = nullptr);
// Reads the named type; false (out unchanged) when the file cannot be read or
// is damaged: "Błąd odczytu pliku!".
bool LoadManholeType(const QString& folder, const QString& name, ManholeType& out);
// Deletes the files of the named types; false when one of them could not be deleted.
bool DeleteManholeTypes(const QString& folder, const QStringList& names);
