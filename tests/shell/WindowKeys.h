// Key events sent the way the window system sends them: to the top-level
// window, which hands them on to its focus widget, or through the X server
// itself, so that Qt's platform plug-in reads them back as from a keyboard.
#pragma once

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tarven::test {

// One key event for `focus`, given the keyboard focus first, delivered to its
// window as the platform does: a press goes to the window's shortcuts first.
// Time stamp 0 stands for a platform that gives none.
inline void WindowKey(QWidget* focus, QEvent::Type type, Qt::Key key,
                      Qt::KeyboardModifiers mods = Qt::NoModifier, quint64 time = 0,
                      bool autoRepeat = false) {
  focus->setFocus(Qt::OtherFocusReason);
  QWindow* window = focus->window()->windowHandle();
  ASSERT_NE(window, nullptr) << "the widget's window was never shown";
  if (type == QEvent::KeyPress &&
      qt_sendShortcutOverrideEvent(window, time, key, mods, QString(), autoRepeat))
    return;
  QKeyEvent e(type, key, mods, QString(), autoRepeat);
  e.setTimestamp(time);
  QApplication::sendEvent(window, &e);
}

inline void WindowKeyPress(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  WindowKey(focus, QEvent::KeyPress, key, mods);
}
inline void WindowKeyRelease(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  WindowKey(focus, QEvent::KeyRelease, key, mods);
}
inline void WindowKeyClick(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  WindowKeyPress(focus, key, mods);
  WindowKeyRelease(focus, key, mods);
}

// The X server's connection, or null when the application does not run on X11.
inline xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Key codes of the X server's standard key map.
inline constexpr uint8_t kX11Left = 113;
inline constexpr uint8_t kX11Up = 111;

// Queues a key event of `keycode` with time stamp `time` at the X server for
// the window of `w`; Flush sends what is queued.
inline void QueueX11Key(xcb_connection_t* c, QWidget* w, bool press, uint8_t keycode, uint32_t time) {
  xcb_key_press_event_t e{};
  e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  e.detail = keycode;
  e.time = time;
  e.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  e.event = static_cast<xcb_window_t>(w->window()->winId());
  e.same_screen = 1;
  xcb_send_event(c, 0, e.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
}

}  // namespace tarven::test
