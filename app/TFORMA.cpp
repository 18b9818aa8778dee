#include "app/TFORMA.h"

#include "app/ColorBox.h"
#include "app/Cursors.h"
#include "app/Icons.h"
#include "app/panels/InclinationPanel.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/panels/ReferencePanel.h"
#include "app/panels/TerrainPanel.h"
#include "app/panels/WaitPanel.h"
#include "app/MenuTable.h"
#include "app/MessageBox.h"
#include "app/EventGuard.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionPainting.h"
#include "app/views/SectionLayers.h"
#include "app/SectionTools.h"
#include "app/Translation.h"
#include "model/ZoomSteps.h"
#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/ViewExtents.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

const char* const kCaption = "Korvalinex 1.2";
constexpr int kStatusBarHeight = 23;

// A tool button whose pressed state only code changes, as the original's
// tool buttons: a click runs the handler, which presses or releases it.
class CodeStateButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void nextCheckState() override {}
};

struct PanelSpec {
    const char* name;
    const char* titleBar;
    const char* title;
};

// The floating panels without controls yet; the panels with controls are
// classes of their own (app/panels).
constexpr PanelSpec kEmptyPanels[] = {
    {"PanelReal", "PanelReal_Pasek", "Tabela Realizacja"},
    {"PanelUsunElem", "Usun_Pasek", "Podkład"},
    {"EdycOdcinkow", "EdycOdcinkow_Pasek", "Wybrane żerdzie"},
    {"PanelPrzesuw", "Przesuw_Pasek", "Przesuwanie żerdzi"},
    {"PanelProfil", "Profil_Pasek", "Profil"},
    {"Panel_WprZ", "WprZ_Pasek", "Żerdzie"},
};

// Auxiliary panels that start hidden; their own commands fill them.
constexpr const char* kPlainPanels[] = {
    "PSTP", "PARAM", "RZEDWEZ", "STUDNIA", "Panel_GhostS",
    "EdycStudni", "TypyStudniPanel", "PanelSpecyfikacja", "Panel_Zestawienie",
};

bool IsTextField(QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
        || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return true;
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->isEditable();
}

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The menu items and the toggle button that show an option of the Document:
// checked means the value given.
struct OptionCheck {
    const char* name;
    bool& (*option)(Document&);
    bool checkedMeans;
};
constexpr OptionCheck kOptionChecks[] = {
    {"MenuUkryjZerdzieProj", [](Document& d) -> bool& { return d.LayerHidden[0]; }, true},
    {"MenuUkryjZerdzieKor", [](Document& d) -> bool& { return d.LayerHidden[1]; }, true},
    {"MenuUkryjZerdzieReal", [](Document& d) -> bool& { return d.LayerHidden[2]; }, true},
    {"MenuUkryjNumery", [](Document& d) -> bool& { return d.RodNumbersHidden; }, true},
    {"MenuEdycjaPokazujM", [](Document& d) -> bool& { return d.MeasuresShown; }, true},
    {"TOLM_check_Katy", [](Document& d) -> bool& { return d.InclinationShown; }, true},
};

}  // namespace

TFORMA::TFORMA(QWidget* parent) : QMainWindow(parent), m_doc(std::make_unique<Document>())
{
    setObjectName(QStringLiteral("FORMA"));
    setWindowTitle(S(kCaption));
    if (m_workDir.isValid())
        QDir(m_workDir.path()).mkpath(QStringLiteral("SC"));

    BuildMenu();
    BuildViews();
    BuildToolBars();
    BuildPanels();
    BindViewOptions();
    FormCreate();
}

TFORMA::~TFORMA()
{
    m_closing = true;
    if (MAPA)
        MAPA->SetClosing();
    if (PROF)
        PROF->SetClosing();
    if (qApp)
        qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- building

void TFORMA::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MENU1"));
    QMenu* current = nullptr;
    for (const MenuRow& row : MainMenuRows()) {
        const QString name = QString::fromLatin1(row.name);
        if (row.level == 0) {
            current = bar->addMenu(S(row.caption));
            current->setObjectName(name + QStringLiteral("_Menu"));
            current->menuAction()->setObjectName(name);
            current->setToolTipsVisible(true);
            continue;
        }
        QAction* a = nullptr;
        if (!row.caption) {
            a = current->addSeparator();
        } else {
            a = current->addAction(S(row.caption));
            if (row.image >= 0)
                a->setIcon(ListImage(row.image));
            a->setCheckable(row.checkable);
            a->setChecked(row.checked);
            a->setIconVisibleInMenu(true);
        }
        a->setObjectName(name);
        a->setParent(this);  // findChild from the form finds every item
        current->addAction(a);
        if (row.handler)
            BindAction(a, QString::fromLatin1(row.handler));
    }
}

void TFORMA::BindAction(QObject* item, const QString& handler)
{
    m_bound.insert(handler, item);
    if (auto* a = qobject_cast<QAction*>(item)) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a, handler] {
            // The handler decides the check mark, as the original's items do.
            if (a->isCheckable()) {
                const QSignalBlocker block(a);
                a->setChecked(!a->isChecked());
            }
            Invoke(handler);
        });
    } else if (auto* b = qobject_cast<QAbstractButton*>(item)) {
        b->setEnabled(false);
        connect(b, &QAbstractButton::clicked, this, [this, handler] { Invoke(handler); });
    }
}

QToolBar* TFORMA::BuildToolBar(const QString& name, bool section)
{
    auto* bar = new QToolBar(m_client);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setAutoFillBackground(true);
    for (const ToolRow& row : section ? SectionToolBarRows() : ProfileToolBarRows()) {
        const QString rowName = QString::fromLatin1(row.name);
        switch (row.kind) {
        case ToolKind::Separator: {
            QAction* sep = bar->addSeparator();
            sep->setObjectName(rowName);
            break;
        }
        case ToolKind::Button:
        case ToolKind::Toggle: {
            QToolButton* b = row.kind == ToolKind::Toggle ? new QToolButton(bar)
                                                          : new CodeStateButton(bar);
            b->setObjectName(rowName);
            b->setCheckable(true);
            b->setAutoRaise(true);
            b->setFixedSize(24, 21);
            b->setIcon(ListImage(row.image));
            b->setToolTip(S(row.text));
            bar->addWidget(b);
            if (row.kind == ToolKind::Toggle)
                b->setChecked(true);
            if (row.handler)
                BindAction(b, QString::fromLatin1(row.handler));
            break;
        }
        case ToolKind::Label: {
            auto* l = new QLabel(S(row.text), bar);
            l->setObjectName(rowName);
            bar->addWidget(l);
            break;
        }
        case ToolKind::Combo: {
            auto* c = new QComboBox(bar);
            c->setObjectName(rowName);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->addItems(QString::fromLatin1(row.items).split(QLatin1Char('|')));
            c->setCurrentIndex(row.selected);
            c->setMinimumContentsLength(5);
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            bar->addWidget(c);
            // Only a click or Tab gives the list the focus, not the wheel.
            c->setFocusPolicy(Qt::StrongFocus);
            c->lineEdit()->setFocusPolicy(Qt::StrongFocus);
            const QString handler = QString::fromLatin1(row.handler);
            // User changes only: a choice from the list or typing.
            connect(c, &QComboBox::activated, this, [this, handler] { Invoke(handler); });
            connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c, handler] {
                const int i = c->findText(c->currentText());
                if (i != c->currentIndex()) {
                    // The index follows the typed text; the text and the caret stay.
                    const QSignalBlocker block(c);
                    const QString t = c->currentText();
                    const int caret = c->lineEdit()->cursorPosition();
                    c->setCurrentIndex(i);
                    if (c->currentText() != t)
                        c->setEditText(t);
                    c->lineEdit()->setCursorPosition(caret);
                }
                Invoke(handler);
            });
            break;
        }
        }
    }
    bar->adjustSize();
    return bar;
}

