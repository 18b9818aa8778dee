#pragma once
// One drawing view: a frame with its paint box, its two scroll bars, its
// off-screen picture, its ViewPort, the overlay painted over the picture and
// the dispatch of the mouse to the tool registered for the view's tool mode.
// The main window makes two, MAPA (the section: background and rods) and
// PROF (the profile drawing); they differ only by the setup given here.
//
// The paint box's mouse events reach MouseDown, MouseMove, MouseUp and
// DblClick, the bars' changes HorizontalBarChange and VerticalBarChange;
// Redraw() paints the whole picture again, Redraw(Picture::AroundRod) the
// section around the rod being drawn; what the mouse left between events
// (where a press was, and so on) is in Input().

#include "app/views/PaintedReach.h"
#include "drawing/ElementPainter.h"
#include "drawing/ParallelRun.h"
#include "model/Document.h"
#include "model/ShiftState.h"
#include "model/ToolMode.h"
#include "model/ViewInput.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Desktop;
class PaintBox;
class QPainter;
class QScrollBar;
class StatusTexts;
class ToolContext;
class ViewTool;

// Redraws wait while a batch is open (a zoom moves both scroll bars, whose
// change handlers redraw); the batch redraws the visible view once at its end.
struct RedrawGate {
    int depth = 0;
    std::function<void()> redrawVisible;
};

// The outermost batch redraws at End(). A batch left without End() (its work
// threw) only closes: no redraw runs inside a destructor.
class RedrawBatch {
public:
    explicit RedrawBatch(RedrawGate& gate) : m_gate(gate) { ++m_gate.depth; }
    ~RedrawBatch();
    RedrawBatch(const RedrawBatch&) = delete;
    RedrawBatch& operator=(const RedrawBatch&) = delete;

    // Closes the batch; the outermost one redraws the visible view.
    void End();

private:
    RedrawGate& m_gate;
    bool m_open = true;
};

// What tells the two views apart.
struct DrawingViewSetup {
    const char* name;          // objectNames of the frame, the paint box and the bars
    const char* boxName;
    const char* horizontalBarName;
    const char* verticalBarName;
    int horizontalMin, horizontalMax, verticalMin, verticalMax;  // start ranges
    int singleStep;
    int pageStep;              // 0: the scroll bar's own
    ViewState Document::*state;
    GGrafika* (*drawing)(Document&);  // what its tools edit
    GGrafika DocumentSession::*undo;         // the one-level undo copy of that drawing
    void (*computeExtents)(Document&);  // the view's extents after its drawing changed
    bool section;
    bool anyLeftPress;         // else only {left} and {left, Ctrl} press
    bool clearsStrokeStatus;   // a move empties panel 4 unless a stroke is open
    bool panWithOtherButtons;  // pans while right or middle is among the held ones
    bool ellipseReleaseSnaps;  // the ellipse's release takes the snap point
    bool fineZoomSteps;        // the profile's finer dynamic zoom and wheel steps
    std::vector<TToolMode> snapModes;  // modes whose hover runs the snap search first
};

DrawingViewSetup SectionViewSetup();
DrawingViewSetup ProfileViewSetup();

class DrawingView : public QFrame {
    Q_OBJECT
public:
    DrawingView(DrawingViewSetup setup, Document& doc, Desktop& desktop, StatusTexts& status, RedrawGate& gate,
                QWidget* parent);
    ~DrawingView() override;

