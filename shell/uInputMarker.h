// A mark sent through the window system's event stream: it comes back after
// every event the window system had generated before it was sent. Key
// presses are seen here as they come in, before Qt delivers them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <cstdint>
#include <functional>

class QWidget;

namespace tarven {

class TInputMarker : public QAbstractNativeEventFilter {
 public:
  // `arrived` gets the number that Send returned.
  explicit TInputMarker(std::function<void(uint32_t)> arrived);
  ~TInputMarker() override;
  TInputMarker(const TInputMarker&) = delete;
  TInputMarker& operator=(const TInputMarker&) = delete;

  // Sends a mark to `window`'s native window and returns its number (> 0);
  // 0 when the platform has no such stream (not X11).
  uint32_t Send(QWidget* window);

  // Watches for a press of native key `code` with time stamp `time` from now
  // on; presses that came in before do not count.
  void WatchForPress(uint32_t code, quint64 time) {
    watchCode_ = code;
    watchTime_ = time;
    pressCameIn_ = false;
  }
  // Whether the press watched for has come in.
  bool PressCameIn() const { return pressCameIn_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void(uint32_t)> arrived_;
  uint32_t atom_ = 0;  // the marks' message type; 0 until interned
  uint32_t last_ = 0;
  uint32_t watchCode_ = 0;  // of the press watched for
  quint64 watchTime_ = 0;
  bool pressCameIn_ = false;
};

}  // namespace tarven