void TFORMA::BuildToolBars()
{
    TOLM = BuildToolBar(QStringLiteral("TOLM"), true);
    TOLP = BuildToolBar(QStringLiteral("TOLP"), false);
    TOLP->hide();
    TOLM_cmbZoom = TOLM->findChild<QComboBox*>(QStringLiteral("TOLM_cmbZoom"));
    TOLM_cmbSkaPoz = TOLM->findChild<QComboBox*>(QStringLiteral("TOLM_cmbSkaPoz"));
    TOLM_cmbSkaPio = TOLM->findChild<QComboBox*>(QStringLiteral("TOLM_cmbSkaPio"));

    // The handlers of this window.
    SetHandler(QStringLiteral("MENU_Plik_ZakonczClick"), [this] { MENU_Plik_ZakonczClick(); });
    SetHandler(QStringLiteral("MENU_Powiekszenie_PowiekszClick"), [this] { MENU_Powiekszenie_PowiekszClick(); });
    SetHandler(QStringLiteral("MENU_Powiekszenie_PomniejszClick"), [this] { MENU_Powiekszenie_PomniejszClick(); });
    SetHandler(QStringLiteral("MENU_Powiekszenie_DynamiczneClick"), [this] { MENU_Powiekszenie_DynamiczneClick(); });
    SetHandler(QStringLiteral("MENU_Powiekszenie_DopasujClick"), [this] { MENU_Powiekszenie_DopasujClick(); });
    SetHandler(QStringLiteral("MENU_Powiekszenie_OryginalneClick"), [this] { MENU_Powiekszenie_OryginalneClick(); });
    SetHandler(QStringLiteral("TOLM_cmbZoomClick"), [this] { TOLM_cmbZoomClick(); });
    SetHandler(QStringLiteral("TOLM_cmbSkaPozChange"), [this] { TOLM_cmbSkaPozChange(); });
    SetHandler(QStringLiteral("TOLM_cmbSkaPioChange"), [this] { TOLM_cmbSkaPioChange(); });
}

void TFORMA::BuildViews()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("FORMA_Klient"));
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    STAN = new QStatusBar(this);
    STAN->setObjectName(QStringLiteral("STAN"));
    STAN->setSizeGripEnabled(false);
    STAN->setFixedHeight(kStatusBarHeight);
    const int widths[5] = {700, 1, 1, 160, 300};
    const Qt::Alignment aligns[5] = {Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter,
                                     Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                     Qt::AlignLeft | Qt::AlignVCenter};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(STAN);
        l->setObjectName(QStringLiteral("STAN_Panel%1").arg(i));
        l->setFixedWidth(widths[i]);
        l->setAlignment(aligns[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        STAN->addWidget(l);
        m_status.Attach(i, l);
    }
    setStatusBar(STAN);

    m_gate.redrawVisible = [this] { FormPaint(); };
    MAPA = new DrawingView(SectionViewSetup(), doc(), m_status, m_gate, m_client);
    PROF = new DrawingView(ProfileViewSetup(), doc(), m_status, m_gate, m_client);
    PROF->hide();
    MAPA_pbxMapa = MAPA->Box();
    MAPA_scbPoz = MAPA->HorizontalBar();
    MAPA_scbPio = MAPA->VerticalBar();
    PROF_pbxProfil = PROF->Box();
    PROF_scbPoz = PROF->HorizontalBar();
    PROF_scbPio = PROF->VerticalBar();
    MAPA->PaintLayers = [this](QPainter& p, const ViewPort& port, DrawingView::Picture kind) {
        PaintSectionLayers(p, port, doc(), kind == DrawingView::Picture::AroundRod);
    };
    MAPA->OnZoomShown = [this](double zoom) { ShowZoomText(zoom); };
    for (DrawingView* view : {MAPA, PROF}) {
        view->OnEndTool = [this] { CancelTools(); };
        view->Box()->onWheel = [this](QWheelEvent* e) { WheelFrom(e); };
        view->HorizontalBar()->installEventFilter(this);
        view->VerticalBar()->installEventFilter(this);
    }
}

