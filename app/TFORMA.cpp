/*
 * Implements the main window: it builds the menu, the section view (MAPA) and profile view (PROF),
 * the tool bars and the floating panels, then wires the commands. Commands are held as
 * string-keyed handlers in `m_commands`; menu and tool bar items are bound by handler name, and
 * BindCommands fills the handlers from the `kCommands` table and the install routines. An
 * application-wide event filter, installed in FormCreate and removed in the destructor, gives the
 * form title-bar dragging, a key preview, client resizes and wheel zoom over scroll bars and tool
 * bar lists. `m_closing` stops activation work once closing has begun.
 */
#include "app/TFORMA.h"

#include "app/ColorBox.h"
#include "app/Cursors.h"
#include "app/EventGuard.h"
#include "app/MenuBuilder.h"
#include "app/QtDesktop.h"
#include "app/Translation.h"
#include "app/commands/BackgroundViewCommands.h"
#include "app/commands/ElementExportCommands.h"
#include "app/commands/ExecutionCommands.h"
#include "app/commands/DrawingCommands.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/ImportCommands.h"
#include "app/commands/ManholeCommands.h"
#include "app/Messages.h"
#include "app/commands/OptionsCommands.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ReportCommands.h"
#include "app/commands/PropertiesCommands.h"
#include "app/commands/RodCommands.h"
#include "app/commands/RodEditCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ViewOptions.h"
#include "app/commands/ZoomCommands.h"
#include "app/panels/AboutPanel.h"
#include "app/panels/ExecutionPanel.h"
#include "app/panels/InclinationPanel.h"
#include "app/panels/ManholeTypesPanels.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/PanelDrag.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/ProfilePanel.h"
#include "app/panels/PlainPanels.h"
#include "app/panels/PropertiesPanels.h"
#include "app/panels/ReferencePanel.h"
#include "app/panels/RodEditPanel.h"
#include "app/panels/RodEntryPanel.h"
#include "app/panels/RodMoverPanel.h"
#include "app/panels/TerrainPanel.h"
#include "app/panels/WaitPanel.h"
#include "app/reports/RodListingWaitPanel.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionPainting.h"
#include "drawing/Numbers.h"
#include "model/ZoomSteps.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The table of commands: the handler names of the menu and tool bar rows and
// the command each one runs. A row's items are enabled when its handler is here.
struct CommandRow {
    // The handler name looked up by the menu and tool bar items.
    const char* handler;
    // A plain function run against the form when the handler is invoked.
    void (*run)(TFORMA&);
};
// Each row becomes one handler in BindCommands. The same function may appear under two names, as
// the rod-drawing command does for its menu item and its tool button.
constexpr CommandRow kCommands[] = {
    // project (commands/ProjectCommands)
    {"MENU_Plik_NowyProjektClick", MENU_Plik_NowyProjektClick},
    {"MENU_Plik_OtworzProjektClick", MENU_Plik_OtworzProjektClick},
    {"MENU_Plik_ZapiszProjektClick", MENU_Plik_ZapiszProjektClick},
    {"MENU_Plik_ZapiszJakoClick", MENU_Plik_ZapiszJakoClick},
    {"MENU_Plik_ZakonczClick", [](TFORMA& f) { f.MENU_Plik_ZakonczClick(); }},
    // import (commands/ImportCommands)
    {"MENU_Funkcje_ZaladujPodkladClick", MENU_Funkcje_ZaladujPodkladClick},
    // zoom (commands/ZoomCommands)
    {"MENU_Powiekszenie_PowiekszClick", MENU_Powiekszenie_PowiekszClick},
    {"MENU_Powiekszenie_PomniejszClick", MENU_Powiekszenie_PomniejszClick},
    {"MENU_Powiekszenie_DynamiczneClick", MENU_Powiekszenie_DynamiczneClick},
    {"MENU_Powiekszenie_DopasujClick", MENU_Powiekszenie_DopasujClick},
    {"MENU_Powiekszenie_OryginalneClick", MENU_Powiekszenie_OryginalneClick},
    {"TOLM_cmbZoomClick", TOLM_cmbZoomClick},
    {"TOLM_cmbSkaPozChange", TOLM_cmbSkaPozChange},
    {"TOLM_cmbSkaPioChange", TOLM_cmbSkaPioChange},
    // rods (commands/RodCommands)
    {"MenuOdcinkiWprowadzClick", MenuOdcinkiWprowadzClick},
    {"MENU_Obiekty_OdcinekClick", MenuOdcinkiWprowadzClick},
    {"MenuOdczytRzTClick", MenuOdczytRzTClick},
    {"RzT_GotoweClick", RzT_GotoweClick},
    {"MenuCofnijRzTClick", MenuCofnijRzTClick},
    {"MenuWprRzWejClick", MenuWprRzWejClick},
    {"MenuEdycja_UstalP0XClick", MenuEdycja_UstalP0XClick},
    // rod editing (commands/RodEditCommands)
    {"MENU_Odcinki_WyborCiaguClick", MENU_Odcinki_WyborCiaguClick},
    {"MENU_Odcinki_UsunClick", MENU_Odcinki_UsunClick},
    {"MenuPrzenumZerClick", MenuPrzenumZerClick},
    {"MENU_Wskazniki_EdycjaClick", MENU_Wskazniki_EdycjaClick},
    {"Menu_Narz_WprZClick", Menu_Narz_WprZClick},
    {"MenuPrzesunClick", MenuPrzesunClick},
    // options and layers (commands/OptionsCommands)
    {"MenuOpcjeClick", MenuOpcjeClick},
    {"MenuTrybyProjClick", MenuTrybyProjClick},
    {"MenuTrybyKorClick", MenuTrybyKorClick},
    {"MenuTrybyRealClick", MenuTrybyRealClick},
    {"MenuUkryjNumeryClick", MenuUkryjNumeryClick},
    {"MenuUkryjZerdzieProjClick", MenuUkryjZerdzieProjClick},
    {"MenuUkryjZerdzieKorClick", MenuUkryjZerdzieKorClick},
    {"MenuUkryjZerdzieRealClick", MenuUkryjZerdzieRealClick},
    // execution table (commands/ExecutionCommands)
    {"MenuRealizacjaClick", MenuRealizacjaClick},
    // rod listing (commands/ReportCommands)
    {"MenuZestZerClick", MenuZestZerClick},
    {"MenuZestEkspPdfClick", MenuZestEkspPdfClick},
    {"MenuZestEkspExcelClick", MenuZestEkspExcelClick},
    // profile (commands/ProfileCommands)
    {"MenuGenProfilClick", MenuGenProfilClick},
    // drawing toolbar and its windows (commands/DrawingCommands, commands/PropertiesCommands)
    {"MenuEdycja_RysClick", MenuEdycja_RysClick},
    {"MenuEdycja_WlascObClick", MenuEdycja_WlascObClick},
    {"MenuEdycja_WlascTekstClick", MenuEdycja_WlascTekstClick},
    {"EDYTGRAF_ToolBarClick", EDYTGRAF_ToolBarClick},
    {"TB_LiniaClick", TB_LiniaClick},
    {"TB_PoliliniaClick", TB_PoliliniaClick},
    {"TB_ProstokatClick", TB_ProstokatClick},
    {"TB_WielobokClick", TB_WielobokClick},
    {"TB_ElipsaClick", TB_ElipsaClick},
    {"TB_LukClick", TB_LukClick},
    {"TOLP_btnEdytorTekstuClick", TOLP_btnEdytorTekstuClick},
    {"TOLP_btnEdytorTekstuMouseDown", TOLP_btnEdytorTekstuMouseDown},
    {"TOLP_TabZaznaczClick", TOLP_TabZaznaczClick},
    {"TOLP_TabPrzesunClick", TOLP_TabPrzesunClick},
    {"TOLP_TabSkalujClick", TOLP_TabSkalujClick},
    {"TOLP_ObrotClick", TOLP_ObrotClick},
    {"TOLP_Obrot90Click", TOLP_Obrot90Click},
    {"TOLP_TabKopiujClick", TOLP_TabKopiujClick},
    {"TOLP_TabUsunClick", TOLP_TabUsunClick},
    {"TB_CofnijClick", TB_CofnijClick},
    {"TOLP_PrzyciaganieClick", TOLP_PrzyciaganieClick},
    // background view (commands/BackgroundViewCommands)
    {"MenuWidok_ObrMLewoClick", MenuWidok_ObrMLewoClick},
    {"MenuWidok_ObrMPrawoClick", MenuWidok_ObrMPrawoClick},
    {"Menu_UkryjMapeClick", Menu_UkryjMapeClick},
    {"MenuObetnijPodkladClick", MenuObetnijPodkladClick},
    {"MenuCofZmPodkClick", MenuCofZmPodkClick},
    {"MenuEdycjaPokazujMClick", MenuEdycjaPokazujMClick},
    // help and about (commands/HelpCommands)
    {"PomocObslugaProgramuClick", PomocObslugaProgramuClick},
    {"MENU_Pomoc_OprogramieClick", MENU_Pomoc_OprogramieClick},
    // reached by no menu item (commands/ManholeCommands, ElementExportCommands)
    {"MenuStudTypyClick", MenuStudTypyClick},
    {"MENU_Edycja_EksportClick", MENU_Edycja_EksportClick},
    // exports of the views (commands/ExportCommands)
    {"MenuExpProjDXFClick", MenuExpProjDXFClick},
};

}  // namespace

