#include "app/views/PaintBox.h"

#include "app/Cursors.h"
#include "app/EventGuard.h"
#include "app/views/PaintedReach.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void PaintBox::showPicture(const QImage& picture)
{
    m_picture = picture;
    m_overlay.clear();
    m_overlayReach = QRegion();
    update();
}

void PaintBox::showPicture(const QImage& picture, const QRegion& changed)
{
    m_picture = picture;
    m_overlay.clear();
    update(changed.united(m_overlayReach));
    m_overlayReach = QRegion();
}

void PaintBox::addOverlay(OverlayItem item)
{
    PaintedTiles reach;
    {
        ReachRecorder recorder(*this, reach);
        QPainter p(&recorder);
        p.setFont(font());  // as a painter on the box starts
        item(p);
    }
    const QRegion region = reach.region();
    m_overlayReach += region;
    m_overlay.push_back(std::move(item));
    update(region);
}

void PaintBox::clearOverlay()
{
    m_overlay.clear();
    update(m_overlayReach);
    m_overlayReach = QRegion();
}

void PaintBox::setCursorIndex(int index)
{
    m_cursorIndex = (index >= 0 && index <= CursorCount) ? index : 0;
    setCursor(ToolCursor(m_cursorIndex));
}

void PaintBox::paintInto(QPainter& p, const QRegion& region) const
{
    // White where the picture does not reach; the picture copied by
    // rectangles, only where asked.
    const QRect picture = m_picture.rect();
    for (const QRect& r : region) {
        for (const QRect& white : QRegion(r).subtracted(QRegion(picture)))
            p.fillRect(white, Qt::white);
        const QRect shown = r.intersected(picture);
        if (!shown.isEmpty())
            p.drawImage(shown.topLeft(), m_picture, shown);
    }
    for (const OverlayItem& item : m_overlay) {
        p.save();
        item(p);
        p.restore();
    }
}

void PaintBox::paintEvent(QPaintEvent* e)
{
    // Only the pixels asked for: a tool's move shows again only what it
    // changed. The painter is clipped to them. Out of memory, the box stays
    // as it was until its next paint.
    RunGuarded("paint", [&] {
        QPainter p(this);
        paintInto(p, e->region());
    });
}

void PaintBox::mousePressEvent(QMouseEvent* e)
{
    if (onPress)
        onPress(e);
}

void PaintBox::mouseMoveEvent(QMouseEvent* e)
{
    if (onMove)
        onMove(e);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (onRelease)
        onRelease(e);
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (onDoubleClick)
        onDoubleClick(e);
    else if (onPress)
        onPress(e);
}

void PaintBox::wheelEvent(QWheelEvent* e)
{
    if (onWheel)
        onWheel(e);
    else
        QWidget::wheelEvent(e);
}

void PaintBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (onResize)
        onResize();
}
