/*
 * Implements the typed reads and batched writes of Defaults. Each getter looks the key up first
 * among the stored values, then among the registered defaults, and takes a value only when its
 * JSON kind fits the getter, so a stored value of the wrong kind falls through to the default.
 * Writes collect in a Changes list that apply refreshes against, replays in order onto the stored
 * object and then persists as a whole. The process-wide instance lives in a ProcessWide slot whose
 * factory builds a JsonFileDefaults at the standard path.
 */
#include "platform/defaults.h"

#include <cmath>
#include <limits>

#include "platform/json_file_defaults.h"
#include "platform/process_wide.h"

namespace zelvan {
namespace {

// Finds the key in an object whose value has the kind the reader accepts.
template <class Accept>
const Defaults::Json *find(const Defaults::Json &object, std::string_view key, Accept accept) {
  auto it = object.find(key);
  return it != object.end() && accept(*it) ? &*it : nullptr;
}

// The stored value wins only when it has an accepted kind: a stored "5" asked for by getInt is
// skipped, and a registered 5 is returned instead.
template <class Accept>
const Defaults::Json *findEither(const Defaults::Json &stored, const Defaults::Json &registered,
                                 std::string_view key, Accept accept) {
  if (const auto *value = find(stored, key, accept)) return value;
  return find(registered, key, accept);
}

bool isIntegral(const Defaults::Json &v) {
  if (v.is_number_integer()) {
    return !v.is_number_unsigned() ||
           v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
  }
  if (!v.is_number_float()) return false;
  double d = v.get<double>();
  return std::trunc(d) == d && std::fabs(d) < 9.2e18;
}

// An empty array counts as a string list.
bool isStringList(const Defaults::Json &v) {
  if (!v.is_array()) return false;
  for (const auto &item : v) {
    if (!item.is_string()) return false;
  }
  return true;
}

}  // namespace

Defaults::Changes &Defaults::Changes::put(std::string key, Json value) {
  items_.emplace_back(std::move(key), std::move(value));
  return *this;
}

Defaults::Changes &Defaults::Changes::remove(std::string key) {
  items_.emplace_back(std::move(key), std::nullopt);
  return *this;
}

void Defaults::registerDefaults(const Json &object) {
  // Non-objects are ignored; update merges top-level keys, so a later registration of the same key
  // replaces the earlier one.
  if (object.is_object()) registered_.update(object);
}

std::optional<bool> Defaults::getBool(std::string_view key) const {
  // Numbers count as booleans: 0 reads false, and any other number, 0.5 for one, reads true.
  auto accept = [](const Json &v) { return v.is_boolean() || v.is_number(); };
  const Json *v = findEither(stored_, registered_, key, accept);
  if (!v) return std::nullopt;
  return v->is_boolean() ? v->get<bool>() : v->get<double>() != 0;
}

std::optional<std::int64_t> Defaults::getInt(std::string_view key) const {
  const Json *v = findEither(stored_, registered_, key, isIntegral);
  if (!v) return std::nullopt;
  return v->is_number_float() ? static_cast<std::int64_t>(v->get<double>())
                              : v->get<std::int64_t>();
}

std::optional<double> Defaults::getDouble(std::string_view key) const {
  const Json *v =
      findEither(stored_, registered_, key, [](const Json &j) { return j.is_number(); });
  return v ? std::optional(v->get<double>()) : std::nullopt;
}

std::optional<std::string> Defaults::getString(std::string_view key) const {
  const Json *v =
      findEither(stored_, registered_, key, [](const Json &j) { return j.is_string(); });
  return v ? std::optional(v->get<std::string>()) : std::nullopt;
}

std::optional<std::vector<std::string>> Defaults::getStringList(std::string_view key) const {
  const Json *v = findEither(stored_, registered_, key, isStringList);
  return v ? std::optional(v->get<std::vector<std::string>>()) : std::nullopt;
}

bool Defaults::isStored(std::string_view key) const {
  // Looks only at presence, so a value of the wrong kind still counts as stored.
  return stored_.contains(key);
}

// Refreshing first merges changes made elsewhere before these are replayed. Items run in order, so
// a later put or remove of the same key wins. stored_ changes even when persist fails.
bool Defaults::apply(const Changes &changes) {
  refresh();
  for (const auto &[key, value] : changes.items_) {
    if (value) {
      stored_[key] = *value;
    } else {
      stored_.erase(key);
    }
  }
  return persist(stored_);
}

namespace {
// A function-local static, so the slot is built on the first call from either standard or
// setStandard.
ProcessWide<Defaults> &standardDefaults() {
  static ProcessWide<Defaults> slot(
      [] { return std::make_shared<JsonFileDefaults>(JsonFileDefaults::standardPath()); });
  return slot;
}
}  // namespace

Defaults &Defaults::standard() {
  return standardDefaults().get();
}

void Defaults::setStandard(std::shared_ptr<Defaults> defaults) {
  standardDefaults().install(std::move(defaults));
}

}  // namespace zelvan