// A null desktop falls back to the Qt one, so a substitute desktop can be injected. BuildViews
// must precede BuildToolBars, which gives MAPA and PROF their top covers. FormCreate must come
// after BuildPanels, because it uses the options and properties panels.
TFORMA::TFORMA(std::unique_ptr<Desktop> desktop, QWidget* parent)
    : QMainWindow(parent), m_desktop(desktop ? std::move(desktop) : std::make_unique<QtDesktop>()),
      m_doc(std::make_unique<Document>())
{
    setObjectName(QStringLiteral("FORMA"));
    setWindowTitle(FixedText(Messages::ProgramCaption));
    // When the work folder is valid, an SC subfolder is made in it; FormCloseQuery later removes
    // SC/out.dxf from there.
    if (m_workDir.isValid())
        QDir(m_workDir.path()).mkpath(QStringLiteral("SC"));

    BuildMenu();
    BuildViews();
    BuildToolBars();
    BuildPanels();
    BindViewOptions(*this);
    FormCreate();
}

TFORMA::~TFORMA()
{
    // Set first, so that an activation event arriving during teardown does not run FormActivate.
    m_closing = true;
    // A field that loses the focus while its window is torn down would report
    // its edit to a form already gone: let it lose the focus now.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The views may still be null if construction stopped early, hence the checks.
    if (MAPA)
        MAPA->SetClosing();
    if (PROF)
        PROF->SetClosing();
    // The application-wide filter installed in FormCreate is removed, so events stop reaching this
    // form once it is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- building

void TFORMA::BuildMenu()
{
    BuildMainMenu(
        menuBar(), this, [this](QObject* item, const QString& handler) { m_commands.BindItem(item, handler); },
        Menu);
}

void TFORMA::BuildToolBars()
{
    // Tool bar items are bound by handler name, and the invoke callback runs a handler through the
    // same command table.
    auto bind = [this](QObject* item, const QString& handler) { m_commands.BindItem(item, handler); };
    auto invoke = [this](const QString& handler) { m_commands.Invoke(handler); };
    TOLM = BuildToolBar(QStringLiteral("TOLM"), true, m_client, bind, invoke, Bars);
    TOLP = BuildToolBar(QStringLiteral("TOLP"), false, m_client, bind, invoke, Bars);
    // The profile's tool bar starts hidden, like the profile view itself.
    TOLP->hide();
    MAPA->SetTopCover(TOLM);
    PROF->SetTopCover(TOLP);
    // The three combo boxes are kept as members so that eventFilter can recognise them for wheel
    // handling.
    TOLM_cmbZoom = Bars.TOLM_cmbZoom;
    TOLM_cmbSkaPoz = Bars.TOLM_cmbSkaPoz;
    TOLM_cmbSkaPio = Bars.TOLM_cmbSkaPio;
}

void TFORMA::BuildViews()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("FORMA_Klient"));
    // The filter watches the client for Resize events, which drive FormResize.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    STAN = BuildStatusBar(this, m_status);
    setStatusBar(STAN);

    // A redraw requested through the gate goes to FormPaint, which picks the view by ProfileMode.
    m_gate.redrawVisible = [this] { FormPaint(); };
    // Both views share the document, desktop, status bar and gate; the profile view starts hidden.
    MAPA = new DrawingView(SectionViewSetup(), doc(), desktop(), m_status, m_gate, m_client);
    PROF = new DrawingView(ProfileViewSetup(), doc(), desktop(), m_status, m_gate, m_client);
    PROF->hide();
    MAPA_pbxMapa = MAPA->Box();
    MAPA_scbPoz = MAPA->HorizontalBar();
    MAPA_scbPio = MAPA->VerticalBar();
    PROF_pbxProfil = PROF->Box();
    PROF_scbPoz = PROF->HorizontalBar();
    PROF_scbPio = PROF->VerticalBar();
    MAPA->PaintDrawing = [this](QPainter& p, const ViewPort& port, KeptPictureRules& kept) {
        return PaintSectionDrawing(m_sectionPainters, p, port, doc(), kept);
    };
    // The drawing counts as shown only when the background has a vector drawing and that drawing
    // is switched on.
    MAPA->DrawingShown = [this] { return doc().Project.Background.HasVector && doc().Project.Background.VectorShown; };
    MAPA->PaintOverDrawing = [this](QPainter& p, const ViewPort& port, DrawingView::Picture kind) {
        // The painters get true only for the picture around a rod.
        PaintSectionOverDrawing(m_sectionPainters, p, port, doc(), kind == DrawingView::Picture::AroundRod);
    };
    MAPA->OnZoomShown = [this](double zoom) { ShowZoomText(zoom); };
    for (DrawingView* view : {MAPA, PROF}) {
        view->OnEndTool = [this] { CancelTools(*this); };
        view->Box()->onWheel = [this](QWheelEvent* e) { WheelFrom(e); };
        // The scroll bars are filtered so that the wheel over them zooms instead of scrolling.
        view->HorizontalBar()->installEventFilter(this);
        view->VerticalBar()->installEventFilter(this);
    }
}

