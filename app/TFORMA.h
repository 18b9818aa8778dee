#pragma once
// The main window: menus, tool bars, the status bar, the two drawing views
// (MAPA the section, PROF the profile, hidden at start), the floating panels
// and their placement, and the table of commands.
//
// Where the rest of the program plugs in:
// - Commands are free functions `void Handler(TFORMA&)` in app/commands, one
//   file per family, bound by name in the table of TFORMA.cpp; every menu item
//   and tool button calling that handler name becomes enabled. Items whose
//   handler is not bound stay disabled. SetHandler binds at run time (tests).
// - Tools are registered on a view: MAPA->RegisterTool(mode, tool), by the
//   installer of their command family (InstallRodTools, ...), which wires
//   their panels. Painters of the section's layers: SectionPainters().
// - The document: doc(); redraw with RedrawSectionView() / RedrawProfileView().
// - Fixed texts are in Messages.h; message boxes, dialogs and the document
//   opener go through desktop() (Desktop.h), which the window owns.
// - Widgets are reached through typed members: the components below, the menu
//   items and buttons in Menu, Bars and DrawingBar (MenuTable.h), the panels'
//   accessors; never by objectName.

#include "app/CommandBinding.h"
#include "app/Desktop.h"
#include "app/MenuTable.h"
#include "app/panels/PanelDrag.h"
#include "app/views/DrawingView.h"
#include "app/views/SectionLayers.h"
#include "app/views/StatusTexts.h"
#include "model/Document.h"

#include <QMainWindow>
#include <QPoint>
#include <QTemporaryDir>

#include <functional>
#include <vector>
#include <memory>

class AboutPanel;
class ExecutionPanel;
class FloatingPanel;
class GhostscriptPanel;
class InclinationPanel;
class ManholeSpecPanel;
class ManholeTypesPanel;
class ObjectPropertiesPanel;
class OptionsPanel;
class PaintBox;
class PointParametersPanel;
class ProfilePanel;
class QAction;
class QComboBox;
class QFrame;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class ReferencePanel;
class RodEditPanel;
class RodEntryPanel;
class RodListingWaitPanel;
class RodMoverPanel;
class TerrainPanel;
class TextEditorPanel;
class WaitPanel;

class TFORMA : public QMainWindow {
    Q_OBJECT
public:
    // The window on the real desktop (QtDesktop), or on the one given.
    explicit TFORMA(std::unique_ptr<Desktop> desktop = nullptr, QWidget* parent = nullptr);
    ~TFORMA() override;

    Document& doc() { return *m_doc; }
    // Message boxes, dialogs, the document opener: the one door to the desktop.
    Desktop& desktop() { return *m_desktop; }
    // The painters of the section view's layers, installed by the window.
    ViewPainters& SectionPainters() { return m_sectionPainters; }

    // ---- components
    QStatusBar* STAN = nullptr;
    DrawingView* MAPA = nullptr;
    PaintBox* MAPA_pbxMapa = nullptr;
    QScrollBar* MAPA_scbPoz = nullptr;
    QScrollBar* MAPA_scbPio = nullptr;
    DrawingView* PROF = nullptr;
    PaintBox* PROF_pbxProfil = nullptr;
    QScrollBar* PROF_scbPoz = nullptr;
    QScrollBar* PROF_scbPio = nullptr;
    QToolBar* TOLM = nullptr;
    QToolBar* TOLP = nullptr;
    QComboBox* TOLM_cmbZoom = nullptr;
    QComboBox* TOLM_cmbSkaPoz = nullptr;
    QComboBox* TOLM_cmbSkaPio = nullptr;
    QFrame* EDYTGRAF_ToolBar = nullptr;
    AboutPanel* OPRO = nullptr;
    GhostscriptPanel* Panel_GhostS = nullptr;
    // The floating panels with controls and the wait panels.
    InclinationPanel* PanelNach = nullptr;
    ReferencePanel* PanelRzWej = nullptr;
    TerrainPanel* PanelRzT = nullptr;
    PointParametersPanel* PanelPolacz = nullptr;
    OptionsPanel* PanelOpcje = nullptr;
    RodEditPanel* EdycOdcinkow = nullptr;
    RodEntryPanel* Panel_WprZ = nullptr;
    RodMoverPanel* PanelPrzesuw = nullptr;
    ObjectPropertiesPanel* PanelWlascOb = nullptr;
    TextEditorPanel* PanelWlascTekst = nullptr;
    ExecutionPanel* PanelReal = nullptr;
    ProfilePanel* PanelProfil = nullptr;
    WaitPanel* Panel_OtwPliku = nullptr;
    WaitPanel* Panel_ImportDXF = nullptr;
    RodListingWaitPanel* Panel_Zestawienie = nullptr;
    // The manhole types editor and the type list of the selected manholes.
    ManholeTypesPanel* TypyStudniPanel = nullptr;
    ManholeSpecPanel* PanelSpecyfikacja = nullptr;
    QComboBox* EdycStud_CBTypStud = nullptr;

    // The menu items and buttons that commands act on.
    MainMenuItems Menu;
    ToolBarItems Bars;
    DrawingToolBarItems DrawingBar;

    // Shows a floating panel at the right edge of the client area
    // (left = client width - panel width - 20) at the given top, over the views.
    void OpenPanelAtRight(FloatingPanel* panel, int top = 26);
    // Shows a floating panel at a given place of the client area.
    void OpenPanelAt(FloatingPanel* panel, int left, int top);
    // The client area the views, tool bars and panels live in.
    QWidget* Client() const { return m_client; }

    // Status bar panels 0..4.
    void SetStatusText(int panel, const QString& text);
    QString StatusText(int panel) const;

    // ---- commands
    void SetHandler(const QString& handler, std::function<void()> fn);
    bool HasHandler(const QString& handler) const;
    // Runs a bound handler; false when none is bound.
    bool RunHandler(const QString& handler);

    // ---- form life
    void FormCreate();
    void FormActivate();
    void FormPaint();
    void FormResize();
    // Esc and Delete; true when the key was used up.
    bool FormKeyDown(int key);
    // Asks the closing question; true when the program may close.
    bool FormCloseQuery();
    void MENU_Plik_ZakonczClick();
    // One wheel notch (delta sign) over the form zooms the visible view;
    // true when it was used.
    bool FormMouseWheel(int delta);

    // ---- views
    void CreateViewBitmaps();
    void RedrawSectionView();
    void RedrawSectionAroundRod();
    void RedrawProfileView();
    bool SectionVisible() const;
    bool ProfileVisible() const;
    // The view shown: MAPA, or PROF in profile mode; none while both are hidden.
    DrawingView* VisibleView() const;
    // Zoom changes open a batch on it and end in one redraw of the visible view.
    RedrawGate& Gate() { return m_gate; }
    // The scroll ranges of both views from their extents and zooms.
    void UpdateScrollBars();
    // Shows a zoom in TOLM_cmbZoom as "150%".
    void ShowZoomText(double zoom);

    // Dragging the floating panels made here by their title bars.
    PanelDrag TitleBars;

    // Folder of the work files of this run.
    QString WorkDir() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildMenu();
    void BuildToolBars();
    void BuildViews();
    void BuildPanels();
    void BindCommands();
    void WheelFrom(QWheelEvent* e);

    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Document> m_doc;
    ViewPainters m_sectionPainters;
    QTemporaryDir m_workDir;

    QWidget* m_client = nullptr;
    StatusTexts m_status;
    RedrawGate m_gate;
    // The floating panels made here, which drag by their title bars.
    std::vector<FloatingPanel*> m_draggedPanels;
    CommandBinding m_commands;
    bool m_bitmapsCreated = false;
    bool m_closing = false;
};
