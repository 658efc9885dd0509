// GLib's default main context run inside fcitx5's event loop. The host core posts its work to
// that context and the settings file is watched through it, but fcitx5 runs an event loop of its
// own: this polls the context's file descriptors and waits for its next timeout there, and
// dispatches whatever is ready. Work posted to the context from any thread wakes it (the main
// loop's posts do so on this thread too), and the pump then looks at the context again: the
// keys themselves cost it nothing.
#pragma once

#include <fcitx-utils/event.h>
#include <glib.h>

#include <memory>
#include <vector>

namespace zelvan {

class GlibPump {
 public:
  explicit GlibPump(fcitx::EventLoop &loop);
  ~GlibPump();
  GlibPump(const GlibPump &) = delete;
  GlibPump &operator=(const GlibPump &) = delete;

  // Whether this thread could take the context (another thread may run it already).
  bool running() const { return owned_; }

 private:
  // Watches what the context waits for now.
  void rearm();
  void dispatch();
  // Watches the file descriptors just polled, unless the watches already are for them.
  void watch();
  // Wakes the pump when the context's next timeout (in milliseconds; none when negative) ends.
  void armTimer(gint timeout);

  fcitx::EventLoop &loop_;
  GMainContext *context_;
  bool owned_ = false;
  bool dispatching_ = false;
  std::vector<GPollFD> fds_;     // what the watches are for, and their events after a poll
  std::vector<GPollFD> polled_;  // what the context asked to poll last
  std::vector<std::unique_ptr<fcitx::EventSourceIO>> watches_;
  std::unique_ptr<fcitx::EventSourceTime> timer_;    // the context's next timeout
  std::unique_ptr<fcitx::EventSourceTime> rearmer_;  // re-arms after a dispatch
  gint priority_ = 0;
};

}  // namespace zelvan
