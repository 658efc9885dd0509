// A stand-in for the desktop's IBus panel: it owns the panel name on the private bus, records
// the properties and the lookup table that the focused engine shows, and activates properties as
// a user choosing a menu item would.
#pragma once

#include <ibus.h>

#include <string>
#include <vector>

namespace zelvan::test {

struct ShownProperty {
  std::string key;
  std::string label;
  IBusPropType type;
  bool checked;
};

class TestPanel {
 public:
  explicit TestPanel(IBusBus *bus);
  ~TestPanel();
  TestPanel(const TestPanel &) = delete;
  TestPanel &operator=(const TestPanel &) = delete;

  bool ok() const { return service_ != nullptr; }
  // The property list last registered, and how many registrations came.
  const std::vector<ShownProperty> &properties() const { return properties_; }
  int registrations() const { return registrations_; }
  const ShownProperty *property(const std::string &key) const;
  void activate(const std::string &key, IBusPropState state);
  // The candidates of the lookup table shown beside the caret, one a line; "" while none is shown.
  const std::string &lookupTable() const { return lookupTable_; }

  // Called by the panel service.
  void registered(IBusPropList *list);
  void showLookupTable(IBusLookupTable *table, bool visible);

 private:
  IBusPanelService *service_ = nullptr;
  std::vector<ShownProperty> properties_;
  int registrations_ = 0;
  std::string lookupTable_;
};

}  // namespace zelvan::test
