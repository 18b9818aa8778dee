#pragma once
// What the targets that measure and paint texts share: a GUI application for
// the fonts, made once before the first input. Fontconfig keeps its caches
// where the leak checker cannot see them; they are not ours to free.

#include <QGuiApplication>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

inline void StartFuzzGuiApplication(int* argc, char*** argv)
{
    static QGuiApplication app(*argc, *argv);
}