void TFORMA::BuildPanels()
{
    // Every floating panel made here drags by its title bar.
    auto add = [this](auto* panel) {
        m_draggedPanels.push_back(panel);
        return panel;
    };
    PanelNach = add(new InclinationPanel(m_client));
    PanelRzWej = add(new ReferencePanel(m_client));
    PanelRzT = add(new TerrainPanel(m_client));
    PanelPolacz = add(new PointParametersPanel(m_client));
    PanelOpcje = add(new OptionsPanel(m_client));
    EdycOdcinkow = add(new RodEditPanel(m_client));
    Panel_WprZ = add(new RodEntryPanel(m_client));
    PanelPrzesuw = add(new RodMoverPanel(m_client));
    PanelWlascOb = add(new ObjectPropertiesPanel(m_client));
    PanelWlascTekst = add(new TextEditorPanel(m_client));
    PanelReal = add(new ExecutionPanel(m_client));
    PanelProfil = add(new ProfilePanel(m_client));
    // The empty floating panels drag by their title bars as well.
    for (FloatingPanel* panel : BuildEmptyFloatingPanels(m_client))
        add(panel);
    // The wait panels are not passed through `add`, so their title bars do not drag.
    Panel_OtwPliku = new WaitPanel(QStringLiteral("Panel_OtwPliku"), {FixedText(Messages::WaitOpening)}, true,
                                   64, m_client, QStringLiteral("OtwPliku_Napis"));
    Panel_ImportDXF = new WaitPanel(QStringLiteral("Panel_ImportDXF"),
                                    {FixedText(Messages::WaitImporting), FixedText(Messages::WaitImportingLong)},
                                    false, 70, m_client);
    Panel_Zestawienie = new RodListingWaitPanel(m_client);
    Panel_ImportDXF->AddCancelButton(QStringLiteral("ImportDXF_Anuluj"));
    QFrame* manholes = BuildPlainPanels(m_client);
    EDYTGRAF_ToolBar = BuildDrawingToolBar(
        m_client, [this](QObject* item, const QString& handler) { m_commands.BindItem(item, handler); },
        [this](const QString& handler) { m_commands.Invoke(handler); }, DrawingBar);
    // Panels whose title bars do not drag.
    OPRO = new AboutPanel(m_client);
    Panel_GhostS = new GhostscriptPanel(m_client);
    TypyStudniPanel = new ManholeTypesPanel(m_client);
    PanelSpecyfikacja = new ManholeSpecPanel(m_client);
    // The combo is parented to the frame returned by BuildPlainPanels, not to the client.
    EdycStud_CBTypStud = new QComboBox(manholes);
    EdycStud_CBTypStud->setObjectName(QStringLiteral("EdycStud_CBTypStud"));
}