    PaintBox* Box() const { return m_box; }
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }
    bool IsSection() const { return m_setup.section; }
    const DrawingViewSetup& Setup() const { return m_setup; }

    Document& Doc() const { return m_doc; }
    // The window's desktop: the tools' message boxes.
    Desktop& Desk() const { return m_desktop; }
    ViewState& State() const { return m_doc.*m_setup.state; }
    ViewPort Port() const { return State().Port(m_doc.SheetUnitsPerPixel); }
    ViewInput& Input() { return m_input; }
    GGrafika* Drawing() const { return m_setup.drawing(m_doc); }
    GGrafika& Undo() const { return m_doc.Session.*m_setup.undo; }
    void ComputeExtents() const { m_setup.computeExtents(m_doc); }
    StatusTexts& Status() const { return m_status; }

    // ---- picture
    // Full: the drawing or the view may have changed. Over: only what lies over
    // the drawing changed (a tool's move); AroundRod: the same for the rod
    // tool, which hides the as-built rods while it draws.
    enum class Picture { Full, Over, AroundRod };
    // Makes the off-screen picture for a paint box of that size (at least one
    // pixel each way) and fixes the size in the view state.
    void CreateBitmap(const ViewSize& size);
    const QImage& Bitmap() const { return m_bitmap; }
    // Makes the view's pictures (the one shown, the kept picture of the
    // drawing, that of a lifted selection); empty: QImage's own. A null
    // picture, as when the memory runs out, costs the paint that needed it
    // and nothing else (tests put one here that fails).
    std::function<QImage(const QSize&, QImage::Format)> MakePicture;
    // The picture shown again without the overlay drawn on the box.
    void ShowBitmapAgain();
    // Paints the layers into the picture and shows it; a full redraw waits
    // for an open batch. Without the memory for it, the paint is left out as
    // when its picture cannot be made: the box keeps what it shows (or what
    // was painted of a tool's move), nothing counts as painted for the hit
    // tests, and the next redraw paints the view whole.
    void Redraw(Picture kind = Picture::Full);
    // The picture in two parts, with the painter under the view mapping: the
    // drawing, painted again only by a full redraw or when the view or the
    // drawing moved (the view keeps its picture and what it painted, for the
    // hit tests), and the layers over it.
    // The drawing's pass takes the rules of a kept picture (KeptPictureRules):
    // what the tools mark while the mouse moves is painted over the picture.
    std::function<PaintedElements(QPainter&, const ViewPort&, KeptPictureRules&)> PaintDrawing;
    std::function<void(QPainter&, const ViewPort&, Picture)> PaintOverDrawing;
    // Whether the drawing is shown at all (part of what its kept picture is for).
    std::function<bool()> DrawingShown;
    // The threads the view's redraws spread over (the tools' long steps too).
    WorkCrew& Crew() { return m_crew; }
    // No painting any more (the window is closing).
    void SetClosing() { m_closing = true; }

    // ---- scroll bars and zoom
    // The tool bar that lies over the top edge of the view (may be null).
    void SetTopCover(QWidget* cover) { m_topCover = cover; }
    // The paint-box pixels that can be seen: not under the tool bar.
    QRect VisibleRect() const;
    enum class RangeOrder { First, Last, None };
    // Ranges first when the view grows, last when it shrinks.
    static RangeOrder OrderOfChange(double oldZoom, double newZoom);
    // The bars' ranges from the extents and the view's zoom, or the zoom given:
    // they reach the far edges of the extents, and past what lies left of or
    // below the origin by the room the start ranges leave at the origin.
    void UpdateBarRanges();
    void UpdateBarRanges(double zoom);
    // The bars' positions from the offsets, the ranges updated in the given order.
    void SetBars(RangeOrder order);
    void HorizontalBarChange();
    void VerticalBarChange();
    // Zoom about the view centre with the bars in the given order.
    void ZoomAboutCentre(double newZoom, RangeOrder order);
    // The same with the order of the change, in a batch that redraws once.
    void ZoomAboutCentre(double newZoom);
    // The same, shown at once as the kept picture of the drawing scaled to
    // the new zoom with the layers over it; the next redraw paints it anew
    // (the dynamic zoom's moves, until its release).
    void PreviewZoomAboutCentre(double newZoom);
    // Shows a new zoom (the section's zoom box); may be empty.
    std::function<void(double)> OnZoomShown;
    // Ends the work of the tools (the main window's CancelTools).
    std::function<void()> OnEndTool;

    // ---- tools
    void RegisterTool(TToolMode mode, std::shared_ptr<ViewTool> tool);
    ViewTool* Tool(TToolMode mode) const;
    template <class T>
    T* ToolOf(TToolMode mode) const { return dynamic_cast<T*>(Tool(mode)); }
    // Every index kept between events forgotten: the view's and its tools'.
    void ResetIndexes();
    // The tool in use ends (another tool, New, Open, an import): whatever it
    // showed over the drawing goes (DropToolWork), each tool drops its own
    // work (ViewTool::dropWork) and no press is counted.
    // True when something went that the picture still shows (the caller redraws).
    bool DropToolWork();
    // Told after DropToolWork, so that the windows fed by a tool follow what
    // went; may be empty.
    std::function<void()> OnToolWorkDropped;
    // Esc: the tool in use gives up the work it has begun (ViewTool::giveUp).
    void GiveUpToolWork();

    // ---- mouse
    void MouseDown(int x, int y, Qt::MouseButton button, unsigned shift);
    void MouseMove(int x, int y, unsigned shift);
    void MouseUp(int x, int y, Qt::MouseButton button, unsigned shift);
    void DblClick();
    // After a command redrew the view under a tool it leaves running, and
    // after the view moved under it (zoom, fit, scroll bars, pan).
    void ShowToolAgain();

