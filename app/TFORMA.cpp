#include "app/TFORMA.h"

#include "app/ColorBox.h"
#include "app/Cursors.h"
#include "app/FloatingPanel.h"
#include "app/Icons.h"
#include "app/MenuTable.h"
#include "app/MessageBox.h"
#include "app/PaintBox.h"
#include "app/SectionLayers.h"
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
    const char* closeButton;  // nullptr: title bar name + "_Zamknij"
};

// The floating panels whose title bars drag them.
constexpr PanelSpec kDraggablePanels[] = {
    {"PanelReal", "PanelReal_Pasek", "Tabela Realizacja", nullptr},
    {"PanelUsunElem", "Usun_Pasek", "Podkład", nullptr},
    {"PanelPolacz", "PanelPolacz_Pasek", "Parametry punktu", nullptr},
    {"PanelRzT", "RzT_Pasek", "Rzędne terenu", nullptr},
    {"EdycOdcinkow", "EdycOdcinkow_Pasek", "Wybrane żerdzie", nullptr},
    {"PanelRzWej", "PanelRzWej_Pasek", "Rzędna odniesienia", "PanelRzWej_Zamknij"},
    {"PanelPrzesuw", "Przesuw_Pasek", "Przesuwanie żerdzi", nullptr},
    {"PanelOpcje", "Opcje_Pasek", "Opcje", nullptr},
    {"PanelProfil", "Profil_Pasek", "Profil", nullptr},
    {"PanelNach", "Nach_Pasek", "Nachylenie", "Nach_Zamknij"},
    {"PanelWlascOb", "PanelWlasOb_Pasek", "Właściwości obiektów", nullptr},
    {"PanelWlascTekst", "GRAF_pnlTytul", "Edytor tekstu", nullptr},
    {"Panel_WprZ", "WprZ_Pasek", "Żerdzie", nullptr},
};

