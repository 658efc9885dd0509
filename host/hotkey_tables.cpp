/*
 * Holds the constant tables behind shortcut parsing, display and conflict checks, handed out as
 * spans over static arrays that live for the whole program. Key names are found by a linear scan
 * in nameOf. Array order matters: modifiers() fixes the order of text forms and display parts, and
 * reservedShortcuts() is checked first to last.
 */
#include "host/hotkey_tables.h"

#include "platform/key_event.h"

namespace zelvan::hotkey_tables {
namespace {

constexpr KeyName kKeyNames[] = {
    {0, "A"},    {11, "B"},    {8, "C"},     {2, "D"},     {14, "E"},  {3, "F"},      {5, "G"},
    {4, "H"},    {34, "I"},    {38, "J"},    {40, "K"},    {37, "L"},  {46, "M"},     {45, "N"},
    {31, "O"},   {35, "P"},    {12, "Q"},    {15, "R"},    {1, "S"},   {17, "T"},     {32, "U"},
    {9, "V"},    {13, "W"},    {7, "X"},     {16, "Y"},    {6, "Z"},   {29, "0"},     {18, "1"},
    {19, "2"},   {20, "3"},    {21, "4"},    {23, "5"},    {22, "6"},  {26, "7"},     {28, "8"},
    {25, "9"},   {27, "-"},    {24, "="},    {33, "["},    {30, "]"},  {42, "\\"},    {41, ";"},
    {39, "'"},   {43, ","},    {47, "."},    {44, "/"},    {50, "`"},  {49, "Space"}, {122, "F1"},
    {120, "F2"}, {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"}, {98, "F7"},    {100, "F8"},
    {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
};

// These keys get names only for display: they are absent from kKeyNames, so canCarryHotkey refuses
// them and parse and conflictMessage reject them as shortcut keys, while a reserved shortcut on
// Tab can still be named in a message.
constexpr KeyName kDisplayOnly[] = {{48, "Tab"}, {53, "Esc"}, {36, "Return"}, {51, "Delete"}};

// Control, Option, Shift, Command is the order in which textForm writes tokens and displayParts
// lists key caps; a hotkey made with Option and Control still shows as Control+Option+Y.
constexpr Modifier kModifiers[] = {
    {VupaMod::Control, "control", "Control"},
    {VupaMod::Option, "option", "Option"},
    {VupaMod::Shift, "shift", "Shift"},
    {VupaMod::Command, "command", "Command"},
};

// Short aliases so that each row of kReserved fits on one line; several rows share a name, such as
// the three screenshot keys.
constexpr std::uint32_t Ctl = VupaMod::Control, Opt = VupaMod::Option, Sft = VupaMod::Shift,
                        Cmd = VupaMod::Command;

// Key codes: Space 49, Tab 48, ` 50, Escape 53; letters and digits as in kKeyNames.
constexpr Reserved kReserved[] = {
    {49, Cmd, "Spotlight"},
    {49, Opt | Cmd, "tìm trong Finder"},
    {49, Ctl, "đổi bộ gõ"},
    {49, Ctl | Opt, "bộ gõ kế tiếp"},
    {49, Ctl | Cmd, "bảng emoji"},
    {49, Ctl | Sft, "bật / tắt tiếng Việt của zelvan"},
    {48, Cmd, "chuyển ứng dụng"},
    {48, Sft | Cmd, "chuyển ứng dụng"},
    {50, Cmd, "chuyển cửa sổ"},
    {50, Sft | Cmd, "chuyển cửa sổ"},
    {53, Opt | Cmd, "buộc thoát"},
    {12, Ctl | Cmd, "khoá màn hình"},
    {3, Ctl | Cmd, "toàn màn hình"},
    {2, Opt | Cmd, "ẩn / hiện Dock"},
    {20, Sft | Cmd, "chụp màn hình"},
    {21, Sft | Cmd, "chụp màn hình"},
    {23, Sft | Cmd, "chụp màn hình"},
    {4, Opt | Cmd, "ẩn ứng dụng khác"},
    {6, Sft | Cmd, "làm lại"},
    {43, Cmd, "cài đặt của ứng dụng"},
    {12, Cmd, "thoát ứng dụng"},
    {13, Cmd, "đóng cửa sổ"},
    {4, Cmd, "ẩn ứng dụng"},
    {46, Cmd, "thu nhỏ cửa sổ"},
    {45, Cmd, "tạo mới"},
    {31, Cmd, "mở tệp"},
    {35, Cmd, "in"},
    {1, Cmd, "lưu"},
    {0, Cmd, "chọn tất cả"},
    {8, Cmd, "sao chép"},
    {9, Cmd, "dán"},
    {7, Cmd, "cắt"},
    {6, Cmd, "hoàn tác"},
    {3, Cmd, "tìm"},
    {17, Cmd, "tab mới"},
    {15, Cmd, "tải lại"},
    {37, Cmd, "thanh địa chỉ"},
    // Linux applications and desktops use Control where the list above uses Command, and Alt
    // (Option) to switch applications: a shortcut on these would take the keys from every
    // application while the input method is on.
    {48, Opt, "chuyển ứng dụng"},
    {48, Sft | Opt, "chuyển ứng dụng"},
    {6, Sft | Ctl, "làm lại"},
    {43, Ctl, "cài đặt của ứng dụng"},
    {12, Ctl, "thoát ứng dụng"},
    {13, Ctl, "đóng cửa sổ"},
    {45, Ctl, "tạo mới"},
    {31, Ctl, "mở tệp"},
    {35, Ctl, "in"},
    {1, Ctl, "lưu"},
    {0, Ctl, "chọn tất cả"},
    {8, Ctl, "sao chép"},
    {9, Ctl, "dán"},
    {7, Ctl, "cắt"},
    {6, Ctl, "hoàn tác"},
    {3, Ctl, "tìm"},
    {17, Ctl, "tab mới"},
    {15, Ctl, "tải lại"},
    {37, Ctl, "thanh địa chỉ"},
};

}  // namespace

// Each accessor returns a span over a static constexpr array, so the spans and the names they hold
// stay valid for the whole program.
std::span<const KeyName> keyNames() {
  return kKeyNames;
}
std::span<const KeyName> displayOnlyKeyNames() {
  return kDisplayOnly;
}
std::span<const Modifier> modifiers() {
  return kModifiers;
}
std::span<const Reserved> reservedShortcuts() {
  return kReserved;
}

// Returns the first entry with the key code; the string_view points into the static table. Code 48
// gives none in keyNames() but "Tab" in displayOnlyKeyNames().
std::optional<std::string_view> nameOf(std::span<const KeyName> table, std::uint16_t keyCode) {
  for (const auto &entry : table) {
    if (entry.keyCode == keyCode) return entry.name;
  }
  return std::nullopt;
}

}  // namespace zelvan::hotkey_tables