void TFORMA::BuildPanels()
{
    auto add = [this](auto* panel) {
        m_panels[panel->objectName()] = panel;
        return panel;
    };
    PanelNach = add(new InclinationPanel(m_client));
    PanelRzWej = add(new ReferencePanel(m_client));
    PanelRzT = add(new TerrainPanel(m_client));
    PanelPolacz = add(new PointParametersPanel(m_client));
    PanelOpcje = add(new OptionsPanel(m_client));
    PanelWlascOb = add(new ObjectPropertiesPanel(m_client));
    PanelWlascTekst = add(new TextEditorPanel(m_client));
    for (const PanelSpec& spec : kEmptyPanels)
        add(new FloatingPanel(QString::fromLatin1(spec.name), QString::fromLatin1(spec.titleBar),
                              S(spec.title), m_client));
    Panel_OtwPliku = new WaitPanel(QStringLiteral("Panel_OtwPliku"), {S("Proszę czekać, trwa otwieranie pliku...")},
                                   true, 64, m_client, QStringLiteral("OtwPliku_Napis"));
    Panel_ImportDXF = new WaitPanel(QStringLiteral("Panel_ImportDXF"),
                                    {S("Proszę czekać, trwa importowanie podkładu."),
                                     S("Może to potrwać nawet kilka minut...")},
                                    false, 70, m_client);
    for (const char* name : kPlainPanels) {
        auto* f = new QFrame(m_client);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        f->setAutoFillBackground(true);
        f->hide();
    }
    auto* memo = new QPlainTextEdit(m_client);
    memo->setObjectName(QStringLiteral("MemoDotyczySt"));
    memo->hide();
    auto* list = new QListWidget(m_client);
    list->setObjectName(QStringLiteral("LB_DodaneDoZest"));
    list->hide();

    EDYTGRAF_ToolBar = new QFrame(m_client);
    EDYTGRAF_ToolBar->setObjectName(QStringLiteral("EDYTGRAF_ToolBar"));
    EDYTGRAF_ToolBar->setFrameShape(QFrame::Panel);
    EDYTGRAF_ToolBar->setAutoFillBackground(true);
    EDYTGRAF_ToolBar->hide();

    OPRO = new QFrame(m_client);
    OPRO->setObjectName(QStringLiteral("OPRO"));
    OPRO->setFrameShape(QFrame::Panel);
    OPRO->setFrameShadow(QFrame::Raised);
    OPRO->setAutoFillBackground(true);
    OPRO->resize(400, 300);
    OPRO->hide();

    // Close buttons of the panels that belong to no command of their own.
    PanelNach->onClose = [this] { Nach_ZamknijClick(); };
    connect(PanelNach->CloseButton(), &QPushButton::clicked, this, [this] { Nach_ZamknijClick(); });
    PanelPolacz->onClose = [this] { PanelPolacz_Pasek_ZamknijClick(); };
    connect(PanelPolacz->CloseButton(), &QPushButton::clicked, this, [this] { PanelPolacz_ZamknijClick(); });
    PanelRzWej->onClose = [this] { PanelRzWej_ZamknijClick(); };
}

void TFORMA::BindViewOptions()
{
    // A check mark set by the user or by a command writes the option; the
    // painting and the tools read the Document only.
    for (const OptionCheck& c : kOptionChecks) {
        QObject* item = findChild<QObject*>(QString::fromLatin1(c.name));
        auto write = [this, c](bool checked) { c.option(doc()) = checked == c.checkedMeans; };
        if (auto* a = qobject_cast<QAction*>(item))
            connect(a, &QAction::toggled, this, write);
        else if (auto* b = qobject_cast<QAbstractButton*>(item))
            connect(b, &QAbstractButton::toggled, this, write);
    }
    ShowViewOptions();
}

void TFORMA::ShowViewOptions()
{
    for (const OptionCheck& c : kOptionChecks) {
        const bool checked = c.option(doc()) == c.checkedMeans;
        QObject* item = findChild<QObject*>(QString::fromLatin1(c.name));
        if (auto* a = qobject_cast<QAction*>(item))
            a->setChecked(checked);
        else if (auto* b = qobject_cast<QAbstractButton*>(item))
            b->setChecked(checked);
    }
}

// ---------------------------------------------------------------- look-ups

QAction* TFORMA::MenuItem(const QString& name) const { return findChild<QAction*>(name); }
QToolButton* TFORMA::ToolButton(const QString& name) const { return findChild<QToolButton*>(name); }