// Auxiliary panels that start hidden; their own commands fill them.
constexpr const char* kPlainPanels[] = {
    "PSTP", "Panel_ImportDXF", "PARAM", "RZEDWEZ", "Panel_OtwPliku", "STUDNIA", "Panel_GhostS",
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

// Defers the redraws of the scroll bars' change handlers and redraws the
// visible view once at the end, whether or not a position changed.
class TFORMA::RedrawBatch {
public:
    explicit RedrawBatch(TFORMA& f) : m_f(f) { ++m_f.m_batchDepth; }
    ~RedrawBatch()
    {
        if (--m_f.m_batchDepth == 0) {
            m_f.m_redrawPending = false;
            m_f.FormPaint();
        }
    }

private:
    TFORMA& m_f;
};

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
        m_statusPanels[i] = l;
    }
    setStatusBar(STAN);

    auto makeView = [this](const QString& name, const QString& boxName, const QString& hName,
                           const QString& vName, PaintBox*& box, QScrollBar*& h,
                           QScrollBar*& v) {
        auto* frame = new QFrame(m_client);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setAutoFillBackground(true);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, Qt::white);
        frame->setPalette(pal);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(1, 1, 1, 1);
        grid->setSpacing(0);
        box = new PaintBox(frame);
        box->setObjectName(boxName);
        h = new QScrollBar(Qt::Horizontal, frame);
        h->setObjectName(hName);
        v = new QScrollBar(Qt::Vertical, frame);
        v->setObjectName(vName);
        grid->addWidget(box, 0, 0);
        grid->addWidget(v, 0, 1);
        grid->addWidget(h, 1, 0);
        return frame;
    };
    MAPA = makeView(QStringLiteral("MAPA"), QStringLiteral("MAPA_pbxMapa"),
                    QStringLiteral("MAPA_scbPoz"), QStringLiteral("MAPA_scbPio"), MAPA_pbxMapa,
                    MAPA_scbPoz, MAPA_scbPio);
    PROF = makeView(QStringLiteral("PROF"), QStringLiteral("PROF_pbxProfil"),
                    QStringLiteral("PROF_scbPoz"), QStringLiteral("PROF_scbPio"), PROF_pbxProfil,
                    PROF_scbPoz, PROF_scbPio);
    PROF->hide();

    MAPA_scbPoz->setRange(-2600, 5000);
    MAPA_scbPoz->setPageStep(1000);
    MAPA_scbPoz->setSingleStep(100);
    MAPA_scbPio->setRange(-5000, 1700);
    MAPA_scbPio->setPageStep(1000);
    MAPA_scbPio->setSingleStep(100);
    PROF_scbPoz->setRange(-1100, 100000);
    PROF_scbPoz->setSingleStep(50);
    PROF_scbPio->setRange(-100000, 1100);
    PROF_scbPio->setSingleStep(50);
    // Positions start at 0, the offsets' start values.
    for (QScrollBar* b : {MAPA_scbPoz, MAPA_scbPio, PROF_scbPoz, PROF_scbPio})
        b->setValue(0);
    connect(MAPA_scbPoz, &QScrollBar::valueChanged, this, [this] { MAPA_scbPozChange(); });
    connect(MAPA_scbPio, &QScrollBar::valueChanged, this, [this] { MAPA_scbPioChange(); });
    connect(PROF_scbPoz, &QScrollBar::valueChanged, this, [this] { PROF_scbPozChange(); });
    connect(PROF_scbPio, &QScrollBar::valueChanged, this, [this] { PROF_scbPioChange(); });
    for (QScrollBar* b : {MAPA_scbPoz, MAPA_scbPio, PROF_scbPoz, PROF_scbPio})
        b->installEventFilter(this);

    auto buttonOf = [](QMouseEvent* e) { return e->button(); };
    MAPA_pbxMapa->onPress = [this, buttonOf](QMouseEvent* e) {
        MAPA_pbxMapaMouseDown(e->position().toPoint().x(), e->position().toPoint().y(),
                              buttonOf(e), MakeShiftState(e->buttons(), e->modifiers()));
    };
    MAPA_pbxMapa->onMove = [this](QMouseEvent* e) {
        MAPA_pbxMapaMouseMove(e->position().toPoint().x(), e->position().toPoint().y(),
                              MakeShiftState(e->buttons(), e->modifiers()));
    };
    MAPA_pbxMapa->onRelease = [this, buttonOf](QMouseEvent* e) {
        MAPA_pbxMapaMouseUp(e->position().toPoint().x(), e->position().toPoint().y(),
                            buttonOf(e), MakeShiftState(e->buttons(), e->modifiers()));
    };
    // Qt replaces the second press by the double click; the tools expect that
    // press (with the double-click flag) first, then the double click itself.
    MAPA_pbxMapa->onDoubleClick = [this, buttonOf](QMouseEvent* e) {
        MAPA_pbxMapaMouseDown(e->position().toPoint().x(), e->position().toPoint().y(),
                              buttonOf(e), MakeShiftState(e->buttons(), e->modifiers(), true));
        MAPA_pbxMapaDblClick();
    };
    MAPA_pbxMapa->onWheel = [this](QWheelEvent* e) { WheelFrom(e); };
    PROF_pbxProfil->onPress = [this](QMouseEvent* e) { ProfileMouse(e, 0); };
    PROF_pbxProfil->onMove = [this](QMouseEvent* e) { ProfileMouse(e, 1); };
    PROF_pbxProfil->onRelease = [this](QMouseEvent* e) { ProfileMouse(e, 2); };
    PROF_pbxProfil->onDoubleClick = [this](QMouseEvent* e) { ProfileMouse(e, 3); };
    PROF_pbxProfil->onWheel = [this](QWheelEvent* e) { WheelFrom(e); };
}

