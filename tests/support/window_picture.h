// What the window system shows of a window, against what its widgets draw now. On X11
// that is the server's picture of the window, which keeps a menu closed over it until
// the window is put on the screen again; on the headless platform it is the program's own.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace vx46r::testing {

// The picture is read with a request to the server, which it answers only after every
// drawing request sent before it: what the program put on the screen is in it.
inline bool held_as_drawn(QWidget *window)
{
    const QImage held = window->screen()->grabWindow(window->winId()).toImage();
    return !held.isNull() &&
           held.convertToFormat(QImage::Format_RGB32) == window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window just shown on X11 is drawn on the screen only once the server has mapped it
// and said so, which a loaded machine may take a while to do: until then nothing the
// program does puts it on the screen, and its picture is not what it draws. Runs the
// event loop until the window shows as drawn (bounded).
inline bool on_screen(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window, 20000) && QTest::qWaitFor([&] { return held_as_drawn(window); }, 20000);
}

}  // namespace vx46r::testing