FloatingPanel* TFORMA::Panel(const QString& name) const
{
    auto it = m_panels.find(name);
    return it == m_panels.end() ? nullptr : it->second;
}

void TFORMA::OpenPanelAtRight(FloatingPanel* panel, int top)
{
    if (panel)
        OpenPanelAt(panel, m_client->width() - panel->width() - 20, top);
}

void TFORMA::OpenPanelAt(FloatingPanel* panel, int left, int top)
{
    if (!panel)
        return;
    panel->move(left, top);
    panel->show();
    panel->raise();
}

void TFORMA::SetStatusText(int panel, const QString& text) { m_status.Set(panel, text); }

QString TFORMA::StatusText(int panel) const { return m_status.Text(panel); }

bool TFORMA::SectionVisible() const { return MAPA && !MAPA->isHidden(); }
bool TFORMA::ProfileVisible() const { return PROF && !PROF->isHidden(); }

QString TFORMA::WorkDir() const { return m_workDir.isValid() ? m_workDir.path() : QString(); }

// ---------------------------------------------------------------- commands and tools

void TFORMA::SetHandler(const QString& handler, std::function<void()> fn)
{
    const bool on = bool(fn);
    if (on)
        m_handlers.insert(handler, std::move(fn));
    else
        m_handlers.remove(handler);
    const auto items = m_bound.values(handler);
    for (QObject* o : items) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(on);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(on);
    }
}

bool TFORMA::HasHandler(const QString& handler) const { return m_handlers.contains(handler); }

bool TFORMA::RunHandler(const QString& handler)
{
    auto it = m_handlers.constFind(handler);
    if (it == m_handlers.constEnd())
        return false;
    const std::function<void()> fn = *it;  // the handler may rebind itself
    fn();
    return true;
}

void TFORMA::Invoke(const QString& handler)
{
    // No exception leaves a slot; commands report their own errors.
    RunGuarded(qPrintable(handler), [&] { RunHandler(handler); });
}

// ---------------------------------------------------------------- form life

void TFORMA::FormCreate()
{
    // 1. Polish texts of the toolkit (once per application).
    static bool translated = false;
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
        SetPolishColorNames(*box);
        box->setCurrentIndex(box == PanelOpcje->Colour() ? 13 : 1);
    }
    // 8.
    doc().ProfileMode = false;
    doc().SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    doc().CopyGroupCounter = 1;
    // 9. Title bars that drag their panels: those of the panels made here.
    for (const auto& [name, panel] : m_panels) {
        panel->titleBar()->installEventFilter(this);
        m_dragBars.insert(panel->titleBar());
    }
    // Key preview: the form sees every key first.
    qApp->installEventFilter(this);

    InstallExtensions(*this);
}

void TFORMA::FormActivate()
{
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
    OPRO->move(outer.width() / 2 - OPRO->width() / 2, outer.height() / 2 - OPRO->height() / 2);
}

bool TFORMA::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        if (auto* size = findChild<QLineEdit*>(QStringLiteral("EDYTGRAF_Rozm")))
            size->clear();
        if (SectionVisible()) {
            if (auto* p = Panel(QStringLiteral("EdycOdcinkow")))
                p->hide();
            DeselectAllRods(doc());
            if (doc().Background.HasVector)
                for (GElement& e : doc().Background.Vector.Elements)
                    e.State = 0;
            RedrawSectionView();
        }
        if (ProfileVisible()) {
            for (GElement& e : doc().ProfileDrawing.Elements)
                e.State = 0;
            RedrawProfileView();
        }
        return false;
    }
    if (key == Qt::Key_Delete) {
        // A text field keeps its Delete key.
        const QString handler = QStringLiteral("MENU_Odcinki_UsunClick");
        if (!SectionVisible() || IsTextField(QApplication::focusWidget()) || !HasHandler(handler))
            return false;
        Invoke(handler);
        return true;
    }
    return false;
}

