// SPDX-License-Identifier: MIT
// The order kept on the way out: the form as "Save to disk" writes it, in a
// recovery file that never takes the place of anything.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/order_recovery.h"
#include "catalogue_test_support.h"

namespace catalogue::test {
namespace {

// An order of two products with its ship-to lines, saved to disk through
// the order form: the bytes a recovery file must hold.
struct SavedOrder {
  TallyRun run{typed("5Ann Lee\r12 Oak Lane\rElmira, NY 14901\rs")};
  SavedOrder() {
    run.order(11, 1);
    run.order(13, 2);
    run.start();
  }
  std::string form() { return run.backend.files()["order.txt"]; }
};

TEST(OrderRecovery, WritesTheFormAsSaveToDiskUnderTheFirstFreeName) {
  SavedOrder saved;
  ASSERT_FALSE(saved.form().empty());
  struct Case {
    std::vector<std::string> taken;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "order-recovered.txt"},
      {{"order-recovered.txt"}, "order-recovered-2.txt"},
      {{"order-recovered.txt", "order-recovered-2.txt"}, "order-recovered-3.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TallyRun run;
    run.state = saved.run.state;
    run.backend.files()["order.txt"] = "an earlier form";
    for (const std::string& name : c.taken) run.backend.files()[name] = "taken";
    EXPECT_EQ(saveOrderForRecovery(run.console, run.state), c.expected);
    EXPECT_EQ(run.backend.files()[c.expected], saved.form());
    EXPECT_EQ(run.backend.files()["order.txt"], "an earlier form");
    for (const std::string& name : c.taken) EXPECT_EQ(run.backend.files()[name], "taken");
    ASSERT_EQ(run.backend.exitLines().size(), 1u);
    EXPECT_NE(run.backend.exitLines()[0].find(c.expected), std::string::npos);
  }
}

TEST(OrderRecovery, AnOrderWithoutQuantitiesLeavesNoFile) {
  TallyRun run;
  run.state.shipTo = {"Ann Lee", "12 Oak Lane", "Elmira, NY 14901"};
  EXPECT_EQ(saveOrderForRecovery(run.console, run.state), std::nullopt);
  EXPECT_TRUE(run.backend.files().empty());
  EXPECT_TRUE(run.backend.exitLines().empty());
}

TEST(OrderRecovery, AFileThatCannotBeWrittenIsToldNotThrown) {
  TallyRun run;
  run.order(11, 1);
  run.backend.failWriting("Disk full");
  EXPECT_EQ(saveOrderForRecovery(run.console, run.state), std::nullopt);
  ASSERT_EQ(run.backend.exitLines().size(), 1u);
  EXPECT_NE(run.backend.exitLines()[0].find("Disk full"), std::string::npos);
}

// The whole program: keys that end under the user (the script's end stands
// for a hang-up) keep the order; keys that simply run out do not.
TEST(OrderRecovery, TallybookKeepsTheOrderOnlyWhenEndedUnderTheUser) {
  for (const bool underTheUser : {true, false}) {
    SCOPED_TRACE(underTheUser ? "hang-up" : "script's end");
    console::ScriptedBackend backend(typed("3") + Keys{console::ordinaryKey('5')});
    backend.endUnderTheUser(underTheUser);
    console::Console console(backend);
    EXPECT_THROW(runTallybook(console), console::InputClosed);
    EXPECT_EQ(backend.files().count("order-recovered.txt"), underTheUser ? 1u : 0u);
  }
}

}  // namespace
}  // namespace catalogue::test
