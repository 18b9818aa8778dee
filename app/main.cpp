#include "app/TFORMA.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    QApplication app(argc, argv);
    // Screen numbers use the system's decimal separator.
    const QString sep = QLocale::system().decimalPoint();
    SetDecimalSeparator(sep.isEmpty() ? QLatin1Char('.') : sep.at(0));
    TFORMA FORMA;
    // Maximised; the full available area too, for desktops without a window manager.
    if (const QScreen* screen = FORMA.screen())
        FORMA.setGeometry(screen->availableGeometry());
    FORMA.showMaximized();
    return app.exec();
}
