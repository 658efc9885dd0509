// A session test: the engine's real word tables, a fresh user who has taught it nothing, the manual
// main loop, one controller activated on a scripted field with the caret at the end of its text.
#pragma once

#include <memory>

#include "host/controller.h"
#include "host/engine.h"
#include "host/learn.h"
#include "host_fixture.h"
#include "platform/main_loop.h"
#include "platform/resources.h"
#include "platform/testing/manual_main_loop.h"
#include "platform/testing/scripted_text_field.h"
#include "typing.h"

namespace zelvan {

class SessionTest : public HostTest {
 protected:
  SessionTest() {
    static const int entries = VupaEngine::loadData(resourceFolder());
    EXPECT_GT(entries, 0);
    VupaLearn::clear();  // what earlier tests taught the process-wide tables
    MainLoop::setShared(loop);
    controller.activateServer(&field);
  }
  ~SessionTest() override { MainLoop::setShared(nullptr); }

  std::shared_ptr<ManualMainLoop> loop = std::make_shared<ManualMainLoop>();
  ScriptedTextField field;
  VupaInputController controller;
};

}  // namespace zelvan