void TFORMA::BuildPanels()
{
    for (const PanelSpec& spec : kDraggablePanels) {
        auto* p = new FloatingPanel(QString::fromLatin1(spec.name), QString::fromLatin1(spec.titleBar),
                                    S(spec.title), m_client);
        if (spec.closeButton)
            p->closeButton()->setObjectName(QString::fromLatin1(spec.closeButton));
        m_panels[p->objectName()] = p;
    }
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

    // The colour boxes and the background unit of the panels.
    new ColorBox(QStringLiteral("OPCJE_clbKolor"), Panel(QStringLiteral("PanelOpcje"))->body());
    auto* unit = new QComboBox(Panel(QStringLiteral("PanelOpcje"))->body());
    unit->setObjectName(QStringLiteral("Opcje_Jedn"));
    unit->addItems({QStringLiteral("1 mm"), QStringLiteral("1 cm"), QStringLiteral("1 m")});
    unit->move(0, 30);
    new ColorBox(QStringLiteral("EDYTGRAF_CB_KolL"), Panel(QStringLiteral("PanelWlascOb"))->body());
    new ColorBox(QStringLiteral("GRAF_clbKolorLinii"),
                 Panel(QStringLiteral("PanelWlascTekst"))->body());

    // Close buttons of the panels that belong to no command of their own.
    Panel(QStringLiteral("PanelNach"))->onClose = [this] { Nach_ZamknijClick(); };
    Panel(QStringLiteral("PanelPolacz"))->onClose = [this] { PanelPolacz_Pasek_ZamknijClick(); };
    Panel(QStringLiteral("PanelRzWej"))->onClose = [this] { PanelRzWej_ZamknijClick(); };
    auto* polaczClose = new QPushButton(QStringLiteral("Zamknij"),
                                        Panel(QStringLiteral("PanelPolacz"))->body());
    polaczClose->setObjectName(QStringLiteral("PanelPolacz_Zamknij"));
    polaczClose->move(8, 120);
    connect(polaczClose, &QPushButton::clicked, this, [this] { PanelPolacz_ZamknijClick(); });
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

void TFORMA::SetStatusText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 5)
        m_statusPanels[panel]->setText(text);
}

QString TFORMA::StatusText(int panel) const
{
    return panel >= 0 && panel < 5 ? m_statusPanels[panel]->text() : QString();
}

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
    try {
        RunHandler(handler);
    } catch (const std::exception& e) {
        qWarning("handler %s: %s", qPrintable(handler), e.what());
    }
}

void TFORMA::RegisterSectionTool(TToolMode mode, std::shared_ptr<ViewTool> tool)
{
    m_sectionTools[mode] = std::move(tool);
}

void TFORMA::RegisterProfileTool(TToolMode mode, std::shared_ptr<ViewTool> tool)
{
    m_profileTools[mode] = std::move(tool);
}

ViewTool* TFORMA::SectionTool(TToolMode mode) const
{
    auto it = m_sectionTools.find(mode);
    return it == m_sectionTools.end() ? nullptr : it->second.get();
}

