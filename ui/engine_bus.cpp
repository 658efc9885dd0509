/*
 * Builds method calls on zelvan's control interface from the bus name, object path and interface
 * that the control-bus header supplies, and sends them on the session bus. callEngine blocks for
 * up to three seconds for an integer reply and logs any failure. tellEngineTranslationChanging
 * first checks that the name is registered, then sends without waiting for a reply.
 */
#include "ui/engine_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "frontends/ibus/control_bus.h"
#include "platform/log.h"

namespace zelvan::ui {
namespace {

constexpr int kTimeoutMs = 3000;

QDBusMessage engineCall(const char *method) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QString::fromStdString(controlBusName()), QString::fromStdString(controlObjectPath()),
      QString::fromStdString(controlInterfaceName()), method);
  // No zelvan is started for this: without one there is nothing to tell.
  message.setAutoStartService(false);
  return message;
}

}  // namespace

bool engineRunning() {
  auto *bus = QDBusConnection::sessionBus().interface();
  // A missing bus interface counts as not running; the registration reply is read synchronously.
  return bus && bus->isServiceRegistered(QString::fromStdString(controlBusName())).value();
}

std::optional<int> callEngine(const char *method) {
  QDBusReply<int> reply =
      QDBusConnection::sessionBus().call(engineCall(method), QDBus::Block, kTimeoutMs);
  // Covers no answer, a timeout and a reply that is not an int; the log line names the method and
  // the bus error.
  if (!reply.isValid()) {
    logLine("asking zelvan for " + std::string(method) + ": " +
            reply.error().message().toStdString());
    return std::nullopt;
  }
  return reply.value();
}

void tellEngineTranslationChanging() {
  if (!engineRunning()) return;
  QDBusConnection::sessionBus().send(engineCall("StopTranslation"));
}

}  // namespace zelvan::ui
