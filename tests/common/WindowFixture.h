#pragma once
// The main window under the offscreen platform, as every window test uses it:
// 1000 x 700 pixels and shown, both paint boxes 800 x 400 pixels (941 sheet
// units high) with their pictures made. The window's desktop is a TestDesktop
// (desktop()): message boxes are recorded in `messages` and answered with
// `answer` (Ok unless a test changes it), dialogs are cancelled unless a test
// answers them there. At the end the window goes, with its desktop and its
// painters, without its closing question.
//
//   class MyWindowTest : public WindowFixture {};
//   TEST_F(MyWindowTest, Something) { run("MenuOdcinkiWprowadz"); click(100, 250); ... }

#include "app/TFORMA.h"
#include "app/panels/FloatingPanel.h"
#include "app/views/PaintBox.h"
#include "common/TestDesktop.h"

#include <QAction>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The main window with the look-ups by name that only the tests use; the
// program reaches its widgets through typed members.
class TestWindow : public TFORMA {
public:
    using TFORMA::TFORMA;
    QAction* MenuItem(const QString& name) const { return findChild<QAction*>(name); }
    QToolButton* ToolButton(const QString& name) const { return findChild<QToolButton*>(name); }
    FloatingPanel* Panel(const QString& name) const { return findChild<FloatingPanel*>(name); }
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window as SetUp makes it, with the given desktop: for a second,
    // fresh window beside the fixture's.
    static std::unique_ptr<TestWindow> MakeWindow(std::unique_ptr<TestDesktop> desktop);
    // The profile's box given the section's size: its layout runs once at
    // its first showing, so the size is given after that.
    void sizeProfileBox();

    Document& doc() { return form->doc(); }
    TestDesktop& desktop() { return *m_desktop; }

    // Mouse events as the window system delivers them, to a paint box (the
    // section's unless given), at paint-box pixels.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier, PaintBox* target = nullptr);
    void click(int x, int y, PaintBox* target = nullptr);
    void hover(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, PaintBox* target = nullptr);
    // Runs a menu item as the user would; it must exist and be enabled.
    void run(const char* item);
    template <class T>
    T* child(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TestWindow> form;
    PaintBox* box = nullptr;  // MAPA_pbxMapa
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    TestDesktop* m_desktop = nullptr;  // the window's
};
