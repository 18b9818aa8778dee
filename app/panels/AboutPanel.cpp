/*
 * Builds two floating panels and draws the picture of the about panel. AboutPanel puts its
 * controls at fixed pixel positions in the body and sizes itself to 560 x 249: a label holding the
 * pixmap from AboutPicture, a word-wrapped description, an enlarged bold name and the button
 * "Przejdź do programu". GhostscriptPanel stacks three message labels and a right-aligned
 * "Zamknij" button in a vertical layout. Both take their title bar and close button from
 * FloatingPanel. The buttons do nothing here; the code that holds the accessors decides what they
 * do.
 */
#include "app/panels/AboutPanel.h"

#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a label whose text is read as UTF-8, so the Polish letters survive, and whose object name
// is read as Latin-1; the parent owns the label.
QLabel* Label(const char* name, const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

AboutPanel::AboutPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("OPRO"), QStringLiteral("L_Oprogramie"), QStringLiteral("O programie"), parent,
                    QStringLiteral("L_ZamknijOprog"))
{
    closeButton()->setToolTip(QStringLiteral("Zamknij"));

    auto* picture = new QLabel(body());
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setPixmap(AboutPicture());
    // The geometry matches the 170 x 120 pixmap that AboutPicture draws, so the picture is shown
    // unscaled.
    picture->setGeometry(16, 18, 170, 120);

    auto* description = Label("Label19", "Program wspomagający realizację Horyzontalnych Przewiertów Sterowanych", body());
    description->setWordWrap(true);
    // The body of this panel has no layout, so the positions are body coordinates and stay put on
    // a resize. x 206 is 20 pixels right of the picture's right edge (16 + 170 = 186).
    description->setGeometry(206, 26, 336, 44);
    QFont f = description->font();
    // The size is scaled from the inherited point size (here 10% larger), so it follows the system
    // font.
    f.setPointSizeF(f.pointSizeF() * 1.1);
    description->setFont(f);

    auto* name = Label("Label20", "Korvalinex 1.2", body());
    QFont nf = name->font();
    nf.setBold(true);
    // The name is 1.6 times the inherited size, e.g. a 9-point system font gives 14.4 points.
    nf.setPointSizeF(nf.pointSizeF() * 1.6);
    name->setFont(nf);
    name->setGeometry(206, 82, 336, 34);

    m_goToProgram = new QPushButton(QString::fromUtf8("Przejdź do programu"), body());
    m_goToProgram->setObjectName(QStringLiteral("Button1"));
    m_goToProgram->setGeometry(382, 172, 160, 30);

    // 560 leaves a margin right of the widest controls (382 + 160 = 542 and 206 + 336 = 542). The
    // height also has to hold the 25-pixel title bar, which lies above the body.
    resize(560, 249);
}

GhostscriptPanel::GhostscriptPanel(QWidget* parent)
    : FloatingPanel(QStringLiteral("Panel_GhostS"), QStringLiteral("GhostS_pnlTytul"),
                    QStringLiteral("Zainstaluj Ghostscript"), parent, QStringLiteral("GhostS_btnZamknij"))
{
    // Replaces the "×" that FloatingPanel gives the close button.
    closeButton()->setText(QStringLiteral("X"));
    closeButton()->setToolTip(QStringLiteral("Zamknij panel"));
    // Unlike AboutPanel, this body uses a layout, so the labels and the button follow the panel's
    // size.
    auto* lay = new QVBoxLayout(body());
    lay->addWidget(Label("GhostS_lblBrak", "Na komputerze nie wykryto interpretatora PostScript i PDF!", body()));
    lay->addWidget(Label("GhostS_lblPobierz", "Aby program mógł importować pliki PDF należy pobrać ", body()));
    lay->addWidget(Label("GhostS_lblZainstaluj", "i zainstalować darmowy GHOSTSCRIPT - link poniżej:", body()));
    // The stretch takes the spare height, which pushes "Zamknij" to the bottom.
    lay->addStretch();
    m_close = new QPushButton(QStringLiteral("Zamknij"), body());
    m_close->setObjectName(QStringLiteral("But_Zamknij_GhostS"));
    lay->addWidget(m_close, 0, Qt::AlignRight);
    resize(420, 170);
}

