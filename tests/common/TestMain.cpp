#include <QApplication>
#include <gtest/gtest.h>

#include "drawing/Numbers.h"

int main(int argc, char** argv)
{
    // Window and font tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests expect '.' unless they set the separator themselves.
    SetDecimalSeparator(QLatin1Char('.'));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