void TFORMA::BindCommands()
{
    for (const CommandRow& row : kCommands)
        SetHandler(QString::fromLatin1(row.handler), [this, run = row.run] { run(*this); });
    // The six shape buttons share their press and release.
    for (const char* b : {"Linia", "Polilinia", "Prostokat", "Wielobok", "Elipsa", "Luk"}) {
        // For example "Linia" yields "TB_LiniaMouseDown" and "TB_LiniaMouseUp". The six names give
        // twelve handlers that all run the same two functions.
        SetHandler(QStringLiteral("TB_%1MouseDown").arg(QLatin1String(b)), [this] { TB_ShapeMouseDown(*this); });
        SetHandler(QStringLiteral("TB_%1MouseUp").arg(QLatin1String(b)), [this] { TB_ShapeMouseUp(*this); });
    }
    // The tools and the painters of the views, with the panels they use.
    InstallSectionPainters(m_sectionPainters);
    InstallRodTools(*this);
    InstallRodEditTools(*this);
    InstallOptionsPanel(*this);
    ShowCurrentLayer(*this);
    InstallExecutionTable(*this);
    InstallProfileTools(*this);
    InstallZoomAndScaleBoxes(*this);
    InstallDrawingTools(*this);
    InstallHelpPanels(*this);
    InstallManholePanels(*this);
}

