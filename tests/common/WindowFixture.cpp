/*
 * Builds the window under test, owning a TestDesktop whose message boxes are recorded into
 * messages and answered with answer, and drives it. Mouse helpers send synthetic events to the map
 * box by default, and run triggers a menu item by its text. TearDown has to swap the message box
 * answer before the window goes.
 */
#include "common/WindowFixture.h"

#include "drawing/Numbers.h"

#include <QAction>
#include <QApplication>

void WindowFixture::SetUp()
{
    SetDecimalSeparator(QLatin1Char('.'));
    auto desktop = std::make_unique<TestDesktop>();
    desktop->messageBox = [this](QWidget*, const QString& text, auto&&...) {
        messages << text;
        return answer;
    };
    // The raw pointer is taken before the move. It stays valid only while form, which owns the
    // desktop, lives.
    m_desktop = desktop.get();
    form = MakeWindow(std::move(desktop));
    box = form->MAPA_pbxMapa;
}

std::unique_ptr<TestWindow> WindowFixture::MakeWindow(std::unique_ptr<TestDesktop> desktop)
{
    auto window = std::make_unique<TestWindow>(std::move(desktop));
    window->resize(1000, 700);
    window->show();
    // Lets the shown window handle its pending events before the boxes get their fixed sizes.
    QApplication::processEvents();
    window->MAPA_pbxMapa->resize(800, 400);
    window->PROF_pbxProfil->resize(800, 400);
    // Called only after both boxes are sized.
    window->CreateViewBitmaps();
    return window;
}

void WindowFixture::sizeProfileBox()
{
    // The profile panel is shown only for the resize and then hidden again.
    form->PROF->show();
    QApplication::processEvents();
    form->PROF_pbxProfil->resize(800, 400);
    form->PROF->hide();
}

void WindowFixture::TearDown()
{
    // Let the window go without the question.
    if (m_desktop)
        m_desktop->messageBox = [](auto&&...) { return QMessageBox::Yes; };
    form.reset();
    // The desktop went with the form.
    m_desktop = nullptr;
}

void WindowFixture::mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
                          Qt::KeyboardModifiers mods, PaintBox* target)
{
    PaintBox* to = target ? target : box;
    QMouseEvent e(type, QPointF(x, y), to->mapToGlobal(QPointF(x, y)), button, held, mods);
    QApplication::sendEvent(to, &e);
}

void WindowFixture::click(int x, int y, PaintBox* target)
{
    mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, target);
    // On the release, no button is held any more.
    mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, target);
}

void WindowFixture::hover(int x, int y, Qt::KeyboardModifiers mods, PaintBox* target)
{
    mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton, mods, target);
}

void WindowFixture::run(const char* item)
{
    QAction* a = form->MenuItem(QString::fromLatin1(item));
    // A failed ASSERT returns from run, so a missing or disabled item is never triggered.
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
}
