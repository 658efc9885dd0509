/*
 * Reads and writes the ten flags through the process-wide Defaults using one table of keys and
 * member pointers, so registering defaults, reading and saving all walk the same list in the same
 * order. updateSettings reads afresh, applies the change, saves and then posts the
 * settings-changed notification. The result of the latest save is kept in a file-level flag that
 * saved() reports. Translation keys are read one by one, and the automatic delay is held to a
 * fixed set.
 */
#include "host/settings.h"

#include <array>

#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"

namespace zelvan::VupaSettingsStore {
namespace {

// Pairs a Defaults key with a pointer to a bool member, so one loop can read or write any flag
// through settings.*field.
struct Flag {
  const char *key;
  bool VupaSettings::*field;
};

// The ten flags in their order, with their keys; the defaults are those of VupaSettings{}.
constexpr std::array<Flag, 10> kFlags{{
    {"method.vni", &VupaSettings::vni},
    {"opt.autoLang", &VupaSettings::autoLang},
    {"opt.spell", &VupaSettings::spell},
    {"opt.oldTone", &VupaSettings::oldTone},
    {"viEnabled", &VupaSettings::viEnabled},
    {"opt.learn", &VupaSettings::learn},
    {"opt.updateCheck", &VupaSettings::updateCheck},
    {"opt.shorthand", &VupaSettings::shorthand},
    {"opt.punct", &VupaSettings::punct},
    {"opt.suggest", &VupaSettings::suggest},
}};

// The only delays trAutoDelay returns; kDefaultAutoDelay is one of them.
constexpr double kAutoDelays[] = {0.2, 0.35, 0.6};

// Shared by save and saved; it starts true, so nothing reads as failed before the first save.
bool lastSaveWorked = true;
constexpr double kDefaultAutoDelay = 0.35;

}  // namespace

void registerDefaults() {
  const VupaSettings defaults;
  Defaults::Json object = Defaults::Json::object();
  for (const Flag &flag : kFlags) object[flag.key] = defaults.*flag.field;
  Defaults::standard().registerDefaults(object);
}

VupaSettings current() {
  const Defaults &store = Defaults::standard();
  VupaSettings settings;
  for (const Flag &flag : kFlags) {
    // A key absent from the store keeps the VupaSettings{} default of that member.
    settings.*flag.field = store.getBool(flag.key).value_or(settings.*flag.field);
  }
  return settings;
}

bool save(const VupaSettings &settings) {
  Defaults::Changes changes;
  for (const Flag &flag : kFlags) changes.setBool(flag.key, settings.*flag.field);
  // Each save overwrites the result, so one success clears an earlier failure.
  lastSaveWorked = Defaults::standard().apply(changes);
  return lastSaveWorked;
}

bool saved() {
  return lastSaveWorked;
}

bool updateSettings(const std::function<void(VupaSettings &)> &change) {
  VupaSettings settings = current();
  change(settings);
  bool saved = save(settings);
  // Posted even when the save failed, so sessions still reload.
  NotificationCenter::defaultCenter().post(Notification::settingsChanged);
  return saved;
}

std::string mtMy() {
  return Defaults::standard().getString("mt.my").value_or("vi");
}
std::string mtOther() {
  return Defaults::standard().getString("mt.other").value_or("en");
}
void setMtOther(const std::string &code) {
  Defaults::standard().setString("mt.other", code);
}
bool trAuto() {
  return Defaults::standard().getBool("tr.auto").value_or(false);
}
void setTrAuto(bool on) {
  Defaults::standard().setBool("tr.auto", on);
}

double trAutoDelay() {
  double stored = Defaults::standard().getDouble("tr.autoDelay").value_or(kDefaultAutoDelay);
  for (double allowed : kAutoDelays) {
    // The comparison is exact: a stored 0.3 matches none of the allowed values and reads as 0.35.
    if (stored == allowed) return stored;
  }
  return kDefaultAutoDelay;
}

void setTrAutoDelay(double seconds) {
  Defaults::standard().setDouble("tr.autoDelay", seconds);
}

int engineMethod(const VupaSettings &settings) {
  return settings.vni ? 1 : 0;
}

// With the VupaSettings{} defaults (autoLang, spell, viEnabled, learn, punct, suggest) the bits
// are 1+2+16+64+128 = 211; with secure input, 16 is left out, giving 195.
unsigned engineOptions(const VupaSettings &s, bool secure) {
  unsigned bits = 0;
  if (s.autoLang) bits |= 1;
  if (s.spell) bits |= 2;
  if (s.oldTone) bits |= 4;
  if (!s.viEnabled) bits |= 8;
  if (s.learn && !secure) bits |= 16;
  if (s.shorthand) bits |= 32;
  if (s.punct) bits |= 64;
  if (s.suggest) bits |= 128;
  return bits;
}

}  // namespace zelvan::VupaSettingsStore
