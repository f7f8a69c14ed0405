// SPDX-License-Identifier: MIT
// Printing through the system's print queue, and a story printout that
// fails: handed to `lp` as a plain-text job, or a message and back to the
// same page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fablewick_steps.h"
#include "keys.h"
#include "order_form_text.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"
#include "tallybook_steps.h"
#include "today.h"

namespace e2e {
namespace {

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// `lp` is handed a file of its own with the options that keep 80 columns on
// the page within margins, and a job name that says what it is; the file
// is gone once lp is done with it.
void expectOneJob(const ScratchFolder& folder, const std::string& title) {
  const std::string arguments = readFile(folder.lpArguments());
  EXPECT_EQ(arguments.rfind("[-o][document-format=text/plain][-o][cpi=12]"
                            "[-o][page-left=62][-o][page-right=50]"
                            "[-o][page-top=36][-o][page-bottom=36]"
                            "[-t][" +
                                title + "][--][",
                            0),
            0u)
      << arguments;
  EXPECT_EQ(std::count(arguments.begin(), arguments.end(), '\n'), 1) << arguments;
  EXPECT_EQ(filesIn(folder.jobsFolder()), std::vector<std::string>{"job0"});
  EXPECT_EQ(filesIn(folder.tmp()), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "lpt1.txt"));
}

// Prints page 2 of the Candy factory story and comes back to the page.
void printCandyFactoryStory(const ScratchFolder& folder) {
  auto program = startAt(Where::FablewickPage, folder);
  const Snapshot page = snapshot(program->screen());
  fablewick::openPrintPrompt(*program);
  program->send("x");
  require(program->waitForText(24, fablewick::kMiddleKeyBar, 1), *program, "page after printing");
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(page, snapshot(program->screen())));
}

TEST(PrintQueue, AStoryGoesToTheDefaultQueueAsOneJob) {
  ScratchFolder queued;
  queued.addPrintQueue(0);
  printCandyFactoryStory(queued);
  expectOneJob(queued, "Mary And The Chocolate Candy Factory");
  const std::string job = readFile(queued.jobsFolder() / "job0");
  ASSERT_FALSE(job.empty());
  EXPECT_EQ(job.back(), '\f');
  EXPECT_EQ(job.rfind(std::string(21, ' ') + "Mary And The Chocolate Candy Factory\r\n", 0), 0u);

  // The very bytes that go to lpt1.txt where there is no queue.
  ScratchFolder spooled;
  printCandyFactoryStory(spooled);
  EXPECT_EQ(job, readFile(spooled.work() / "lpt1.txt"));
}

TEST(PrintQueue, AnOrderFormGoesToTheDefaultQueueAsOneJob) {
  ScratchFolder folder;
  folder.addPrintQueue(0);
  auto program = startAt(Where::TallybookMenu, folder);
  tallybook::openCategory(*program, '3');
  tallybook::typeQuantity(*program, "5", 50.0f);
  const std::string title = trimRight(program->screen().text(6, 22, 33));
  tallybook::backToMenu(*program);
  tallybook::fillShipTo(*program, "Ada", "1 Elm St", "Oxbury");
  program->send("p");
  require(program->waitForText(12, tallybook::kPrinterReady, 1), *program, "printer-ready prompt");
  tallybook::backToMenu(*program, " ");

  expectOneJob(folder, "Order form for Ada");
  Order order{"Ada", "1 Elm St", "Oxbury", {{title, 10.0f, 5}}, 0.0f};
  EXPECT_TRUE(isOrderForm(readFile(folder.jobsFolder() / "job0"), order, todayAsShown()));
}

struct StoryPrintFault {
  std::string name;
  bool failingQueue;                    // lp exits 1
  std::optional<rlim_t> fileSizeLimit;  // lpt1.txt cannot grow past it
};

void PrintTo(const StoryPrintFault& c, std::ostream* out) { *out << c.name; }

class FailingStoryPrintout : public ::testing::TestWithParam<StoryPrintFault> {};

TEST_P(FailingStoryPrintout, ShowsAMessageAndComesBackToTheSamePage) {
  const StoryPrintFault& scenario = GetParam();
  ScratchFolder folder;
  if (scenario.failingQueue) folder.addPrintQueue(1);
  Launch how;
  how.fileSizeLimit = scenario.fileSizeLimit;
  auto program = startAt(Where::FablewickPage, folder, how);
  const Snapshot page = snapshot(program->screen());

  fablewick::openPrintPrompt(*program);
  program->press(key::kEnter);
  EXPECT_FALSE(program->hasEnded()) << describe(program->exitStatus());
  // The prompt is still up, with a message added below it.
  bool message = false;
  for (int row = 13; row <= 24; ++row) {
    if (!trimmedRow(program->screen(), row).empty()) message = true;
  }
  EXPECT_TRUE(message) << program->screen().dump();
  EXPECT_TRUE(textAt(program->screen(), 12, 1, fablewick::kPrintPrompt));

  program->send("x");
  require(program->waitForText(24, fablewick::kMiddleKeyBar, 1), *program, "page again");
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(page, snapshot(program->screen())));
  EXPECT_EQ(filesIn(folder.tmp()), std::vector<std::string>{});
  // And the program goes on as before.
  fablewick::pageTo(*program, key::kPgDn, fablewick::kLastKeyBar);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingStoryPrintout,
    ::testing::Values(StoryPrintFault{"QueueRefusesTheJob", true, std::nullopt},
                      StoryPrintFault{"DiskFillsWhileSpooling", false, rlim_t{500}}),
    [](const ::testing::TestParamInfo<StoryPrintFault>& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
