/*
 * Holds the constant row tables that MenuBuilder turns into the main menu, the TOLM and TOLP tool
 * bars and the drawing toolbar, in on-screen order. A row names the object to create, its caption
 * or tooltip, the handler name given to bind or invoke, and its picture. Optionally it also names
 * a member of MainMenuItems, ToolBarItems or DrawingToolBarItems that receives the created object.
 * The arrays have static storage, and the four accessors return spans over them, so the spans stay
 * valid for the whole run.
 */
#include "app/MenuTable.h"

#include <array>

namespace {

// Rows of the main menu. A level-0 row opens a top-level menu, and every level-1 row after it goes
// into that menu. A null caption makes a separator, and an image of -1 leaves the item without an
// icon. The trailing true marks sectionOnly rows, which BuildMainMenu collects into SectionOnly;
// this covers the Pliki, Widok and Warstwy menus and most Narzędzia items. MenuTrybyProj and
// MenuEdycjaPokazujM are the only rows that start checked.
constexpr MenuRow kMenu[] = {
    {0, "MENU_Plik", "Pliki", nullptr, -1, false, false, true},
    {1, "MENU_Plik_NowyProjekt", "Nowy projekt", "MENU_Plik_NowyProjektClick", 0, false, false},
    {1, "MENU_Plik_OtworzProjekt", "Otwórz projekt ...", "MENU_Plik_OtworzProjektClick", 1, false, false},
    {1, "MENU_Plik_ZapiszProjekt", "Zapisz projekt", "MENU_Plik_ZapiszProjektClick", 2, false, false},
    {1, "MENU_Plik_ZapiszJako", "Zapisz projekt jako ...", "MENU_Plik_ZapiszJakoClick", 3, false, false},
    {1, "MenuExpProjDXF", "Eksportuj projekt do PDF", "MenuExpProjDXFClick", 8, false, false},
    {1, "MENU_Plik_Separator3", nullptr, nullptr, -1, false, false},
    {1, "MenuPlikImportujMape", "Importuj podkład", "MENU_Funkcje_ZaladujPodkladClick", 11, false, false},
    {1, "MenuPlikSeparator", nullptr, nullptr, -1, false, false},
    {1, "MENU_Plik_Zakoncz", "Zakończ", "MENU_Plik_ZakonczClick", 9, false, false},

    {0, "MENU_Widok", "Widok", nullptr, -1, false, false, true},
    {1, "MenuWidok_ObrMPrawo", "Obróć podkład w prawo", "MenuWidok_ObrMPrawoClick", -1, false, false},
    {1, "MenuWidok_ObrMLewo", "Obróć podkład w lewo", "MenuWidok_ObrMLewoClick", -1, false, false},
    {1, "Menu_UkryjMape", "Ukryj podkład", "Menu_UkryjMapeClick", -1, true, false, false,
     &MainMenuItems::Menu_UkryjMape},
    {1, "MenuSeparatorek", nullptr, nullptr, -1, false, false},
    {1, "MenuObetnijPodklad", "Obetnij podkład", "MenuObetnijPodkladClick", -1, false, false},
    {1, "MenuCofZmPodk", "Cofnij obcięcie podkładu", "MenuCofZmPodkClick", -1, false, false},
    {1, "MenuWidokSep1", nullptr, nullptr, -1, false, false},
    {1, "MenuUkryjNumery", "Ukryj numery żerdzi", "MenuUkryjNumeryClick", -1, true, false, false,
     &MainMenuItems::MenuUkryjNumery},
    {1, "MenuUkryjZerdzieProj", "Ukryj warstwę Projekt", "MenuUkryjZerdzieProjClick", -1, true, false, false,
     &MainMenuItems::MenuUkryjZerdzieProj},
    {1, "MenuUkryjZerdzieKor", "Ukryj warstwę Korekta", "MenuUkryjZerdzieKorClick", -1, true, false, false,
     &MainMenuItems::MenuUkryjZerdzieKor},
    {1, "MenuUkryjZerdzieReal", "Ukryj warstwę Realizacja", "MenuUkryjZerdzieRealClick", -1, true, false, false,
     &MainMenuItems::MenuUkryjZerdzieReal},

    {0, "MenuTryby", "Warstwy", nullptr, -1, false, false, true},
    {1, "MenuTrybyProj", "Projekt", "MenuTrybyProjClick", -1, true, true, false, &MainMenuItems::MenuTrybyProj},
    {1, "MenuTrybyKor", "Korekta", "MenuTrybyKorClick", -1, true, false, false, &MainMenuItems::MenuTrybyKor},
    {1, "MenuTrybyReal", "Realizacja", "MenuTrybyRealClick", -1, true, false, false, &MainMenuItems::MenuTrybyReal},

    {0, "MENU_Odcinki", "Narzędzia", nullptr, -1, false, false},
    {1, "MenuOdcinkiWprowadz", "Rysuj żerdzie", "MenuOdcinkiWprowadzClick", 15, false, false, true},
    {1, "Menu_Narz_WprZ", "Wprowadzaj żerdzie podając rzędne", "Menu_Narz_WprZClick", -1, false, false, true},
    {1, "MENU_Odcinki_WyborCiagu", "Wybierz żerdź", "MENU_Odcinki_WyborCiaguClick", 89, false, false, true},
    {1, "MenuStudnieParam", "Wybierz punkt łączenia", "MENU_Wskazniki_EdycjaClick", 17, false, false, true},
    {1, "SeparatorMenu1", nullptr, nullptr, -1, false, false, true},
    {1, "MenuWprRzWej", "Wprowadź rzędną odniesienia", "MenuWprRzWejClick", -1, false, false, true},
    {1, "MenuOdczytRzT", "Odczytaj rzędne terenu z podkładu", "MenuOdczytRzTClick", -1, false, false, true},
    {1, "MenuCofnijRzT", "Resetuj rzędne terenu", "MenuCofnijRzTClick", -1, false, false, true},
    {1, "SeparatorMenu2", nullptr, nullptr, -1, false, false, true},
    {1, "MenuPrzenumZer", "Przenumeruj żerdzie", "MenuPrzenumZerClick", -1, false, false, true},
    {1, "MenuPrzesun", "Przesuń żerdzie", "MenuPrzesunClick", -1, false, false, true},
    {1, "MenuNarzSep", nullptr, nullptr, -1, false, false, true},
    {1, "MenuZestZer", "Podgląd zestawienia żerdzi", "MenuZestZerClick", -1, false, false, true},
    {1, "MenuZestEkspPdf", "Eksportuj zestawienie do PDF", "MenuZestEkspPdfClick", -1, false, false, true},
    {1, "MenuZestEkspExcel", "Eksportuj zestawienie do EXCEL", "MenuZestEkspExcelClick", -1, false, false, true},
    {1, "Sep", nullptr, nullptr, -1, false, false, true},
    {1, "MenuRealizacja", "Tabela Realizacja", "MenuRealizacjaClick", -1, false, false, true},
    {1, "MenuSep10", nullptr, nullptr, -1, false, false, true},
    {1, "MenuGenProfil", "Generuj profil powykonawczy", "MenuGenProfilClick", -1, false, false, true},
    {1, "Menu_Sep02", nullptr, nullptr, -1, false, false, true},
    {1, "MenuOpcje", "Opcje", "MenuOpcjeClick", -1, false, false},

    {0, "MenuEdycja", "Edycja", nullptr, -1, false, false},
    {1, "MenuEdycja_Rys", "Pasek Rysowanie i edycja", "MenuEdycja_RysClick", -1, true, false, false,
     &MainMenuItems::MenuEdycja_Rys},
    {1, "MenuEdycja_WlascOb", "Okno Właściwości obiektów", "MenuEdycja_WlascObClick", -1, true, false, false,
     &MainMenuItems::MenuEdycja_WlascOb},
    {1, "MenuEdycja_WlascTekst", "Okno Edytor tekstu", "MenuEdycja_WlascTekstClick", -1, true, false, false,
     &MainMenuItems::MenuEdycja_WlascTekst},
    {1, "MenuEdycjaPokazujM", "Miary przy kursorze", "MenuEdycjaPokazujMClick", -1, true, true, false,
     &MainMenuItems::MenuEdycjaPokazujM},
    {1, "MenuEdycja_UstalP0X", "Ustal Punkt 0 osi X", "MenuEdycja_UstalP0XClick", -1, false, false},

    {0, "MENU_Powiekszenie", "Powiększenie", nullptr, -1, false, false},
    {1, "MENU_Powiekszenie_Powieksz", "Powiększ", "MENU_Powiekszenie_PowiekszClick", 35, false, false},
    {1, "MENU_Powiekszenie_Pomniejsz", "Pomniejsz", "MENU_Powiekszenie_PomniejszClick", 36, false, false},
    {1, "MENU_Powiekszenie_Dynamiczne", "Powiększanie dynamiczne", "MENU_Powiekszenie_DynamiczneClick", 37, false, false},
    {1, "MENU_Powiekszenie_Dopasuj", "Dopasuj do okna", "MENU_Powiekszenie_DopasujClick", 38, false, false},
    {1, "MENU_Powiekszenie_Oryginalne", "Rozmiar oryginalny", "MENU_Powiekszenie_OryginalneClick", 39, false, false},

    {0, "MENU_Pomoc", "Pomoc", nullptr, -1, false, false},
    {1, "PomocObslugaProgramu", "Obsługa programu", "PomocObslugaProgramuClick", -1, false, false},
    {1, "MENU_Pomoc_Oprogramie", "O programie", "MENU_Pomoc_OprogramieClick", -1, false, false},
};

// Items of the zoom list, separated by '|' as BuildList splits them. Index 9 is "100%", the row's
// starting choice.
constexpr const char* kZoomItems =
    "5%|10%|15%|20%|25%|30%|40%|50%|75%|100%|150%|200%|250%|300%|400%|500%|750%|1000%|2000%";
// Horizontal scales, without the "1:" shown by the label before the list. The starting index 10
// selects "500".
constexpr const char* kHorizontalScales =
    "10|15|20|25|50|75|100|150|200|250|500|750|1000|1500|2000|2500|5000";
// Vertical scales; the starting index 6 selects "100".
constexpr const char* kVerticalScales = "10|15|20|25|50|75|100|150|200|250|500";

// Rows of the TOLM bar, left to right. Buttons mostly reuse the main menu's handler names, so a
// button and its menu item run the same handler: TOLM_btnUkryjMape and Menu_UkryjMape both run
// Menu_UkryjMapeClick. TOLM_check_Katy is the only Toggle row and has no handler, so it only flips
// its own state. Combo rows carry their item string and starting index, and their handler goes to
// invoke on user changes rather than to bind.
constexpr ToolRow kSectionBar[] = {
    {"TOLM_btnPlikNowyProjekt", ToolKind::Button, "Nowy projekt", "MENU_Plik_NowyProjektClick", 0, nullptr, -1},
    {"TOLM_btnPlikOtworzProjekt", ToolKind::Button, "Otwórz projekt", "MENU_Plik_OtworzProjektClick", 1, nullptr, -1},
    {"TOLM_btnPlikZapiszProjekt", ToolKind::Button, "Zapisz projekt", "MENU_Plik_ZapiszProjektClick", 2, nullptr, -1},
    {"TOLM_Separator6", ToolKind::Separator, nullptr, nullptr, -1, nullptr, -1},
    {"TOLM_ImportujMape", ToolKind::Button, "Importuj podkład", "MENU_Funkcje_ZaladujPodkladClick", 11, nullptr, -1},
    {"TOLM_btnUkryjMape", ToolKind::Button, "Ukryj / Pokaż podkład", "Menu_UkryjMapeClick", 27, nullptr, -1,
     &ToolBarItems::TOLM_btnUkryjMape},
    {"TOLM_Separator0", ToolKind::Separator, nullptr, nullptr, -1, nullptr, -1},
    {"TOLM_btnObiektyOdcinek", ToolKind::Button, "Rysuj żerdzie", "MENU_Obiekty_OdcinekClick", 15, nullptr, -1,
     &ToolBarItems::TOLM_btnObiektyOdcinek},
    {"TOLM_btnWskaznikiEdycjaOdcinka", ToolKind::Button, "Wybierz punkt łączenia", "MENU_Wskazniki_EdycjaClick", 17, nullptr, -1,
     &ToolBarItems::TOLM_btnWskaznikiEdycjaOdcinka},
    {"TOLM_btnWskaznikiWyborOdcinka", ToolKind::Button, "Wybierz żerdź", "MENU_Odcinki_WyborCiaguClick", 89, nullptr, -1,
     &ToolBarItems::TOLM_btnWskaznikiWyborOdcinka},
    {"ToolButton1", ToolKind::Separator, nullptr, nullptr, -1, nullptr, -1},
    {"TOLM_check_Katy", ToolKind::Toggle, "Pokaż nachylenie przy kursorze myszki", nullptr, 42, nullptr, -1,
     &ToolBarItems::TOLM_check_Katy},
    {"ToolButton2", ToolKind::Separator, nullptr, nullptr, -1, nullptr, -1},
    {"TOLM_lblZoom", ToolKind::Label, "Powiększenie:", nullptr, -1, nullptr, -1},
    {"TOLM_cmbZoom", ToolKind::Combo, nullptr, "TOLM_cmbZoomClick", -1, kZoomItems, 9,
     nullptr, &ToolBarItems::TOLM_cmbZoom},
    {"TOLM_btnZoomPowieksz", ToolKind::Button, "Powiększ", "MENU_Powiekszenie_PowiekszClick", 35, nullptr, -1},
    {"TOLM_btnZoomPomniejsz", ToolKind::Button, "Pomniejsz", "MENU_Powiekszenie_PomniejszClick", 36, nullptr, -1},
    {"TOLM_ZoomDynamiczne", ToolKind::Button, "Powiększanie dynamiczne", "MENU_Powiekszenie_DynamiczneClick", 37, nullptr, -1,
     &ToolBarItems::TOLM_ZoomDynamiczne},
    {"TOLM_btnZoomDopasuj", ToolKind::Button, "Dopasuj do okna", "MENU_Powiekszenie_DopasujClick", 38, nullptr, -1},
    {"TOLM_btnZoomOryginal", ToolKind::Button, "Rozmiar oryginalny", "MENU_Powiekszenie_OryginalneClick", 39, nullptr, -1},
    {"TOLM_Separator5", ToolKind::Separator, nullptr, nullptr, -1, nullptr, -1},
    {"TOLM_lblSkaPoz", ToolKind::Label, "Skala pozioma 1: ", nullptr, -1, nullptr, -1},
    {"TOLM_cmbSkaPoz", ToolKind::Combo, nullptr, "TOLM_cmbSkaPozChange", -1, kHorizontalScales, 10,
     nullptr, &ToolBarItems::TOLM_cmbSkaPoz},
    {"TOLM_lblSkaPio", ToolKind::Label, "Skala pionowa 1: ", nullptr, -1, nullptr, -1},
    {"TOLM_cmbSkaPio", ToolKind::Combo, nullptr, "TOLM_cmbSkaPioChange", -1, kVerticalScales, 6,
     nullptr, &ToolBarItems::TOLM_cmbSkaPio},
};

// Rows of the TOLP bar: only the five zoom buttons, with the same handlers as the TOLM zoom
// buttons. Only TOLP_ZoomDynamiczne is stored in ToolBarItems.
constexpr ToolRow kProfileBar[] = {
    {"TOLP_btnZoomPowieksz", ToolKind::Button, "Powiększ", "MENU_Powiekszenie_PowiekszClick", 35, nullptr, -1},
    {"TOLP_btnZoomPomniejsz", ToolKind::Button, "Pomniejsz", "MENU_Powiekszenie_PomniejszClick", 36, nullptr, -1},
    {"TOLP_ZoomDynamiczne", ToolKind::Button, "Powiększanie dynamiczne", "MENU_Powiekszenie_DynamiczneClick", 37, nullptr, -1,
     &ToolBarItems::TOLP_ZoomDynamiczne},
    {"TOLP_btnZoomDopasuj", ToolKind::Button, "Dopasuj do okna", "MENU_Powiekszenie_DopasujClick", 38, nullptr, -1},
    {"TOLP_btnZoomOryginal", ToolKind::Button, "Rozmiar oryginalny", "MENU_Powiekszenie_OryginalneClick", 39, nullptr, -1},
};

// Rows of the drawing toolbar, top to bottom. Each name also picks the button's picture through
// DrawingToolImage, which draws one for every name here. The shape tools from TB_Linia to TB_Luk
// have mouse-down and mouse-up handlers besides the click handler, while TOLP_btnEdytorTekstu has
// only a mouse-down handler. The boolean puts a divider after TB_Cofnij and after
// TOLP_btnEdytorTekstu. TOLP_Obrot90, TOLP_TabKopiuj, TOLP_TabUsun and TB_Cofnij fill no named
// member but are still added to items.Buttons.
constexpr DrawingToolRow kDrawingBar[] = {
    {"TOLP_TabZaznacz", "Zaznacz obiekty", "TOLP_TabZaznaczClick", nullptr, nullptr, false,
     &DrawingToolBarItems::TOLP_TabZaznacz},
    {"TOLP_TabPrzesun", "Przesuń", "TOLP_TabPrzesunClick", nullptr, nullptr, false,
     &DrawingToolBarItems::TOLP_TabPrzesun},
    {"TOLP_TabSkaluj", "Skaluj", "TOLP_TabSkalujClick", nullptr, nullptr, false,
     &DrawingToolBarItems::TOLP_TabSkaluj},
    {"TOLP_Obrot", "Obróć", "TOLP_ObrotClick", nullptr, nullptr, false, &DrawingToolBarItems::TOLP_Obrot},
    {"TOLP_Obrot90", "Obróć o 90° ", "TOLP_Obrot90Click", nullptr, nullptr, false},
    {"TOLP_TabKopiuj", "Kopiuj", "TOLP_TabKopiujClick", nullptr, nullptr, false},
    {"TOLP_TabUsun", "Usuń", "TOLP_TabUsunClick", nullptr, nullptr, false},
    {"TB_Cofnij", "Cofnij", "TB_CofnijClick", nullptr, nullptr, true},
    {"TB_Linia", "Rysuj linię", "TB_LiniaClick", "TB_LiniaMouseDown", "TB_LiniaMouseUp", false,
     &DrawingToolBarItems::TB_Linia},
    {"TB_Polilinia", "Rysuj polilinię", "TB_PoliliniaClick", "TB_PoliliniaMouseDown", "TB_PoliliniaMouseUp", false,
     &DrawingToolBarItems::TB_Polilinia},
    {"TB_Prostokat", "Rysuj prostokąt", "TB_ProstokatClick", "TB_ProstokatMouseDown", "TB_ProstokatMouseUp", false,
     &DrawingToolBarItems::TB_Prostokat},
    {"TB_Wielobok", "Rysuj wielobok", "TB_WielobokClick", "TB_WielobokMouseDown", "TB_WielobokMouseUp", false,
     &DrawingToolBarItems::TB_Wielobok},
    {"TB_Elipsa", "Rysuj elipsę", "TB_ElipsaClick", "TB_ElipsaMouseDown", "TB_ElipsaMouseUp", false,
     &DrawingToolBarItems::TB_Elipsa},
    {"TB_Luk", "Rysuj łuk z 3 punktów", "TB_LukClick", "TB_LukMouseDown", "TB_LukMouseUp", false,
     &DrawingToolBarItems::TB_Luk},
    {"TOLP_btnEdytorTekstu", "Wprowadź tekst", "TOLP_btnEdytorTekstuClick", "TOLP_btnEdytorTekstuMouseDown", nullptr,
     true, &DrawingToolBarItems::TOLP_btnEdytorTekstu},
    {"TOLP_Przyciaganie", "Tryb przyciągania", "TOLP_PrzyciaganieClick", nullptr, nullptr, false,
     &DrawingToolBarItems::TOLP_Przyciaganie},
};

}  // namespace

// Each span covers its whole array, so a row added to an array is picked up by the builder with no
// other change here.
std::span<const MenuRow> MainMenuRows() { return kMenu; }
std::span<const ToolRow> SectionToolBarRows() { return kSectionBar; }
std::span<const ToolRow> ProfileToolBarRows() { return kProfileBar; }
std::span<const DrawingToolRow> DrawingToolBarRows() { return kDrawingBar; }