private:
    // Every event of the paint box and the bars enters here.
    template <class Work>
    void Dispatch(const char* what, Work&& work);
    bool SnapsIn(TToolMode mode) const;
    // The tool in use moves the selection: the kept picture leaves it out.
    bool LiftsSelection() const;
    // The elements painted over the kept picture: those it left out and the
    // painted ones that are hovered or snap candidates now (the view input's
    // Marked, which loses those that lost their mark).
    void MarksOverPicture(std::vector<std::uint32_t>& marks);
    // The picture shown from here, to take a copy of the kept one (reused
    // memory); null, with the picture shown kept, when none can be made.
    QImage* NextBitmap();
    static constexpr QImage::Format PictureFormat = QImage::Format_RGB32;
    QImage NewPicture(const QSize& size, QImage::Format format = PictureFormat) const;
    // Redraw's work; it may run out of memory half way.
    void Repaint(Picture kind);
    // After a paint that ran out of memory: nothing painted may be taken for whole.
    void LeaveOutPaint() noexcept;
    // The marks and the layers over the kept picture.
    void PaintOver(QPainter& p, const ViewPort& port, Picture kind);
    // Whether the lifted selection shows as its picture shifted, taking the
    // picture when it has none yet.
    void PrepareLiftedPicture(const ViewPort& port);
    // The kept picture of the drawing under a view of another zoom or scroll.
    void ShowPreview(const ViewPort& port);

    DrawingViewSetup m_setup;
    Document& m_doc;
    Desktop& m_desktop;
    StatusTexts& m_status;
    RedrawGate& m_gate;
    PaintBox* m_box = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    QSize m_pictureSize;  // empty until CreateBitmap
    QImage m_bitmap;
    // The kept picture of the drawing and what it was painted for.
    struct DrawingKey {
        ViewSize size;
        double zoom = 0.0, unitsPerPixel = 0.0;
        int scrollX = 0, scrollY = 0;
        const void* elements = nullptr;
        std::size_t count = 0;
        bool shown = true;
        bool lifted = false;
        int liftedGroup = 0;
        // Set only once the picture is whole: a pass that failed half way
        // leaves nothing a move could take for the drawing.
        bool painted = false;
        bool operator==(const DrawingKey&) const = default;
    };
    DrawingKey KeyOfDrawing(const ViewPort& port) const;
    QImage m_drawingPicture;
    DrawingKey m_drawingKey;
    // The threads the view's redraws spread over, idle between them.
    WorkCrew m_crew{PaintThreads() - 1};
    KeptPictureRules m_kept;
    std::vector<std::uint32_t> m_marks;
    // A large selection a tool moves as one piece: painted once when it is
    // lifted (the pixels it covers, at `at`), then shown shifted by the
    // tool's move since (`shift` when taken) until the release paints it.
    struct LiftedPicture {
        bool taken = false;
        bool shown = false;
        QImage image;
        QPoint at, offset;
        DPunkt shift;
    };
    LiftedPicture m_liftedPicture;
    bool m_zoomPreview = false;
    QImage m_spareBitmap;
    // Where the picture shown differs from the kept one, when known (the
    // tiles the last move's marks and layers reached): the next move
    // restores only those and the ones it paints.
    PaintedTiles m_overReach;
    bool m_overReachKnown = false;
    ViewInput m_input;
    // The view a tool last showed itself over after a full picture: a tool
    // that follows the cursor shows again when the view moved under it.
    ViewPort m_toolShownPort;
    PanState m_pan;
    std::map<TToolMode, std::shared_ptr<ViewTool>> m_tools;
    bool m_closing = false;
    QPointer<QWidget> m_topCover;
};
