#include "ui/learned_data.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "frontends/ibus/control_bus.h"
#include "host/learn.h"
#include "platform/log.h"

namespace zelvan::ui {
namespace {

constexpr int kTimeoutMs = 3000;

class EngineLearnedData final : public VupaLearnedData {
 public:
  std::optional<int> count() override {
    if (!engineRunning()) return localCount();
    return call("LearnedCount");
  }
  bool clear() override {
    if (!engineRunning()) {
      VupaLearn::clear();
      loaded_ = true;
      return true;
    }
    return call("ClearLearned").has_value();
  }

 private:
  static bool engineRunning() {
    auto *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QString::fromStdString(controlBusName())).value();
  }

  static std::optional<int> call(const char *method) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromStdString(controlBusName()), QString::fromStdString(controlObjectPath()),
        QString::fromStdString(controlInterfaceName()), method);
    QDBusReply<int> reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
    if (!reply.isValid()) {
      logLine("asking zelvan for " + std::string(method) + ": " +
              reply.error().message().toStdString());
      return std::nullopt;
    }
    return reply.value();
  }

  // The file as zelvan would load it, read once.
  std::optional<int> localCount() {
    if (!loaded_) {
      VupaLearn::load();
      loaded_ = true;
    }
    return VupaLearn::count();
  }

  bool loaded_ = false;
};

}  // namespace

std::shared_ptr<VupaLearnedData> engineLearnedData() {
  return std::make_shared<EngineLearnedData>();
}

}  // namespace zelvan::ui
