// Typing through a real ibus-daemon on a private bus into a modelled text field.
#include <gtest/gtest.h>

#include "field_client.h"
#include "private_ibus.h"

namespace zelvan::test {
namespace {

class ThroughDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ibus.ok()) << ibus.error();
    field = std::make_unique<FieldClient>(ibus.bus());
    ASSERT_TRUE(field->ok()) << field->error();
  }
  PrivateIBus ibus;
  std::unique_ptr<FieldClient> field;
};

TEST_F(ThroughDaemon, ComposesInThePreeditAndCommitsAtTheWordBoundary) {
  field->type("chaof");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->preedit(), "chào");
  EXPECT_TRUE(field->preeditUnderlined());
  field->type(" vieetj");
  EXPECT_EQ(field->shown(), "chào việt");
  EXPECT_EQ(field->text(), "chào ");
}

}  // namespace
}  // namespace zelvan::test
