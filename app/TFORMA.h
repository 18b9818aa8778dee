#pragma once
// The main window: menus, tool bars, the status bar, the section view and the
// (hidden) profile view, the floating panels, zoom, scroll and fit.
//
// For the command and tool code that plugs in later:
// - Commands: SetHandler("MenuXxxClick", fn) binds a handler name of the menu
//   table; every menu item and tool button calling it becomes enabled. Items
//   whose handler is not set stay disabled.
// - Tools: MAPA->RegisterTool(mode, tool) / PROF->RegisterTool(mode, tool).
// - The document: doc(); redraw with RedrawSectionView() / RedrawProfileView();
//   painters of the section's layers are installed through SectionPainters()
//   (views/SectionLayers.h).
// - Questions and messages go through ShowMessageBox (MessageBox.h).

#include "app/views/DrawingView.h"
#include "app/views/StatusTexts.h"
#include "model/Document.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QMainWindow>
#include <QPoint>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

class ColorBox;
class FloatingPanel;
class InclinationPanel;
class ObjectPropertiesPanel;
class OptionsPanel;
class PointParametersPanel;
class ReferencePanel;
class TerrainPanel;
class TextEditorPanel;
class WaitPanel;
class PaintBox;
class QAbstractButton;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;

class TFORMA : public QMainWindow {
    Q_OBJECT
public:
    explicit TFORMA(QWidget* parent = nullptr);
    ~TFORMA() override;

    Document& doc() { return *m_doc; }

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
    QFrame* OPRO = nullptr;
    // The floating panels with controls and the wait panels.
    InclinationPanel* PanelNach = nullptr;
    ReferencePanel* PanelRzWej = nullptr;
    TerrainPanel* PanelRzT = nullptr;
    PointParametersPanel* PanelPolacz = nullptr;
    OptionsPanel* PanelOpcje = nullptr;
    ObjectPropertiesPanel* PanelWlascOb = nullptr;
    TextEditorPanel* PanelWlascTekst = nullptr;
    WaitPanel* Panel_OtwPliku = nullptr;
    WaitPanel* Panel_ImportDXF = nullptr;

    QAction* MenuItem(const QString& name) const;
    QToolButton* ToolButton(const QString& name) const;
    FloatingPanel* Panel(const QString& name) const;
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

    // Sets the check marks of the view options from the Document.
    void ShowViewOptions();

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

    // ---- views
    void CreateViewBitmaps();
    void RedrawSectionView();
    void RedrawSectionAroundRod();
    void RedrawProfileView();
    const QImage& TextMeasureBitmap() const { return m_textMeasureBitmap; }
    bool SectionVisible() const;
    bool ProfileVisible() const;
    // The view shown: MAPA, or PROF in profile mode; none while both are hidden.
    DrawingView* VisibleView() const;

    // ---- zoom, scroll and fit
    void MENU_Powiekszenie_PowiekszClick();
    void MENU_Powiekszenie_PomniejszClick();
    void MENU_Powiekszenie_DynamiczneClick();
    void MENU_Powiekszenie_DopasujClick();
    void MENU_Powiekszenie_OryginalneClick();
    void MENU_Powiekszenie_PoczatekClick();
    void TOLM_cmbZoomClick();
    // One wheel notch (delta sign) over the form; true when it was used.
    bool FormMouseWheel(int delta);
    void UpdateScrollBars();
    void TOLM_cmbSkaPozChange();
    void TOLM_cmbSkaPioChange();
    // Shows a zoom in TOLM_cmbZoom as "150%".
    void ShowZoomText(double zoom);

    // ---- shared helpers and panels
    void CancelTools();
    void CloseDrawingToolbar();
    void ControlMouseDown(QWidget* sender, QPoint globalPos);
    void ControlMouseMove(QWidget* sender, QPoint globalPos);
    void ControlMouseUp(QWidget* sender);
    bool PanelDragActive = false;
    QPoint PanelDragLastPos;
    void Nach_ZamknijClick();
    void PanelPolacz_Pasek_ZamknijClick();
    void PanelPolacz_ZamknijClick();
    void PanelRzWej_ZamknijClick();
    void PanelPolacz_Pasek_ZamknijContextPopup();
    void PanelPolacz_ZmienClick();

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
    void BindViewOptions();
    QToolBar* BuildToolBar(const QString& name, bool section);
    void BindAction(QObject* item, const QString& handler);
    void Invoke(const QString& handler);
    void WheelFrom(QWheelEvent* e);

    std::unique_ptr<Document> m_doc;
    QTemporaryDir m_workDir;

    QWidget* m_client = nullptr;
    StatusTexts m_status;
    RedrawGate m_gate;  // zoom changes end in one redraw of the visible view
    std::map<QString, FloatingPanel*> m_panels;
    QHash<QString, std::function<void()>> m_handlers;
    QMultiHash<QString, QObject*> m_bound;  // handler -> items and buttons
    QSet<QObject*> m_dragBars;              // title bars that drag their panels
    QImage m_textMeasureBitmap;
    bool m_bitmapsCreated = false;
    bool m_closing = false;
};

// Called at the end of FormCreate: command and tool code installs itself here.
void InstallExtensions(TFORMA& form);