// ---------------------------------------------------------------- panels and commands

void TFORMA::OpenPanelAtRight(FloatingPanel* panel, int top)
{
    // The panel's right edge lands 20 pixels inside the client's right edge. A client 800 wide and
    // a panel 200 wide give a left of 580. A null panel is ignored.
    if (panel)
        OpenPanelAt(panel, m_client->width() - panel->width() - 20, top);
}

void TFORMA::OpenPanelAt(FloatingPanel* panel, int left, int top)
{
    if (!panel)
        return;
    panel->move(left, top);
    panel->show();
    // Raised so that it sits above the views and any panel opened earlier.
    panel->raise();
}

void TFORMA::SetStatusText(int panel, const QString& text) { m_status.Set(panel, text); }
QString TFORMA::StatusText(int panel) const { return m_status.Text(panel); }

// A view that is still null counts as not visible.
bool TFORMA::SectionVisible() const { return MAPA && !MAPA->isHidden(); }
bool TFORMA::ProfileVisible() const { return PROF && !PROF->isHidden(); }

// Empty when the work folder could not be made valid.
QString TFORMA::WorkDir() const { return m_workDir.isValid() ? m_workDir.path() : QString(); }

void TFORMA::SetHandler(const QString& handler, std::function<void()> fn) { m_commands.Set(handler, std::move(fn)); }
bool TFORMA::HasHandler(const QString& handler) const { return m_commands.Has(handler); }
bool TFORMA::RunHandler(const QString& handler) { return m_commands.Run(handler); }

// ---------------------------------------------------------------- form life