bool TFORMA::FormCloseQuery()
{
    const auto answer = ShowMessageBox(
        this, S("Zamknąć program? Pamiętaj o zapisaniu projektu!"), QStringLiteral("KORVALINEX"),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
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
    if (e->type() == QEvent::WindowActivate && !m_closing)
        FormActivate();
    return QMainWindow::event(e);
}

void TFORMA::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Platforms without activation events still get the view pictures.
    if (!m_bitmapsCreated) {
        FormResize();
        FormActivate();
    }
}

bool TFORMA::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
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
        if (used)
            return true;
        break;
    }
    case QEvent::Resize:
        if (watched == m_client)
            FormResize();
        break;
    case QEvent::Wheel: {
        // The wheel over a scroll bar, or over a list of the tool bar that is
        // not being edited, zooms the view instead of changing the scale.
        const bool viewBar = watched == MAPA_scbPoz || watched == MAPA_scbPio
                             || watched == PROF_scbPoz || watched == PROF_scbPio;
        const bool toolList = watched == TOLM_cmbZoom || watched == TOLM_cmbSkaPoz
                              || watched == TOLM_cmbSkaPio;
        if (viewBar || (toolList && !static_cast<QWidget*>(watched)->hasFocus())) {
            WheelFrom(static_cast<QWheelEvent*>(e));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (!m_dragBars.contains(watched))
            break;
        auto* w = static_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint g = me->globalPosition().toPoint();
        if (e->type() == QEvent::MouseButtonPress)
            ControlMouseDown(w, g);
        else if (e->type() == QEvent::MouseMove)
            ControlMouseMove(w, g);
        else
            ControlMouseUp(w);
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- views

void TFORMA::CreateViewBitmaps()
{
    // Both views always have the size of the section's paint box.
    const ViewSize size = ViewSize::FromPixels(MAPA_pbxMapa->width(), MAPA_pbxMapa->height(),
                                               doc().SheetUnitsPerPixel);
    MAPA->CreateBitmap(size);
    PROF->CreateBitmap(size);
    m_textMeasureBitmap = QImage(QSize(std::max(1, size.width), std::max(1, size.height)),
                                 QImage::Format_RGB32);
    m_bitmapsCreated = true;
}

void TFORMA::RedrawSectionView() { MAPA->Redraw(); }
void TFORMA::RedrawSectionAroundRod() { MAPA->Redraw(DrawingView::Picture::AroundRod); }
void TFORMA::RedrawProfileView() { PROF->Redraw(); }

DrawingView* TFORMA::VisibleView() const
{
    if (SectionVisible())
        return MAPA;
    return ProfileVisible() ? PROF : nullptr;
}

// ---------------------------------------------------------------- zoom, scroll and fit

void TFORMA::ShowZoomText(double zoom)
{
    const QString text = QString::number(nearest(zoom * 100.0)) + QLatin1Char('%');
    const QSignalBlocker block(TOLM_cmbZoom);
    const int i = TOLM_cmbZoom->findText(text);
    TOLM_cmbZoom->setCurrentIndex(i);
    if (i < 0)
        TOLM_cmbZoom->setEditText(text);
}

void TFORMA::MENU_Powiekszenie_PowiekszClick()
{
    RedrawBatch batch(m_gate);
    if (DrawingView* v = VisibleView())
        v->ZoomAboutCentre(ZoomInStep(v->State().Zoom), DrawingView::RangeOrder::First);
}

void TFORMA::MENU_Powiekszenie_PomniejszClick()
{
    RedrawBatch batch(m_gate);
    if (DrawingView* v = VisibleView())
        v->ZoomAboutCentre(ZoomOutStep(v->State().Zoom), DrawingView::RangeOrder::Last);
}

void TFORMA::MENU_Powiekszenie_DynamiczneClick()
{
    Document& d = doc();
    auto releaseDrawingButtons = [this] {
        for (QAbstractButton* b : EDYTGRAF_ToolBar->findChildren<QAbstractButton*>())
            if (b->objectName() != QLatin1String("TOLP_Przyciaganie"))
                b->setChecked(false);
    };
    const QString help = S("POMOC: Wciśnij LPM i przesuwaj kursor. Góra i prawo - powiększanie, "
                           "dół i lewo - zmniejszanie");
    if (SectionVisible()) {
        if (d.Section.ToolMode == TToolMode::DynamicZoom) {
            SetStatusText(0, QString());
            ToolButton(QStringLiteral("TOLM_ZoomDynamiczne"))->setChecked(false);
            MAPA_pbxMapa->setCursorIndex(0);
            d.Section.ToolMode = TToolMode::None;
        } else {
            SetStatusText(0, help);
            CancelTools();
            releaseDrawingButtons();
            ToolButton(QStringLiteral("TOLM_ZoomDynamiczne"))->setChecked(true);
            MAPA_pbxMapa->setCursorIndex(17);
            d.Section.ToolMode = TToolMode::DynamicZoom;
        }
    } else if (ProfileVisible()) {
        if (d.Profile.ToolMode == TToolMode::DynamicZoom) {
            SetStatusText(0, QString());
            ToolButton(QStringLiteral("TOLP_ZoomDynamiczne"))->setChecked(false);
            PROF_pbxProfil->setCursorIndex(0);
            d.Profile.ToolMode = TToolMode::None;
        } else {
            ToolButton(QStringLiteral("TOLP_ZoomDynamiczne"))->setChecked(true);
            PROF_pbxProfil->setCursorIndex(17);
            d.Profile.ToolMode = TToolMode::DynamicZoom;
            SetStatusText(0, help);
            releaseDrawingButtons();
        }
    }
}

void TFORMA::MENU_Powiekszenie_DopasujClick()
{
    Document& d = doc();
    auto fitted = [&](DrawingView* v) {
        return v->Port().fitted(v->Box()->width(), v->Box()->height(), v->State().WidthPx, v->State().HeightPx);
    };
    if (SectionVisible()) {
        RedrawBatch batch(m_gate);
        ComputeSectionExtents(d);
        if (const auto fit = fitted(MAPA)) {
            const double old = d.Section.Zoom;
            d.Section.TakeZoomAndScroll(*fit);
            MAPA->SetBars(DrawingView::OrderOfChange(old, d.Section.Zoom));
            ShowZoomText(d.Section.Zoom);
        }
    } else if (ProfileVisible()) {
        ComputeProfileExtents(d);
        const auto fit = fitted(PROF);
        if (!fit)
            return;
        RedrawBatch batch(m_gate);
        const double old = d.Profile.Zoom;
        d.Profile.TakeZoomAndScroll(*fit);
        PROF->SetBars(DrawingView::OrderOfChange(old, d.Profile.Zoom));
    }
}

void TFORMA::MENU_Powiekszenie_OryginalneClick()
{
    RedrawBatch batch(m_gate);
    if (DrawingView* v = VisibleView()) {
        v->State().ResetZoomAndScroll();
        UpdateScrollBars();
        v->HorizontalBar()->setValue(0);
        v->VerticalBar()->setValue(0);
        if (v == MAPA)
            ShowZoomText(1.0);
    }
}

void TFORMA::MENU_Powiekszenie_PoczatekClick()
{
    MAPA_scbPio->setValue(0);
    MAPA_scbPoz->setValue(0);
}

void TFORMA::TOLM_cmbZoomClick()
{
    RedrawBatch batch(m_gate);
    Document& d = doc();
    const double zoom = ZoomListZoom(TOLM_cmbZoom->currentIndex()).value_or(d.Section.Zoom);
    MAPA_scbPoz->setMaximum(nearest(d.Section.Width * zoom));
    MAPA_scbPio->setMinimum(-nearest(d.Section.Height * zoom));
    d.Section.TakeZoomAndScroll(MAPA->Port().zoomedAboutCentre(zoom));
    MAPA_scbPoz->setValue(-d.Section.ScrollX);
    MAPA_scbPio->setValue(d.Section.ScrollY);
}

bool TFORMA::FormMouseWheel(int delta)
{
    DrawingView* v = VisibleView();
    if (!v)
        return false;
    RedrawBatch batch(m_gate);
    const double old = v->State().Zoom;
    const double z = WheelZoom(old, delta, !v->IsSection());
    v->ZoomAboutCentre(z, DrawingView::OrderOfChange(old, z));
    return true;
}

void TFORMA::WheelFrom(QWheelEvent* e)
{
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    bool used = false;
    RunGuarded("wheel", [&] { used = FormMouseWheel(delta); });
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

void TFORMA::UpdateScrollBars()
{
    MAPA->UpdateBarRanges();
    PROF->UpdateBarRanges();
}

namespace {
// The scale of a scale box's text; nothing for a text that is no positive number.
std::optional<double> ScaleFromText(const QString& text)
{
    double v = 0.0;
    if (!TryStrToFloatAnySep(text, v) || !std::isfinite(v) || v <= 0.0)
        return std::nullopt;
    return v;
}
}  // namespace

void TFORMA::TOLM_cmbSkaPozChange()
{
    // Later conversions divide by the scale: a value that is no positive number is refused.
    if (const auto v = ScaleFromText(TOLM_cmbSkaPoz->currentText()))
        doc().HorizontalScale = *v;
    RedrawSectionView();
}

void TFORMA::TOLM_cmbSkaPioChange()
{
    if (const auto v = ScaleFromText(TOLM_cmbSkaPio->currentText()))
        doc().VerticalScale = *v;
    RedrawSectionView();
}

// ---------------------------------------------------------------- shared helpers

void TFORMA::CancelTools()
{
    // The inclination toggle is an option, not a tool.
    const QToolButton* angles = ToolButton(QStringLiteral("TOLM_check_Katy"));
    for (QToolButton* b : TOLM->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isCheckable() && b != angles)
            b->setChecked(false);
    for (const char* name : {"PanelPolacz", "PanelRzT", "PanelRzWej", "PanelOpcje", "EdycOdcinkow",
                             "PanelPrzesuw", "PanelNach", "PanelReal"})
        Panel(QString::fromLatin1(name))->hide();
    doc().Section.ToolMode = TToolMode::None;
    MAPA_pbxMapa->setCursorIndex(0);
}

void TFORMA::CloseDrawingToolbar()
{
    for (QAbstractButton* b : EDYTGRAF_ToolBar->findChildren<QAbstractButton*>())
        b->setChecked(false);
    doc().SnapEnabled = false;
    doc().DetailReduction = doc().DetailReductionNormal;
    PanelWlascOb->hide();
    MenuItem(QStringLiteral("MenuEdycja_WlascOb"))->setChecked(false);
    PanelWlascTekst->hide();
    MenuItem(QStringLiteral("MenuEdycja_WlascTekst"))->setChecked(false);
    EDYTGRAF_ToolBar->hide();
    MenuItem(QStringLiteral("MenuEdycja_Rys"))->setChecked(false);
}

void TFORMA::ControlMouseDown(QWidget* sender, QPoint globalPos)
{
    if (!sender)
        return;
    // The press already holds the mouse for the title bar until the release.
    PanelDragActive = true;
    PanelDragLastPos = globalPos;
}

void TFORMA::ControlMouseMove(QWidget* sender, QPoint globalPos)
{
    if (!PanelDragActive || !sender)
        return;
    QWidget* panel = sender->parentWidget();
    if (!panel)
        return;
    panel->move(panel->pos() + (globalPos - PanelDragLastPos));
    PanelDragLastPos = globalPos;
    panel->repaint();
}

void TFORMA::ControlMouseUp(QWidget* sender)
{
    if (!PanelDragActive)
        return;
    Q_UNUSED(sender);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    PanelDragActive = false;
}

void TFORMA::Nach_ZamknijClick() { PanelNach->hide(); }

void TFORMA::PanelPolacz_Pasek_ZamknijClick() { PanelPolacz->hide(); }

void TFORMA::PanelPolacz_ZamknijClick()
{
    PanelPolacz->hide();
    CancelTools();
    DeselectAllRods(doc());
    FormPaint();
}

void TFORMA::PanelRzWej_ZamknijClick()
{
    PanelRzWej->hide();
    doc().Section.ToolMode = TToolMode::None;
    MAPA_pbxMapa->setCursorIndex(0);
}

void TFORMA::PanelPolacz_Pasek_ZamknijContextPopup() { PanelPolacz->hide(); }

void TFORMA::PanelPolacz_ZmienClick() {}
