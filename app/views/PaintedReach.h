#pragma once
// Where a painting reaches in a picture, in square tiles: a view restores
// from its kept picture only the tiles that what it painted over the picture
// reached, and shows only those again, so a tool's move costs what moves.

#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <vector>

class PaintedTiles {
public:
    static constexpr int Tile = 16;

    // All clear, for a picture of that size.
    void reset(QSize size);
    QSize size() const { return m_size; }
    bool isEmpty() const;

    // Marks every tile that meets the rectangle (pixels, any size or place).
    void addRect(double left, double top, double right, double bottom);
    // Marks the tiles within `reach` pixels of the segment.
    void addSegment(double x1, double y1, double x2, double y2, double reach);
    void markAll();
    // Adds the other's tiles (of the same size).
    void unite(const PaintedTiles& other);

    // The marked tiles as rectangles within the picture, row by row.
    std::vector<QRect> rects() const;
    QRegion region() const;

private:
    void mark(int column, int row);

    QSize m_size;
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint8_t> m_cells;
};

// Copies the tiles from one picture into another of the same size and format.
void CopyTiles(const PaintedTiles& tiles, const QImage& from, QImage& into);

// A paint device that paints nothing and marks in its tiles (cleared, sized
// as the device) every pixel that a painter's calls on the given device could change (pens' widths, joins,
// caps and antialiasing counted; clipping not). It takes the device's size
// and metrics only, so texts are laid out as there.
class ReachRecorder : public QPaintDevice {
public:
    ReachRecorder(const QPaintDevice& like, PaintedTiles& tiles);
    ~ReachRecorder() override;
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    int m_metrics[PdmDevicePixelRatioScaled + 1] = {};
    std::unique_ptr<Engine> m_engine;
};
