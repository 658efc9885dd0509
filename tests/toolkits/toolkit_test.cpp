// The word being composed reaches a real Qt 5, Qt 6, GTK 3 or GTK 4 field exactly once, whatever
// ends it: a key, a click, a focus change inside the program, a switch to another program, the
// field emptied by the program. Typed with real key events through the real ibus-daemon.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "desktop.h"

namespace zelvan::test {
namespace {

struct Toolkit {
  const char *name;
  const char *program;
  const char *other;  // a program of the other toolkit, to switch to
  // Why a click during a word cannot leave it in place, if it cannot.
  const char *clickLosesTheWord = nullptr;
};

// IBus 1.5.27's GTK 4 module says that it commits the preedit itself, so ibus-daemon does not, but
// on the reset of a click it only drops it; by the time the engine hears of the reset, the caret
// has moved, so a commit from the engine would put the word where the user clicked.
constexpr const char *kGtk4DropsThePreeditOnAClick =
    "IBus's GTK 4 module drops the preedit on a click";

void PrintTo(const Toolkit &t, std::ostream *out) {
  *out << t.name;
}

std::string fileText(const char *path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Typing : public ::testing::TestWithParam<Toolkit> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ASSERT_TRUE(ibus.ok()) << ibus.error();
    std::string idle = focusedContext();
    window = open(GetParam().program, "first");
    ASSERT_TRUE(window);
    ASSERT_TRUE(user.focus(*window));
    ASSERT_TRUE(user.clickEnd(*window, "line"));
    // Keys typed before the program's input context has the focus reach the field as they are.
    ASSERT_TRUE(pollUntil([&] { return focusedContext() != idle; }))
        << "the window's input context never took the focus";
    ibus_bus_set_global_engine(ibus.bus(), "zelvan");
    ASSERT_TRUE(pollUntil([this] {
      IBusEngineDesc *engine = ibus_bus_get_global_engine(ibus.bus());
      bool ours = engine && std::string(ibus_engine_desc_get_name(engine)) == "zelvan";
      if (engine) g_object_unref(engine);
      return ours;
    })) << "zelvan did not become the engine";
  }

  // The daemon's focused input context: its own stand-in while no program has the focus.
  std::string focusedContext() {
    gchar *path = ibus_bus_current_input_context(ibus.bus());
    std::string name = path ? path : "";
    g_free(path);
    return name;
  }

  std::unique_ptr<FieldsWindow> open(const char *program, const std::string &title) {
    auto env = ibus.environment();
    env["DISPLAY"] = x.display();
    env["QT_IM_MODULE"] = env["GTK_IM_MODULE"] = "ibus";
    env["QT_QPA_PLATFORM"] = "xcb";
    env["NO_AT_BRIDGE"] = "1";
    env["LANG"] = "C.UTF-8";
    auto opened = std::make_unique<FieldsWindow>(program, title, env);
    if (!opened->ready()) return nullptr;
    return opened;
  }

  XServer x;
  PrivateIBus ibus;
  User user{ibus, x.display()};
  std::unique_ptr<FieldsWindow> window;
};

TEST_P(Typing, TheSampleTextAsZelvanConvertTypesIt) {
  auto converted = ibus.run({ZELVAN_CONVERT, SAMPLE_TEXT});
  ASSERT_EQ(converted.status, 0) << converted.errors;
  ASSERT_TRUE(user.clickEnd(*window, "area"));
  std::istringstream lines(fileText(SAMPLE_TEXT));
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(user.type(line));
    ASSERT_TRUE(user.key("Return"));
  }
  EXPECT_TRUE(window->shows("area", converted.out)) << window->text("area");
}

// A click ends the word where it was typed; it is not repeated where the caret went, and typing
// goes on there.
TEST_P(Typing, AClickDuringAWordLeavesItOnce) {
  if (GetParam().clickLosesTheWord) GTEST_SKIP() << GetParam().clickLosesTheWord;
  ASSERT_TRUE(user.type("Xin chaof cacs banj nguwowif"));
  ASSERT_TRUE(user.clickStart(*window, "line"));
  EXPECT_TRUE(window->shows("line", "Xin chào các bạn người")) << window->text("line");
  ASSERT_TRUE(user.type("ddi "));
  std::string typed = window->text("line");
  auto at = typed.find("đi ");
  ASSERT_NE(at, std::string::npos) << typed;
  EXPECT_EQ(typed.erase(at, 4), "Xin chào các bạn người");
}

TEST_P(Typing, FocusMovingToAnotherFieldLeavesTheWordOnce) {
  ASSERT_TRUE(user.clickEnd(*window, "area"));
  ASSERT_TRUE(user.type("xin chaof"));
  ASSERT_TRUE(user.clickEnd(*window, "line"));
  ASSERT_TRUE(user.type("ddi "));
  EXPECT_TRUE(window->shows("area", "xin chào")) << window->text("area");
  EXPECT_TRUE(window->shows("line", "đi ")) << window->text("line");
}

// The word is in the field once the user is back, whatever the toolkit did with it meanwhile.
TEST_P(Typing, SwitchingToAnotherProgramKeepsTheWord) {
  ASSERT_TRUE(user.type("xin chaof nguwowif"));
  auto other = open(GetParam().other, "second");
  ASSERT_TRUE(other);
  ASSERT_TRUE(user.focus(*other));
  ASSERT_TRUE(user.clickEnd(*other, "line"));
  ASSERT_TRUE(user.type("ddi "));
  EXPECT_TRUE(other->shows("line", "đi ")) << other->text("line");
  ASSERT_TRUE(user.focus(*window));
  ASSERT_TRUE(user.clickEnd(*window, "line"));
  EXPECT_TRUE(window->shows("line", "xin chào người")) << window->text("line");
}

// A field the program empties during a word stays empty; typing goes on in it. Qt drops its
// preedit then and resets the input context. A GTK entry keeps showing the preedit and says
// nothing but its new text, which lacks what the engine committed before the word: the engine
// drops the word.
TEST_P(Typing, AFieldEmptiedByTheProgramDuringAWordStaysEmpty) {
  ASSERT_TRUE(user.type("xin chaof nguwowif"));
  window->emptyLine();
  EXPECT_TRUE(window->shows("line", "")) << window->text("line");
  ASSERT_TRUE(user.type("ddi "));
  EXPECT_TRUE(window->shows("line", "đi ")) << window->text("line");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, Typing,
                         ::testing::Values(Toolkit{"Qt5", QT5_FIELDS, GTK4_FIELDS},
                                           Toolkit{"Qt6", QT6_FIELDS, GTK3_FIELDS},
                                           Toolkit{"Gtk3", GTK3_FIELDS, QT6_FIELDS},
                                           Toolkit{"Gtk4", GTK4_FIELDS, QT5_FIELDS,
                                                   kGtk4DropsThePreeditOnAClick}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan::test
