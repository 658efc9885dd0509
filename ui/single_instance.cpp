/*
 * Claims the settings program's name on the session bus so that only one instance runs per
 * session. claim first exports this object's scriptable slots at "/", then asks for the name
 * without queueing or replacement. A later process that fails to get the name withdraws its export
 * and calls Raise on the owner, which runs the callback it stored.
 */
#include "ui/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/app_id.h"
#include "platform/log.h"

namespace zelvan::ui {
namespace {

const char kPath[] = "/";

QString serviceName() {
  return QString::fromStdString(appId(".Settings"));
}

}  // namespace

bool ZVSingleInstance::claim(std::function<void()> raise) {
  raise_ = std::move(raise);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    logLine("no session bus: a second settings window cannot be prevented");
    return true;
  }
  bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots);
  auto owned =
      bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                       QDBusConnectionInterface::DontAllowReplacement);
  if (owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered) return true;
  bus.unregisterObject(kPath);
  QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), kPath, serviceName(), "Raise");
  // The reply is not checked and the call waits at most 3000 ms; the caller gets false either way.
  bus.call(call, QDBus::Block, 3000);
  return false;
}

void ZVSingleInstance::Raise() {
  if (raise_) raise_();
}

}  // namespace zelvan::ui
