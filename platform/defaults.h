// The user's settings as typed key/value pairs with registered defaults. A value that is stored
// with another type than asked for reads as missing, so the registered default applies.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvan {

class Defaults {
 public:
  using Json = nlohmann::json;

  // A batch of writes, applied together (one file write for the batch).
  class Changes {
   public:
    Changes &setBool(std::string key, bool value) { return put(std::move(key), value); }
    Changes &setInt(std::string key, std::int64_t value) { return put(std::move(key), value); }
    Changes &setDouble(std::string key, double value) { return put(std::move(key), value); }
    Changes &setString(std::string key, std::string value) {
      return put(std::move(key), std::move(value));
    }
    Changes &setStringList(std::string key, std::vector<std::string> value) {
      return put(std::move(key), std::move(value));
    }
    Changes &remove(std::string key);

   private:
    friend class Defaults;
    Changes &put(std::string key, Json value);
    std::vector<std::pair<std::string, std::optional<Json>>> items_;
  };

  virtual ~Defaults() = default;

  // Merges the given object into the registered defaults (kept in memory, never written).
  void registerDefaults(const Json &object);

  std::optional<bool> getBool(std::string_view key) const;
  std::optional<std::int64_t> getInt(std::string_view key) const;
  std::optional<double> getDouble(std::string_view key) const;
  std::optional<std::string> getString(std::string_view key) const;
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const;
  // Whether a value is stored for the key (registered defaults do not count).
  bool isStored(std::string_view key) const;

  // Applies the changes at once. They take effect in this process in any case; false means they
  // could not be made lasting (the reason has been logged).
  bool apply(const Changes &changes);
  bool setBool(std::string key, bool value) {
    return apply(Changes().setBool(std::move(key), value));
  }
  bool setInt(std::string key, std::int64_t value) {
    return apply(Changes().setInt(std::move(key), value));
  }
  bool setDouble(std::string key, double value) {
    return apply(Changes().setDouble(std::move(key), value));
  }
  bool setString(std::string key, std::string value) {
    return apply(Changes().setString(std::move(key), std::move(value)));
  }
  bool setStringList(std::string key, std::vector<std::string> value) {
    return apply(Changes().setStringList(std::move(key), std::move(value)));
  }
  bool remove(std::string key) { return apply(Changes().remove(std::move(key))); }

  // The process-wide settings: the JSON file under the user's configuration folder unless
  // another store was installed (tests install an in-memory one); null restores the file.
  static Defaults &standard();
  static void setStandard(std::shared_ptr<Defaults> defaults);

 protected:
  // Makes the stored values lasting; answers whether that worked.
  virtual bool persist(const Json &stored) = 0;
  // Brings the stored values up to date before a change is applied to them, so that a change
  // made elsewhere in the meantime is kept rather than overwritten.
  virtual void refresh() {}
  // The stored values, an object; subclasses replace it when they load.
  Json stored_ = Json::object();

 private:
  Json registered_ = Json::object();
};

// Settings that live only as long as the object: for tests and for when no file can be used.
class MemoryDefaults final : public Defaults {
 protected:
  bool persist(const Json &) override { return true; }
};

}  // namespace zelvan
