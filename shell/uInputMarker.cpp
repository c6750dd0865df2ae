/*
 * Installs itself as a native event filter for as long as it lives. Send interns the mark's
 * message type once, numbers each mark and sends it as a client message to the window's own X
 * window. nativeEventFilter passes the number of each returning mark to arrived_ and consumes that
 * mark. It also records whether the watched key press has passed through.
 */
#include "uInputMarker.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace tarven {

namespace {

xcb_connection_t* X11Connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

TInputMarker::TInputMarker(std::function<void(uint32_t)> arrived) : arrived_(std::move(arrived)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

TInputMarker::~TInputMarker() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

uint32_t TInputMarker::Send(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window == nullptr) return 0;
  // The type is interned on first use. A failed request leaves atom_ at 0, so the next Send tries
  // again.
  if (atom_ == 0) {
    static const char kName[] = "_TARVEN_INPUT_MARK";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (reply == nullptr) return 0;
    atom_ = reply->atom;
    std::free(reply);
    if (atom_ == 0) return 0;
  }
  // Numbers wrap past 0: after 4294967295 comes 1, so 0 stays free to mean that nothing was sent.
  if (++last_ == 0) last_ = 1;
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window->winId());
  event.type = atom_;
  event.data.data32[0] = last_;
  // With propagation off and an empty event mask, the X server delivers the message to the client
  // that created the window, which is this program.
  xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  return last_;
}

bool TInputMarker::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The mask clears the bit that the server sets on events sent by a client.
  if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->detail == watchCode_ && press->time == watchTime_) pressCameIn_ = true;
    // Presses are only observed here; Qt still receives them.
    return false;
  }
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* m = static_cast<const xcb_client_message_event_t*>(message);
  if (atom_ == 0 || m->type != atom_) return false;
  arrived_(m->data.data32[0]);
  return true;
}

}  // namespace tarven
