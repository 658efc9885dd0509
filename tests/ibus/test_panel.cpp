/*
 * Subclasses the IBus panel service so that property registrations and lookup-table updates reach
 * the TestPanel stored in each instance's owner field. The constructor creates the service on the
 * bus connection at the panel object path, sets owner, and then asks for the panel bus name. If
 * the bus does not make it the primary owner, the service is released and ok() reports false. A
 * hidden table arrives as showLookupTable(nullptr, false), which empties the recorded text.
 */
#include "test_panel.h"

namespace zelvan::test {
namespace {

struct RecordingPanel {
  IBusPanelService parent;
  TestPanel *owner;
};

struct RecordingPanelClass {
  IBusPanelServiceClass parent;
};

G_DEFINE_TYPE(RecordingPanel, recording_panel, IBUS_TYPE_PANEL_SERVICE)

TestPanel *ownerOf(IBusPanelService *service) {
  // The cast works because parent is RecordingPanel's first member, so the service pointer is also
  // the instance pointer.
  return reinterpret_cast<RecordingPanel *>(service)->owner;
}

void registerProperties(IBusPanelService *service, IBusPropList *list) {
  ownerOf(service)->registered(list);
}

void updateLookupTable(IBusPanelService *service, IBusLookupTable *table, gboolean visible) {
  ownerOf(service)->showLookupTable(table, visible);
}

void hideLookupTable(IBusPanelService *service) {
  ownerOf(service)->showLookupTable(nullptr, false);
}

void recording_panel_init(RecordingPanel *panel) {
  panel->owner = nullptr;
}

void recording_panel_class_init(RecordingPanelClass *klass) {
  IBusPanelServiceClass *panel = IBUS_PANEL_SERVICE_CLASS(klass);
  panel->register_properties = registerProperties;
  panel->update_lookup_table = updateLookupTable;
  panel->hide_lookup_table = hideLookupTable;
}

}  // namespace

TestPanel::TestPanel(IBusBus *bus) {
  auto *panel = reinterpret_cast<RecordingPanel *>(
      g_object_new(recording_panel_get_type(), "object-path", IBUS_PATH_PANEL, "connection",
                   ibus_bus_get_connection(bus), nullptr));
  // Callbacks reach the TestPanel through ownerOf, so owner is set before the name request makes
  // the service reachable.
  panel->owner = this;
  service_ = IBUS_PANEL_SERVICE(panel);
  if (ibus_bus_request_name(bus, IBUS_SERVICE_PANEL, 0) !=
      IBUS_BUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    g_object_unref(service_);
    service_ = nullptr;
  }
}

TestPanel::~TestPanel() {
  if (service_) {
    ibus_object_destroy(IBUS_OBJECT(service_));
    g_object_unref(service_);
  }
}

void TestPanel::registered(IBusPropList *list) {
  properties_.clear();
  // The loop ends when ibus_prop_list_get returns null past the last entry, and each registration
  // replaces the recorded list rather than adding to it.
  for (guint i = 0; IBusProperty *p = ibus_prop_list_get(list, i); ++i) {
    properties_.push_back({ibus_property_get_key(p), ibus_text_get_text(ibus_property_get_label(p)),
                           ibus_property_get_prop_type(p),
                           ibus_property_get_state(p) == PROP_STATE_CHECKED});
  }
  ++registrations_;
}

void TestPanel::showLookupTable(IBusLookupTable *table, bool visible) {
  lookupTable_.clear();
  // A hidden or null table skips the loop, so the recorded text stays empty.
  for (guint i = 0; visible && table && i < ibus_lookup_table_get_number_of_candidates(table);
       ++i) {
    if (i > 0) lookupTable_ += "\n";
    lookupTable_ += ibus_text_get_text(ibus_lookup_table_get_candidate(table, i));
  }
}

const ShownProperty *TestPanel::property(const std::string &key) const {
  for (const auto &p : properties_) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

void TestPanel::activate(const std::string &key, IBusPropState state) {
  ibus_panel_service_property_activate(service_, key.c_str(), state);
}

}  // namespace zelvan::test