QPixmap AboutPicture()
{
    // Ground is the y of the ground line: sky lies above it and the soil bands lie below it.
    constexpr int W = 170, H = 120, Ground = 52;
    // The image is filled white before painting, so no pixel is left undefined where nothing is
    // drawn.
    QImage picture(W, H, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Sky and the layers of the ground.
    QLinearGradient sky(0, 0, 0, Ground);
    sky.setColorAt(0, QColor(150, 196, 232));
    sky.setColorAt(1, QColor(226, 240, 250));
    p.fillRect(0, 0, W, Ground, sky);
    // Three soil bands below Ground: 14 and 22 pixels, then the rest, 120 - 52 - 36 = 32 pixels.
    p.fillRect(0, Ground, W, 14, QColor(176, 138, 92));
    p.fillRect(0, Ground + 14, W, 22, QColor(154, 116, 74));
    p.fillRect(0, Ground + 36, W, H - Ground - 36, QColor(128, 96, 62));
    p.setPen(QPen(QColor(86, 150, 64), 3));
    p.drawLine(0, Ground, W, Ground);

    // The river the bore passes under.
    QPainterPath river;
    river.moveTo(70, Ground - 1);
    // Both control points lie 16 below the ground, so the curve's middle dips only 0.75 * 17 ≈
    // 12.75 pixels below its ends (to about Ground + 11.75). closeSubpath joins the ends along the
    // ground line, which gives a filled lens.
    river.cubicTo(78, Ground + 16, 108, Ground + 16, 116, Ground - 1);
    river.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(54, 120, 196));
    p.drawPath(river);

    // The bore: from the rig's entry down under the river and up to the exit pit.
    QPainterPath bore;
    bore.moveTo(36, Ground);
    // The middle of the bore lies 0.75 * 52 = 39 pixels below the ground (y 91), well under the
    // river's bottom at about y 64.
    bore.cubicTo(60, Ground + 52, 128, Ground + 52, 152, Ground);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(236, 124, 32), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bore);
    // The joints of the rods along it.
    p.setPen(QPen(QColor(60, 40, 24), 1.5));
    // Nine joints at 10% steps of the path's length; i runs from 1 to 9, so the end points get no
    // joint.
    for (int i = 1; i < 10; ++i) {
        const QPointF at = bore.pointAtPercent(i / 10.0);
        p.drawEllipse(at, 1.8, 1.8);
    }

    // The rig: a tracked carrier with its inclined mast.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 56));
    p.drawRoundedRect(QRectF(6, Ground - 8, 34, 7), 3, 3);
    p.setBrush(QColor(246, 196, 40));
    p.drawRect(QRectF(10, Ground - 18, 14, 10));
    QPolygonF mast;
    // Four points form a slanted bar from the top left down to x 37 to 40 at the ground, close to
    // the bore's entry at x 36.
    mast << QPointF(8, Ground - 26) << QPointF(40, Ground - 4) << QPointF(37, Ground) << QPointF(5, Ground - 22);
    p.drawPolygon(mast);
    p.setPen(QPen(QColor(90, 90, 96), 2));
    p.drawLine(QPointF(10, Ground - 22), QPointF(36, Ground - 3));

    // The exit pit.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 70, 44));
    // The pit is centred on the bore's exit at x 152.
    p.drawEllipse(QPointF(152, Ground + 1), 7, 3);

    p.setPen(QColor(40, 60, 80));
    p.setBrush(Qt::NoBrush);
    // W - 1 and H - 1 keep the right and bottom edges of the 1-pixel border inside the image.
    p.drawRect(0, 0, W - 1, H - 1);
    // The painter is ended before the image is converted, so painting is finished.
    p.end();
    return QPixmap::fromImage(picture);
}