void TFORMA::FormCreate()
{
    // 1. Polish texts of the toolkit (once per application).
    static bool translated = false;
    // The flag is static, so translations are installed once per process however many forms are
    // created.
    if (!translated) {
        InstallTranslations(QCoreApplication::applicationDirPath());
        translated = true;
    }
    // 2. The document starts with its defaults; the options panel's unit too.
    PanelOpcje->Unit()->setCurrentIndex(0);
    // 3.
    move(0, 0);
    // 4. The cursor table.
    ToolCursor(1);
    // 5.
    doc().ProgramDir = QCoreApplication::applicationDirPath();
    SetStatusText(0, QDir::toNativeSeparators(doc().ProgramDir));
    // 6. CreateProjectObjects and SetVariantDefaults ran in the Document.
    // 7.
    for (ColorBox* box : {PanelOpcje->Colour(), PanelWlascOb->LineColour(), PanelWlascTekst->TextColour()}) {
        // Each colour box gets the desktop before use, so that its custom colour choice goes
        // through the desktop's dialog.
        box->SetDesktop(m_desktop.get());
        SetPolishColorNames(*box);
        box->setCurrentIndex(box == PanelOpcje->Colour() ? 13 : 1);
    }
    // 8.
    doc().ProfileMode = false;
    doc().SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    doc().Scratch.CopyGroupCounter = 1;
    // 9. Title bars that drag their panels: those of the panels made here.
    for (FloatingPanel* panel : m_draggedPanels) {
        // Each recorded panel's title bar gets the form's filter and is registered with TitleBars,
        // which eventFilter consults first.
        panel->titleBar()->installEventFilter(this);
        TitleBars.AddTitleBar(panel->titleBar());
    }
    // Key preview: the form sees every key first.
    qApp->installEventFilter(this);

    // Runs last, so that the views, panels and document settings the installers use are all in
    // place.
    BindCommands();
}

void TFORMA::FormActivate()
{
    // The view bitmaps are rebuilt on every activation, and then the section view is redrawn.
    CreateViewBitmaps();
    RedrawSectionView();
}

void TFORMA::FormPaint()
{
    if (doc().ProfileMode)
        RedrawProfileView();
    else
        RedrawSectionView();
}

void TFORMA::FormResize()
{
    // Resize events can arrive while the window is still being built, before these members exist.
    if (!MAPA || !PROF || !TOLM || !TOLP || !OPRO)
        return;  // still being built
    const int w = m_client->width();
    const int h = m_client->height();
    // The status bar is outside the client area already.
    MAPA->setGeometry(0, 0, w, h);
    PROF->setGeometry(0, 0, w, h);
    TOLM->move(0, 0);
    TOLP->move(0, 0);
    TOLM->raise();
    TOLP->raise();
    const QSize outer = frameGeometry().size();
    // The about panel is centred on the window's frame size. A frame of 1000×700 and a panel of
    // 400×300 put it at (300, 200).
    OPRO->move(outer.width() / 2 - OPRO->width() / 2, outer.height() / 2 - OPRO->height() / 2);
}

bool TFORMA::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        // Escape returns false, so the key still reaches the control that received it.
        EscapeKeyDown(*this);
        return false;
    }
    // Through the command table, as the menu item runs it.
    const QString remove = QStringLiteral("MENU_Odcinki_UsunClick");
    // Delete removes rods only when DeleteKeyDeletesRods allows it and the handler is registered;
    // otherwise the key passes on unused.
    if (key != Qt::Key_Delete || !DeleteKeyDeletesRods(*this) || !HasHandler(remove))
        return false;
    // Invoked by name so that the key takes the same path as the menu item.
    m_commands.Invoke(remove);
    return true;
}

bool TFORMA::FormCloseQuery()
{
    const auto answer = desktop().ShowMessageBox(this, FixedText(Messages::CloseQuestion),
                                                 FixedText(Messages::QuestionCaption), QMessageBox::Warning,
                                                 QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes, including closing the box, cancels the close.
    if (answer != QMessageBox::Yes)
        return false;
    // The tool mode and the zoom are reset before the work files are removed.
    doc().Section.ToolMode = TToolMode::None;
    doc().Section.Zoom = 1.0;
    // The drawings, elements and nodes go with the Document when the window
    // is destroyed, after the last paint; here only the work files go.
    if (m_workDir.isValid()) {
        const QDir work(m_workDir.path());
        QFile::remove(work.filePath(QStringLiteral("infoPDF.txt")));
        QFile::remove(work.filePath(QStringLiteral("SC/out.dxf")));
    }
    return true;
}

void TFORMA::MENU_Plik_ZakonczClick() { close(); }

void TFORMA::closeEvent(QCloseEvent* e)
{
    // On acceptance the views are marked closing before the event is accepted and the application
    // asked to quit.
    if (FormCloseQuery()) {
        m_closing = true;
        MAPA->SetClosing();
        PROF->SetClosing();
        e->accept();
        // The program ends with its main window, whatever other windows are open.
        QCoreApplication::quit();
    } else {
        e->ignore();
    }
}

bool TFORMA::event(QEvent* e)
{
    // Activation runs FormActivate under RunGuarded unless closing has begun. The event always
    // goes on to the base class.
    if (e->type() == QEvent::WindowActivate && !m_closing)
        RunGuarded("activate", [this] { FormActivate(); });
    return QMainWindow::event(e);
}

void TFORMA::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Platforms without activation events still get the view pictures.
    if (!m_bitmapsCreated) {
        RunGuarded("show", [this] {
            FormResize();
            FormActivate();
        });
    }
}

