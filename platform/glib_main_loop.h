// MainLoop on GLib's default main context, which IBus and Qt both run.
#pragma once

#include "platform/main_loop.h"

namespace zelvan {

class GlibMainLoop final : public MainLoop {
 public:
  void post(Task task) override;
  std::shared_ptr<WorkItem> postAfter(Duration delay, Task task) override;
  TimePoint now() const override { return Clock::now(); }
};

}  // namespace zelvan
