// The announcement of a new version reaches a freedesktop notification service on a private
// session bus, as the desktop's notification daemon would receive it.
#include "install/update_announce.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "platform/child_process.h"
#include "tests/helpers/temp_dir.h"

namespace zelvan {
namespace {

using namespace std::chrono_literals;

// A notification service that prints each call as a JSON line and answers it.
constexpr const char *kService = R"py(
import json
from gi.repository import Gio, GLib
args = "".join("<arg type='%s' direction='in'/>" % t for t in ["s", "u", "s", "s", "s", "as", "a{sv}", "i"])
xml = ("<node><interface name='org.freedesktop.Notifications'><method name='Notify'>" + args +
       "<arg type='u' direction='out'/></method></interface></node>")
def called(connection, sender, path, interface, method, parameters, invocation):
    app, replaces, icon, title, body, actions, hints, timeout = parameters.unpack()
    print(json.dumps([app, title, body, hints.get("desktop-entry"), timeout]), flush=True)
    invocation.return_value(GLib.Variant("(u)", (7,)))
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object("/org/freedesktop/Notifications", Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0], called)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: print("ready", flush=True), None)
GLib.MainLoop().run()
)py";

TEST(UpdateAnnouncement, ReachesTheNotificationServiceOfTheSession) {
  test::TempDir dir;
  ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--print-address=1",
                    "--address=unix:dir=" + dir.path()});
  const auto address = bus.readLine(10s);
  ASSERT_TRUE(address) << "dbus-daemon did not start";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
  // The system's python, which has the GObject bindings.
  ChildProcess service({"/usr/bin/python3", "-c", kService}, {"PYTHONIOENCODING=utf-8"},
                       ChildProcess::Errors::Collect);
  ASSERT_EQ(service.readLine(20s), "ready") << service.errorOutput();
  announceOnDesktop("zelvan 1.1 đã có", "Sửa lỗi gõ\nMở Cài đặt zelvan… để cập nhật.");
  const auto call = service.readLine(10s);
  ASSERT_TRUE(call) << service.errorOutput();
  EXPECT_EQ(nlohmann::json::parse(*call), nlohmann::json::parse(R"(["zelvan", "zelvan 1.1 đã có",
              "Sửa lỗi gõ\nMở Cài đặt zelvan… để cập nhật.", "zelvan-settings", -1])"));
}

}  // namespace
}  // namespace zelvan
