/*
 * Runs GLib's default main context inside fcitx5's event loop by splitting GLib's prepare, query,
 * check and dispatch cycle across fcitx5 event sources. rearm prepares and queries the context;
 * watch turns the descriptors it asks for into IO watches, and armTimer turns its timeout into a
 * one-shot timer. Either source firing calls dispatch, which checks and dispatches the context and
 * then schedules rearmer to query it again. The dispatching_ flag keeps dispatches from nesting
 * and keeps rearm out while one runs. Nothing is set up unless the constructor could acquire the
 * context.
 */
#include "frontends/fcitx5/glib_pump.h"

#include <algorithm>
#include <ctime>

namespace zelvan {
namespace {

// G_IO_PRI is folded into In; only input and output are asked of fcitx5, while error and hangup
// come back through eventsOf.
fcitx::IOEventFlags flagsOf(gushort events) {
  fcitx::IOEventFlags flags;
  if (events & (G_IO_IN | G_IO_PRI)) flags |= fcitx::IOEventFlag::In;
  if (events & G_IO_OUT) flags |= fcitx::IOEventFlag::Out;
  return flags;
}

// Translates what fcitx5 reported, including Err and Hup, into the revents that
// g_main_context_check reads.
gushort eventsOf(fcitx::IOEventFlags flags) {
  gushort events = 0;
  if (flags & fcitx::IOEventFlag::In) events |= G_IO_IN;
  if (flags & fcitx::IOEventFlag::Out) events |= G_IO_OUT;
  if (flags & fcitx::IOEventFlag::Err) events |= G_IO_ERR;
  if (flags & fcitx::IOEventFlag::Hup) events |= G_IO_HUP;
  return events;
}

// Compares descriptors and requested events pair by pair; the four-iterator std::equal is false
// when the lengths differ, so a changed count also counts as changed.
bool sameWatches(const std::vector<GPollFD> &a, const std::vector<GPollFD> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GPollFD &x, const GPollFD &y) {
    return x.fd == y.fd && x.events == y.events;
  });
}

}  // namespace

GlibPump::GlibPump(fcitx::EventLoop &loop)
    : loop_(loop), context_(g_main_context_ref(g_main_context_default())) {
  // Acquiring fails when another thread owns the context; then no timers or watches are made and
  // running() reports false.
  owned_ = g_main_context_acquire(context_);
  if (!owned_) return;
  timer_ = loop_.addTimeEvent(CLOCK_MONOTONIC, 0, 0, [this](fcitx::EventSourceTime *, uint64_t) {
    dispatch();
    return true;
  });
  timer_->setEnabled(false);
  // Runs outside every watch's callback, so that re-arming may replace the watches.
  rearmer_ = loop_.addTimeEvent(CLOCK_MONOTONIC, 0, 0, [this](fcitx::EventSourceTime *, uint64_t) {
    rearm();
    return true;
  });
  rearmer_->setEnabled(false);
  // The first rearm watches the descriptors and timeout the context already has.
  rearm();
}

GlibPump::~GlibPump() {
  watches_.clear();
  timer_.reset();
  rearmer_.reset();
  if (owned_) g_main_context_release(context_);
  g_main_context_unref(context_);
}

void GlibPump::rearm() {
  if (!owned_ || dispatching_) return;
  // Sets priority_ to the context's priority for this round; the query and the later check both
  // use it.
  g_main_context_prepare(context_, &priority_);
  // Query returns the number of descriptors needed, which may exceed the buffer: with 4 slots and
  // 6 descriptors it returns 6, the buffer grows to 6 and the query runs again.
  polled_.resize(std::max<std::size_t>(polled_.size(), 4));
  gint timeout = -1;
  gint count;
  while ((count = g_main_context_query(context_, priority_, &timeout, polled_.data(),
                                       static_cast<gint>(polled_.size()))) >
         static_cast<gint>(polled_.size())) {
    polled_.resize(static_cast<std::size_t>(count));
  }
  // Trims the buffer to the real count, so polled_ holds exactly the descriptors asked for.
  polled_.resize(static_cast<std::size_t>(count));
  watch();
  armTimer(timeout);
}

void GlibPump::watch() {
  if (!sameWatches(polled_, fds_) || watches_.size() != polled_.size()) {
    // After the swap, polled_ holds the old set, which the next query overwrites.
    fds_.swap(polled_);
    watches_.clear();
    for (std::size_t i = 0; i < fds_.size(); ++i) {
      watches_.push_back(
          loop_.addIOEvent(fds_[i].fd, flagsOf(fds_[i].events),
                           [this, i](fcitx::EventSourceIO *, int, fcitx::IOEventFlags flags) {
                             // Stores fcitx5's flags as this descriptor's revents before
                             // dispatching, so the check sees what woke the pump.
                             if (i < fds_.size()) fds_[i].revents = eventsOf(flags);
                             dispatch();
                             return true;
                           }));
    }
  }
  // Cleared each round so a later check sees only events that arrived after this query.
  for (GPollFD &fd : fds_) fd.revents = 0;
}

void GlibPump::armTimer(gint timeout) {
  if (timeout < 0) {
    if (timer_->isEnabled()) timer_->setEnabled(false);
    return;
  }
  // The timeout is in milliseconds and fcitx::now in microseconds: a 250 ms timeout is due at now
  // + 250000.
  std::uint64_t due = fcitx::now(CLOCK_MONOTONIC) + std::uint64_t(timeout) * 1000;
  // A timer armed for sooner only wakes the pump early, which then arms it again: most keys
  // leave it as it is.
  if (timer_->isEnabled() && timer_->time() <= due) return;
  timer_->setTime(due);
  timer_->setOneShot();
}

void GlibPump::dispatch() {
  // A watch or timer firing during a dispatch is ignored; the rearm scheduled afterwards looks at
  // the context again.
  if (dispatching_) return;
  dispatching_ = true;
  if (g_main_context_check(context_, priority_, fds_.data(), static_cast<gint>(fds_.size()))) {
    g_main_context_dispatch(context_);
  }
  dispatching_ = false;
  // Re-arming goes through rearmer on the loop's next pass because dispatch runs inside a watch's
  // callback, and rearm may destroy that watch.
  rearmer_->setTime(fcitx::now(CLOCK_MONOTONIC));
  rearmer_->setOneShot();
}

}  // namespace zelvan