ViewTool* TFORMA::ProfileTool(TToolMode mode) const
{
    auto it = m_profileTools.find(mode);
    return it == m_profileTools.end() ? nullptr : it->second.get();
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
    if (auto* unit = findChild<QComboBox*>(QStringLiteral("Opcje_Jedn")))
        unit->setCurrentIndex(0);
    // 3.
    move(0, 0);
    // 4. The cursor table.
    ToolCursor(1);
    // 5.
    doc().ProgramDir = QCoreApplication::applicationDirPath();
    SetStatusText(0, QDir::toNativeSeparators(doc().ProgramDir));
    // 6. CreateProjectObjects and SetVariantDefaults ran in the Document.
    // 7.
    for (const char* name : {"OPCJE_clbKolor", "EDYTGRAF_CB_KolL", "GRAF_clbKolorLinii"}) {
        if (auto* box = findChild<ColorBox*>(QString::fromLatin1(name))) {
            SetPolishColorNames(*box);
            box->setCurrentIndex(qstrcmp(name, "OPCJE_clbKolor") == 0 ? 13 : 1);
        }
    }
    // 8.
    doc().ProfileMode = false;
    doc().SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    doc().CopyGroupCounter = 1;
    // 9. Title bars that drag their panels.
    for (const PanelSpec& spec : kDraggablePanels) {
        QWidget* bar = Panel(QString::fromLatin1(spec.name))->titleBar();
        bar->installEventFilter(this);
        m_dragBars.insert(bar);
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
        if (FormKeyDown(static_cast<QKeyEvent*>(e)->key()))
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
    const double upp = doc().SheetUnitsPerPixel;
    const int w = MAPA_pbxMapa->width();
    const int h = MAPA_pbxMapa->height();
    doc().Section.Size = ViewSize::FromPixels(w, h, upp);
    doc().Profile.Size = doc().Section.Size;  // both views always have the same size
    // The pictures cover the paint box; at least one pixel each way.
    const QSize size(std::max(1, w), std::max(1, h));
    m_sectionBitmap = QImage(size, QImage::Format_RGB32);
    m_profileBitmap = QImage(size, QImage::Format_RGB32);
    m_textMeasureBitmap = QImage(size, QImage::Format_RGB32);
    m_sectionBitmap.fill(Qt::white);
    m_profileBitmap.fill(Qt::white);
    m_bitmapsCreated = true;
}

ViewPort TFORMA::SectionPort() const
{
    return ViewPort(m_doc->Section.Size, m_doc->SheetUnitsPerPixel, m_doc->Section.Zoom,
                       m_doc->Section.ScrollX, m_doc->Section.ScrollY);
}

ViewPort TFORMA::ProfilePort() const
{
    return ViewPort(m_doc->Profile.Size, m_doc->SheetUnitsPerPixel, m_doc->Profile.Zoom,
                       m_doc->Profile.ScrollX, m_doc->Profile.ScrollY);
}

void TFORMA::RedrawSectionView()
{
    if (m_batchDepth > 0) {
        m_redrawPending = true;
        return;
    }
    PaintSection(false);
}

void TFORMA::RedrawSectionAroundRod() { PaintSection(true); }

void TFORMA::PaintSection(bool aroundRod)
{
    if (m_closing || m_sectionBitmap.isNull())
        return;
    Document& d = doc();
    m_sectionBitmap.fill(Qt::white);
    {
        QPainter p(&m_sectionBitmap);
        const ViewPort map = SectionPort();
        p.setTransform(map.logicalToPixel());
        const ViewPainters& paint = SectionPainters();
        // The layers from back to front. Each painter plugs in through
        // SectionPainters(); one not installed paints nothing.
        // The background only when a drawing exists and is shown; the rod
        // tool's redraw too, so a hidden background stays hidden while rods are drawn.
        const bool background = d.Background.HasVector && d.Background.VectorShown;
        if (background && paint.drawing)
            paint.drawing(p, map, d, d.Background.Vector);
        if (paint.drawing)
            paint.drawing(p, map, d, d.RodJointMarks);
        if (d.SelectionVisible && paint.selectionFrame)
            paint.selectionFrame(p, map, d);
        if (d.EditElement.InProgress && paint.element)
            paint.element(p, map, d, d.EditElement);
        if (paint.rod) {
            auto layer = [&](int code) {
                if (d.LayerHidden[std::size_t(code)])
                    return;
                for (auto& rod : d.Rods(code))
                    if (rod)
                        paint.rod(p, map, d, *rod);
            };
            layer(0);
            layer(1);
            // The rod tool hides the as-built rods while it draws.
            if (!aroundRod)
                layer(2);
            if (d.CurrentRod.Active)
                paint.rod(p, map, d, d.CurrentRod);
        }
        if (d.CurrentNode.Shown && paint.node)
            paint.node(p, map, d, d.CurrentNode);
        if (d.CurrentNode.Hovered && paint.hoveredNode)
            paint.hoveredNode(p, map, d, d.CurrentNode);
        if (paint.moveArrows)
            paint.moveArrows(p, map, d);
    }
    MAPA_pbxMapa->showPicture(m_sectionBitmap);
}

void TFORMA::RedrawProfileView()
{
    if (m_batchDepth > 0) {
        m_redrawPending = true;
        return;
    }
    if (m_closing || m_profileBitmap.isNull())
        return;
    m_profileBitmap.fill(Qt::white);
    if (ProfilePainter) {
        QPainter p(&m_profileBitmap);
        const ViewPort map = ProfilePort();
        p.setTransform(map.logicalToPixel());
        ProfilePainter(p, map);
    }
    PROF_pbxProfil->showPicture(m_profileBitmap);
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

void TFORMA::SetSectionBars(RangeOrder order)
{
    if (order == RangeOrder::First)
        UpdateScrollBars();
    MAPA_scbPoz->setValue(-doc().Section.ScrollX);
    MAPA_scbPio->setValue(doc().Section.ScrollY);
    if (order == RangeOrder::Last)
        UpdateScrollBars();
}

void TFORMA::SetProfileBars(RangeOrder order)
{
    if (order == RangeOrder::First)
        UpdateScrollBars();
    PROF_scbPoz->setValue(-doc().Profile.ScrollX);
    PROF_scbPio->setValue(doc().Profile.ScrollY);
    if (order == RangeOrder::Last)
        UpdateScrollBars();
}

void TFORMA::ZoomAboutCentre(bool section, double newZoom, RangeOrder order)
{
    Document& d = doc();
    double& zoom = section ? d.Section.Zoom : d.Profile.Zoom;
    int& scrollX = section ? d.Section.ScrollX : d.Profile.ScrollX;
    int& scrollY = section ? d.Section.ScrollY : d.Profile.ScrollY;
    const ViewSize& size = section ? d.Section.Size : d.Profile.Size;
    const double r = newZoom / zoom;
    zoom = newZoom;
    scrollX = RecentreOffset(size.sheetWidth / 2, scrollX, r);
    scrollY = RecentreOffset(size.sheetHeight / 2, scrollY, r);
    if (section) {
        SetSectionBars(order);
        ShowZoomText(zoom);
    } else {
        SetProfileBars(order);
    }
}

namespace {
// Ranges first when the view grows, last when it shrinks.
template <typename Order>
Order OrderOfChange(double oldZoom, double newZoom)
{
    return newZoom > oldZoom ? Order::First : newZoom < oldZoom ? Order::Last : Order::None;
}
}  // namespace

void TFORMA::ZoomSectionAboutCentre(double newZoom)
{
    RedrawBatch batch(*this);
    ZoomAboutCentre(true, newZoom, OrderOfChange<RangeOrder>(doc().Section.Zoom, newZoom));
}

void TFORMA::MENU_Powiekszenie_PowiekszClick()
{
    RedrawBatch batch(*this);
    if (SectionVisible())
        ZoomAboutCentre(true, ZoomInStep(doc().Section.Zoom), RangeOrder::First);
    else if (ProfileVisible())
        ZoomAboutCentre(false, ZoomInStep(doc().Profile.Zoom), RangeOrder::First);
}

void TFORMA::MENU_Powiekszenie_PomniejszClick()
{
    RedrawBatch batch(*this);
    if (SectionVisible())
        ZoomAboutCentre(true, ZoomOutStep(doc().Section.Zoom), RangeOrder::Last);
    else if (ProfileVisible())
        ZoomAboutCentre(false, ZoomOutStep(doc().Profile.Zoom), RangeOrder::Last);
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
    const double upp = d.SheetUnitsPerPixel;
    if (SectionVisible()) {
        RedrawBatch batch(*this);
        ComputeSectionExtents(d);
        const auto fit = FitToView(MAPA_pbxMapa->width(), MAPA_pbxMapa->height(),
                                   d.Section.WidthPx, d.Section.HeightPx, upp);
        if (fit) {
            const double old = d.Section.Zoom;
            d.Section.Zoom = fit->zoom;
            d.Section.ScrollX = fit->scrollX;
            d.Section.ScrollY = fit->scrollY;
            SetSectionBars(OrderOfChange<RangeOrder>(old, d.Section.Zoom));
            ShowZoomText(d.Section.Zoom);
        }
    } else if (ProfileVisible()) {
        ComputeProfileExtents(d);
        const auto fit = FitToView(PROF_pbxProfil->width(), PROF_pbxProfil->height(),
                                   d.Profile.WidthPx, d.Profile.HeightPx, upp);
        if (!fit)
            return;
        RedrawBatch batch(*this);
        const double old = d.Profile.Zoom;
        d.Profile.Zoom = fit->zoom;
        d.Profile.ScrollX = fit->scrollX;
        d.Profile.ScrollY = fit->scrollY;
        SetProfileBars(OrderOfChange<RangeOrder>(old, d.Profile.Zoom));
    }
}

void TFORMA::MENU_Powiekszenie_OryginalneClick()
{
    RedrawBatch batch(*this);
    Document& d = doc();
    if (SectionVisible()) {
        d.Section.Zoom = 1.0;
        d.Section.ScrollX = 0;
        d.Section.ScrollY = 0;
        UpdateScrollBars();
        MAPA_scbPoz->setValue(0);
        MAPA_scbPio->setValue(0);
        ShowZoomText(1.0);
    } else if (ProfileVisible()) {
        d.Profile.Zoom = 1.0;
        d.Profile.ScrollX = 0;
        d.Profile.ScrollY = 0;
        UpdateScrollBars();
        PROF_scbPoz->setValue(0);
        PROF_scbPio->setValue(0);
    }
}

void TFORMA::MENU_Powiekszenie_PoczatekClick()
{
    MAPA_scbPio->setValue(0);
    MAPA_scbPoz->setValue(0);
}

void TFORMA::TOLM_cmbZoomClick()
{
    RedrawBatch batch(*this);
    Document& d = doc();
    const double old = d.Section.Zoom;
    if (const auto z = ZoomListZoom(TOLM_cmbZoom->currentIndex()))
        d.Section.Zoom = *z;
    MAPA_scbPoz->setMaximum(nearest(d.Section.Width * d.Section.Zoom));
    MAPA_scbPio->setMinimum(-nearest(d.Section.Height * d.Section.Zoom));
    const double r = d.Section.Zoom / old;
    d.Section.ScrollX = RecentreOffset(d.Section.Size.sheetWidth / 2, d.Section.ScrollX, r);
    d.Section.ScrollY = RecentreOffset(d.Section.Size.sheetHeight / 2, d.Section.ScrollY, r);
    MAPA_scbPoz->setValue(-d.Section.ScrollX);
    MAPA_scbPio->setValue(d.Section.ScrollY);
}

bool TFORMA::FormMouseWheel(int delta)
{
    const bool section = SectionVisible();
    if (!section && !ProfileVisible())
        return false;
    RedrawBatch batch(*this);
    const double old = section ? doc().Section.Zoom : doc().Profile.Zoom;
    const double z = WheelZoom(old, delta, !section);
    ZoomAboutCentre(section, z, OrderOfChange<RangeOrder>(old, z));
    return true;
}

void TFORMA::WheelFrom(QWheelEvent* e)
{
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (FormMouseWheel(delta))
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
    Document& d = doc();
    MAPA_scbPoz->setMaximum(std::max(MAPA_scbPoz->minimum(), nearest(d.Section.Width * d.Section.Zoom)));
    MAPA_scbPio->setMinimum(std::min(MAPA_scbPio->maximum(), -nearest(d.Section.Height * d.Section.Zoom)));
    PROF_scbPoz->setMaximum(std::max(PROF_scbPoz->minimum(), nearest(d.Profile.Width * d.Profile.Zoom)));
    PROF_scbPio->setMinimum(std::min(PROF_scbPio->maximum(), -nearest(d.Profile.Height * d.Profile.Zoom)));
}

void TFORMA::MAPA_scbPozChange()
{
    doc().Section.ScrollX = -MAPA_scbPoz->value();
    RedrawSectionView();
}

void TFORMA::MAPA_scbPioChange()
{
    doc().Section.ScrollY = MAPA_scbPio->value();
    RedrawSectionView();
}

void TFORMA::PROF_scbPozChange()
{
    doc().Profile.ScrollX = -PROF_scbPoz->value();
    RedrawProfileView();
}

void TFORMA::PROF_scbPioChange()
{
    doc().Profile.ScrollY = PROF_scbPio->value();
    RedrawProfileView();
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
    Panel(QStringLiteral("PanelWlascOb"))->hide();
    MenuItem(QStringLiteral("MenuEdycja_WlascOb"))->setChecked(false);
    Panel(QStringLiteral("PanelWlascTekst"))->hide();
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

void TFORMA::Nach_ZamknijClick() { Panel(QStringLiteral("PanelNach"))->hide(); }

void TFORMA::PanelPolacz_Pasek_ZamknijClick() { Panel(QStringLiteral("PanelPolacz"))->hide(); }

void TFORMA::PanelPolacz_ZamknijClick()
{
    Panel(QStringLiteral("PanelPolacz"))->hide();
    CancelTools();
    DeselectAllRods(doc());
    FormPaint();
}

void TFORMA::PanelRzWej_ZamknijClick()
{
    Panel(QStringLiteral("PanelRzWej"))->hide();
    doc().Section.ToolMode = TToolMode::None;
    MAPA_pbxMapa->setCursorIndex(0);
}

void TFORMA::PanelPolacz_Pasek_ZamknijContextPopup() { Panel(QStringLiteral("PanelPolacz"))->hide(); }

void TFORMA::PanelPolacz_ZmienClick() {}

// ---------------------------------------------------------------- section view mouse

QString TFORMA::CursorPositionText(const MousePosition& p) const
{
    const Document& d = *m_doc;
    return PositionText(d, p.sheetX / d.Section.Zoom, p.sheetY / d.Section.Zoom);
}

void TFORMA::MAPA_pbxMapaMouseDown(int x, int y, Qt::MouseButton button, unsigned shift)
{
    Document& d = doc();
    ToolState& t = tools();
    const MousePosition pos = SectionPort().fromPixel(x, y);
    t.SectionDownX = x;
    t.SectionDownY = y;
    t.SectionLastSheetX = pos.xs;
    t.SectionLastSheetY = pos.ys;
    const ViewMouse m{x, y, button, shift, pos};
    if (button == Qt::LeftButton) {
        if (d.Background.HasVector)
            for (GElement& e : d.Background.Vector.Elements)
                e.InProgress = 0;
        if (ViewTool* tool = SectionTool(d.Section.ToolMode))
            tool->press(*this, m);
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // Pan while the button is held, then back to the tool.
        MAPA_pbxMapa->setCursorIndex(PanPress(d, t, MAPA_pbxMapa->cursorIndex()));
    }
}

void TFORMA::MAPA_pbxMapaMouseMove(int x, int y, unsigned shift)
{
    Document& d = doc();
    ToolState& t = tools();
    const MousePosition pos = SectionPort().fromPixel(x, y);
    SetStatusText(3, CursorPositionText(pos));
    if (t.ToolClickCount != 1)
        SetStatusText(4, QString());
    const ViewMouse m{x, y, Qt::NoButton, shift, pos};
    if (m.noButton()) {
        if (d.Section.ToolMode == TToolMode::None)
            SetStatusText(0, QString());
        else {
            if (d.SnapEnabled && ModeRunsSnapSearch(d.Section.ToolMode))
                SectionSnapSearch(*this, m);
            if (ViewTool* tool = SectionTool(d.Section.ToolMode))
                tool->hover(*this, m);
        }
    } else if (m.leftHeld()) {
        if (ViewTool* tool = SectionTool(d.Section.ToolMode))
            tool->drag(*this, m);
    }
    if (ShiftPanButton(shift) && d.Section.ToolMode == TToolMode::Pan) {
        PanStep(d, t, pos.xs, pos.ys);
        RedrawBatch batch(*this);
        MAPA_scbPoz->setValue(-d.Section.ScrollX);
        MAPA_scbPio->setValue(d.Section.ScrollY);
    }
    t.SectionLastSheetX = pos.xs;
    t.SectionLastSheetY = pos.ys;
}

void TFORMA::MAPA_pbxMapaMouseUp(int x, int y, Qt::MouseButton button, unsigned shift)
{
    Document& d = doc();
    const MousePosition pos = SectionPort().fromPixel(x, y);
    const ViewMouse m{x, y, button, shift, pos};
    if (button == Qt::LeftButton) {
        if (ViewTool* tool = SectionTool(d.Section.ToolMode))
            tool->release(*this, m);
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        const int cursor = PanRelease(d, tools());
        if (cursor >= 0)
            MAPA_pbxMapa->setCursorIndex(cursor);
    }
}

void TFORMA::MAPA_pbxMapaDblClick()
{
    if (ViewTool* tool = SectionTool(doc().Section.ToolMode))
        tool->doubleClick(*this);
}

void TFORMA::ProfileMouse(QMouseEvent* e, int kind)
{
    ViewTool* tool = ProfileTool(doc().Profile.ToolMode);
    if (!tool)
        return;
    const QPoint pt = e->position().toPoint();
    const ViewMouse m{pt.x(), pt.y(), e->button(), MakeShiftState(e->buttons(), e->modifiers()),
                      ProfilePort().fromPixel(pt.x(), pt.y())};
    switch (kind) {
    case 0:
        if (e->button() == Qt::LeftButton)
            tool->press(*this, m);
        break;
    case 1:
        if (m.noButton())
            tool->hover(*this, m);
        else if (m.leftHeld())
            tool->drag(*this, m);
        break;
    case 2:
        if (e->button() == Qt::LeftButton)
            tool->release(*this, m);
        break;
    default:
        if (e->button() == Qt::LeftButton)
            tool->press(*this, ViewMouse{m.x, m.y, m.button, m.shift | ssDouble, m.pos});
        tool->doubleClick(*this);
        break;
    }
}
