// Forwarding work from any thread to the main thread, held weakly: work for an object that has
// gone by the time it would run is dropped.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace zelvan::ui {

template <typename Work>
void onMainThread(QObject *receiver, Work &&work) {
  if (receiver) QMetaObject::invokeMethod(receiver, std::forward<Work>(work), Qt::QueuedConnection);
}

}  // namespace zelvan::ui