bool TFORMA::eventFilter(QObject* watched, QEvent* e)
{
    // Title-bar drags are handled before anything else; an event they consume goes no further.
    if (TitleBars.Filter(watched, e))
        return true;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only keys belonging to this window while it is active are previewed.
        if (!w || w->window() != this || !isActiveWindow())
            break;
        // The key's first receiver only: a key no control uses travels on up
        // the parents, and the form acts on it once.
        QWidget* first = QWidget::keyboardGrabber();
        if (!first)
            first = QApplication::focusWidget();
        if (!first || first->window() != this)
            first = this;
        if (w != first)
            break;
        bool used = false;
        RunGuarded("key", [&] { used = FormKeyDown(static_cast<QKeyEvent*>(e)->key()); });
        // A used key is consumed, so the control never receives it.
        if (used)
            return true;
        break;
    }
    case QEvent::Resize:
        // Only the client's resizes matter; resizes of other widgets are ignored here.
        if (watched == m_client)
            RunGuarded("resize", [this] { FormResize(); });
        break;
    case QEvent::Wheel: {
        // The wheel over a scroll bar, or over a list of the tool bar that is
        // not being edited, zooms the view instead of changing the scale.
        const bool viewBar = watched == MAPA_scbPoz || watched == MAPA_scbPio
                             || watched == PROF_scbPoz || watched == PROF_scbPio;
        const bool toolList = watched == TOLM_cmbZoom || watched == TOLM_cmbSkaPoz
                              || watched == TOLM_cmbSkaPio;
        // A focused combo keeps the wheel for its own list.
        if (viewBar || (toolList && !static_cast<QWidget*>(watched)->hasFocus())) {
            WheelFrom(static_cast<QWheelEvent*>(e));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

bool TFORMA::FormMouseWheel(int delta) { return ZoomByWheel(*this, delta); }

void TFORMA::WheelFrom(QWheelEvent* e)
{
    // The vertical delta is preferred; a purely horizontal turn such as (120, 0) yields 120.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    bool used = false;
    RunGuarded("wheel", [&] { used = FormMouseWheel(delta); });
    // An unused wheel event is ignored so that it can propagate to the parent.
    if (used)
        e->accept();
    else
        e->ignore();
}

void TFORMA::wheelEvent(QWheelEvent* e)
{
    // Wheel turns that no control of the form used zoom the visible view.
    WheelFrom(e);
}

// ---------------------------------------------------------------- views

void TFORMA::CreateViewBitmaps()
{
    // Both views always have the size of the section's paint box.
    const ViewSize size = ViewSize::FromPixels(MAPA_pbxMapa->width(), MAPA_pbxMapa->height(),
                                               doc().SheetUnitsPerPixel);
    MAPA->CreateBitmap(size);
    PROF->CreateBitmap(size);
    m_bitmapsCreated = true;
}

void TFORMA::RedrawSectionView() { MAPA->Redraw(); }
// Redraws only the picture around a rod rather than the whole view.
void TFORMA::RedrawSectionAroundRod() { MAPA->Redraw(DrawingView::Picture::AroundRod); }
void TFORMA::RedrawProfileView() { PROF->Redraw(); }

DrawingView* TFORMA::VisibleView() const
{
    // The section view wins when both are visible; the result is null when neither is.
    if (SectionVisible())
        return MAPA;
    return ProfileVisible() ? PROF : nullptr;
}

void TFORMA::UpdateScrollBars()
{
    // Both views recompute their scroll ranges, whichever one is visible.
    MAPA->UpdateBarRanges();
    PROF->UpdateBarRanges();
}

void TFORMA::ShowZoomText(double zoom)
{
    // The zoom value is shown as text in the zoom combo box.
    ShowComboText(TOLM_cmbZoom, ZoomText(zoom));
}
