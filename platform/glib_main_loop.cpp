#include "platform/glib_main_loop.h"

#include <glib.h>

#include <algorithm>

#include "platform/process_wide.h"

namespace zelvan {
namespace {

// A delayed task attached to the default context; cancelling destroys its source at once.
class GlibWorkItem final : public WorkItem {
 public:
  explicit GlibWorkItem(GSource *source) : source_(g_source_ref(source)) {}
  ~GlibWorkItem() override { g_source_unref(source_); }
  GlibWorkItem(const GlibWorkItem &) = delete;
  GlibWorkItem &operator=(const GlibWorkItem &) = delete;

  void cancel() override {
    WorkItem::cancel();
    g_source_destroy(source_);
  }

 private:
  GSource *source_;
};

struct Pending {
  MainLoop::Task task;
  std::shared_ptr<WorkItem> item;  // null for plain posts
};

gboolean dispatch(gpointer data) {
  auto *pending = static_cast<Pending *>(data);
  if (!pending->item || !pending->item->cancelled()) pending->task();
  return G_SOURCE_REMOVE;
}

void release(gpointer data) {
  delete static_cast<Pending *>(data);
}

// Attaches a one-shot source at default priority; the context owns it from then on.
std::shared_ptr<WorkItem> attach(GSource *source, MainLoop::Task task, bool cancellable) {
  auto *pending = new Pending{std::move(task), nullptr};
  std::shared_ptr<WorkItem> item;
  if (cancellable) item = pending->item = std::make_shared<GlibWorkItem>(source);
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, dispatch, pending, release);
  GMainContext *context = g_main_context_default();
  g_source_attach(source, context);
  g_source_unref(source);
  // GLib wakes the context only for a source attached on another thread: its own loop looks at
  // the sources again before it sleeps. A loop of another kind that runs the context between its
  // own events (fcitx5's) sleeps without looking, unless woken.
  if (g_main_context_is_owner(context)) g_main_context_wakeup(context);
  return item;
}

}  // namespace

void GlibMainLoop::post(Task task) {
  attach(g_idle_source_new(), std::move(task), false);
}

std::shared_ptr<WorkItem> GlibMainLoop::postAfter(Duration delay, Task task) {
  // Round up so that the task never runs before the delay has fully passed.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
  if (ms < 0) ms = 0;
  auto interval = static_cast<guint>(std::min<long long>(ms, G_MAXUINT));
  return attach(g_timeout_source_new(interval), std::move(task), true);
}

namespace {
ProcessWide<MainLoop> &sharedLoop() {
  static ProcessWide<MainLoop> slot([] { return std::make_shared<GlibMainLoop>(); });
  return slot;
}
}  // namespace

MainLoop &MainLoop::shared() {
  return sharedLoop().get();
}

void MainLoop::setShared(std::shared_ptr<MainLoop> loop) {
  sharedLoop().install(std::move(loop));
}

}  // namespace zelvan
