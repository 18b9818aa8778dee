#pragma once
// A view's paint box: shows the off-screen picture of its view, then whatever
// the tools draw "straight onto the box" (overlay), and hands mouse events on.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // The picture copied to the box; replacing it drops the overlay (a tool
    // draws its marks again over the new picture).
    void showPicture(const QImage& picture);
    // The same where only the given pixels changed from the picture shown
    // before (or the one let go of), and where the overlay was.
    void showPicture(const QImage& picture, const QRegion& changed);
    // Lets go of the picture without showing anything new, so that its owner
    // can paint into it without a copy; the next showPicture shows it.
    void letGoOfPicture() { m_picture = QImage(); }
    // The box shows no picture (white): none yet, or let go of.
    bool showsNothing() const { return m_picture.isNull(); }
    // The box shows that very picture (the same pixels, not a copy).
    bool shows(const QImage& picture) const
    {
        return m_picture.constBits() == picture.constBits() && m_picture.size() == picture.size();
    }

    // Drawing on the box itself, in paint-box pixels, until the next picture.
    using OverlayItem = std::function<void(QPainter&)>;
    void addOverlay(OverlayItem item);
    // Drops the overlay; the picture shows again where it lay.
    void clearOverlay();
    int overlayCount() const { return int(m_overlay.size()); }

    // Index into the cursor table (0 the default arrow).
    void setCursorIndex(int index);
    int cursorIndex() const { return m_cursorIndex; }

    std::function<void(QMouseEvent*)> onPress;
    std::function<void(QMouseEvent*)> onMove;
    std::function<void(QMouseEvent*)> onRelease;
    std::function<void(QMouseEvent*)> onDoubleClick;
    std::function<void(QWheelEvent*)> onWheel;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void paintInto(QPainter& p, const QRegion& region) const;

    QImage m_picture;
    std::vector<OverlayItem> m_overlay;
    // The pixels the overlay may cover, shown again when it goes.
    QRegion m_overlayReach;
    int m_cursorIndex = 0;
};
