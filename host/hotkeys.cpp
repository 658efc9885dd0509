/*
 * Implements the shortcut settings. Each action's settings key, default and name come from one
 * static table indexed by the enum. A stored shortcut is read afresh from Defaults on every call
 * and parsed from its text form, falling back to the default. setHotkey stores only non-default
 * values and posts hotkeysChanged, so sessions can rebuild their Set. Text form and display both
 * follow the modifier table's order.
 */
#include "host/hotkeys.h"

#include <algorithm>
#include <charconv>

#include "host/hotkey_tables.h"
#include "platform/app_id.h"
#include "platform/defaults.h"
#include "platform/notification_center.h"

namespace zelvan::VupaHotkeys {
namespace tables = hotkey_tables;

namespace {

struct ActionInfo {
  std::string_view key;
  VupaHotkey standard;
  std::string_view name;
};

const ActionInfo &info(Action action) {
  // Rows follow the enum order translate, voice, undo, because the cast below uses the enum value
  // directly as the index.
  static const ActionInfo kInfo[] = {
      {"hotkey.translate", {16, VupaMod::Control | VupaMod::Option}, "Dịch"},
      {"hotkey.voice", {9, VupaMod::Control | VupaMod::Option}, "Nói thành chữ"},
      {"hotkey.undo", {6, VupaMod::Control | VupaMod::Option}, "Hoàn tác bản dịch"},
  };
  return kInfo[static_cast<int>(action)];
}

// Splits at the separator, keeping empty parts.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(separator, start);
    // When no separator is left, end is npos and substr takes the rest: "a::b" gives "a", "", "b",
    // and "" gives one empty part.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::uint16_t> parseKeyCode(std::string_view digits) {
  // Only ASCII digits get through, so "+5" and "" are refused; from_chars then reports a value
  // above 65535, such as "70000", as an error.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint16_t code = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return code;
}

std::optional<std::uint32_t> parseModifiers(std::string_view text) {
  std::uint32_t flags = 0;
  for (std::string_view token : split(text, ',')) {
    // Empty tokens are skipped, so "" means no modifiers and "control,,option" is accepted; one
    // unknown token refuses the whole text.
    if (token.empty()) continue;
    auto mods = tables::modifiers();
    auto found =
        std::find_if(mods.begin(), mods.end(), [&](const auto &m) { return m.token == token; });
    if (found == mods.end()) return std::nullopt;
    flags |= found->flag;
  }
  return flags;
}

}  // namespace

std::string_view defaultsKey(Action action) {
  return info(action).key;
}
VupaHotkey defaultHotkey(Action action) {
  return info(action).standard;
}
std::string_view actionName(Action action) {
  return info(action).name;
}

std::string textForm(const VupaHotkey &hotkey) {
  std::string tokens;
  for (const auto &m : tables::modifiers()) {
    if (!(hotkey.mods & m.flag)) continue;
    if (!tokens.empty()) tokens += ",";
    tokens += m.token;
  }
  return tokens + ":" + std::to_string(hotkey.keyCode);
}

std::optional<VupaHotkey> parse(std::string_view text) {
  auto parts = split(text, ':');
  if (parts.size() != 2) return std::nullopt;
  auto keyCode = parseKeyCode(parts[1]);
  if (!keyCode || !tables::canCarryHotkey(*keyCode)) return std::nullopt;
  auto mods = parseModifiers(parts[0]);
  if (!mods) return std::nullopt;
  return VupaHotkey{*keyCode, *mods & VupaMod::Mask};
}

VupaHotkey hotkey(Action action) {
  auto stored = Defaults::standard().getString(std::string(defaultsKey(action)));
  auto parsed = stored ? parse(*stored) : std::nullopt;
  return parsed.value_or(defaultHotkey(action));
}

Set currentSet() {
  Set set;
  for (Action action : kActions) set[static_cast<std::size_t>(action)] = hotkey(action);
  return set;
}

void setHotkey(Action action, const VupaHotkey &hotkey, bool reset) {
  std::string key(defaultsKey(action));
  // Storing nothing for the default lets a later change of the built-in default reach these users
  // too. The notification is posted even when nothing changed.
  if (reset || hotkey == defaultHotkey(action)) {
    Defaults::standard().remove(key);
  } else {
    Defaults::standard().setString(key, textForm(hotkey));
  }
  NotificationCenter::defaultCenter().post(Notification::hotkeysChanged);
}

bool matches(const VupaKeyEvent &event, const VupaHotkey &hotkey) {
  // Bits outside the mask are ignored, but the modifiers must be equal, so Control+Option+Shift+Y
  // does not match Control+Option+Y.
  return event.isKeyDown && event.keyCode == hotkey.keyCode &&
         (event.mods & VupaMod::Mask) == hotkey.mods;
}

std::vector<std::string> displayParts(const VupaHotkey &hotkey) {
  std::vector<std::string> parts;
  for (const auto &m : tables::modifiers()) {
    if (hotkey.mods & m.flag) parts.emplace_back(m.displayName);
  }
  auto name = tables::nameOf(tables::keyNames(), hotkey.keyCode);
  // Display-only keys are named too, so a conflict message can show Command+Tab; an unknown code
  // shows as "?".
  if (!name) name = tables::nameOf(tables::displayOnlyKeyNames(), hotkey.keyCode);
  parts.emplace_back(name.value_or("?"));
  return parts;
}

std::string displayName(const VupaHotkey &hotkey) {
  std::string joined;
  // {"Control", "Option", "Y"} joins to "Control+Option+Y"; a hotkey with no modifiers gives only
  // the key name.
  for (const auto &part : displayParts(hotkey)) joined += (joined.empty() ? "" : "+") + part;
  return joined;
}

}  // namespace zelvan::VupaHotkeys
