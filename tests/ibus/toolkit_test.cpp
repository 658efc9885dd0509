#include "frontends/ibus/toolkit.h"

#include <gtest/gtest.h>

namespace zelvan {
namespace {

constexpr guint kQtCapabilities =
    IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_SURROUNDING_TEXT;
constexpr guint kGtkCapabilities = kQtCapabilities | IBUS_CAP_SYNC_PROCESS_KEY;

struct Client {
  const char *name;
  const char *client;
  guint capabilities;
  bool qt;
};

void PrintTo(const Client &c, std::ostream *out) {
  *out << c.name;
}

class Handling : public ::testing::TestWithParam<Client> {};

// Qt's plugin commits its own preedit and takes no forwarded keys, whether the daemon named it or
// only its capabilities tell; everyone else gets commit mode and forwarded keys.
TEST_P(Handling, FollowsTheClientsToolkit) {
  const Client &c = GetParam();
  ClientHandling handling = clientHandlingFor(c.client, c.capabilities);
  EXPECT_EQ(handling.mode, c.qt ? IBUS_ENGINE_PREEDIT_CLEAR : IBUS_ENGINE_PREEDIT_COMMIT);
  EXPECT_EQ(handling.dropsPreeditWithWindow, c.qt);
  EXPECT_EQ(handling.takesForwardedKeys, !c.qt);
}

INSTANTIATE_TEST_SUITE_P(
    Clients, Handling,
    ::testing::Values(Client{"QtNamed", "QIBusInputContext", kQtCapabilities, true},
                      Client{"QtUnnamed", "", kQtCapabilities, true},
                      Client{"Gtk3Named", "gtk3-im:mousepad", kGtkCapabilities, false},
                      Client{"Gtk4Unnamed", "", kGtkCapabilities, false},
                      // A named client is not judged by its capabilities.
                      Client{"OtherWithQtsCapabilities", "xim", kQtCapabilities, false},
                      Client{"XimUnnamed", "", IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvan
