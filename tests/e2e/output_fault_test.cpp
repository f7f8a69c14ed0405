// SPDX-License-Identifier: MIT
// Printouts and the saved order form when the disk or the print queue
// fails: the user is told, the program goes on, and nothing is lost: not
// the order, not the earlier "order.txt", and no half-written files behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fablewick_steps.h"
#include "keys.h"
#include "output_checks.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

constexpr std::string_view kPreviousForm = "the order form saved before\r\n\f";

// After a failed save or printout: some message below the prompts, and the
// program waiting for a key rather than gone on as if all was well.
void expectMessage(PtyProgram& program, int fromRow, std::string_view notBack) {
  program.waitUntilStable();
  const VirtualScreen& screen = program.screen();
  bool message = false;
  for (int row = fromRow; row <= 24; ++row) {
    if (!trimmedRow(screen, row).empty()) message = true;
  }
  EXPECT_TRUE(message) << "no message on rows " << fromRow << "-24\n" << screen.dump();
  EXPECT_EQ(screen.row(24).find(notBack), std::string::npos) << screen.dump();
  EXPECT_FALSE(program.hasEnded()) << describe(program.exitStatus());
}

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct SaveCase {
  std::string name;
  std::function<void(const ScratchFolder&)> prepare;
  std::optional<rlim_t> fileSizeLimit;
  char destination;                     // 'S' or 'P'
  std::vector<std::string> filesAfter;  // in the program's folder
  bool canSaveAfterwards;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

const std::vector<SaveCase> kSaveCases = {
    {"OrderFileIsAFolder",
     [](const ScratchFolder& folder) {
       std::filesystem::create_directory(folder.work() / "order.txt");
       writeFile(folder.work() / "order.txt" / "keep.txt", kPreviousForm);
     },
     std::nullopt,
     'S',
     {"catdb.dat", "order.txt"},
     false},
    {"DiskFillsWhileSaving",
     [](const ScratchFolder& folder) { writeFile(folder.work() / "order.txt", kPreviousForm); },
     rlim_t{1000},
     'S',
     {"catdb.dat", "order.txt"},
     false},
    {"PrintQueueRefusesTheJob",
     [](const ScratchFolder& folder) {
       writeFile(folder.work() / "order.txt", kPreviousForm);
       folder.addPrintQueue(1);
     },
     std::nullopt,
     'P',
     {"catdb.dat", "order.txt"},
     true},
    {"DiskFillsWhilePrinting",
     [](const ScratchFolder& folder) { writeFile(folder.work() / "order.txt", kPreviousForm); },
     // No part of a printout stays in the spool file: the one it made for
     // the printout goes again.
     rlim_t{1000},
     'P',
     {"catdb.dat", "order.txt"},
     false},
    // A pipe where a file is written by name is refused at once, as a
    // folder is, rather than waited on.
    {"OrderFileIsAPipe",
     [](const ScratchFolder& folder) {
       ASSERT_EQ(::mkfifo((folder.work() / "order.txt").c_str(), 0644), 0);
     },
     std::nullopt,
     'S',
     {"catdb.dat", "order.txt"},
     false},
    {"SpoolFileIsAPipe",
     [](const ScratchFolder& folder) {
       writeFile(folder.work() / "order.txt", kPreviousForm);
       ASSERT_EQ(::mkfifo((folder.work() / "lpt1.txt").c_str(), 0644), 0);
     },
     std::nullopt,
     'P',
     {"catdb.dat", "lpt1.txt", "order.txt"},
     false},
};

class FailingOrderForm : public ::testing::TestWithParam<SaveCase> {};

TEST_P(FailingOrderForm, ShowsAMessageAndKeepsTheOrderAndTheEarlierFile) {
  const SaveCase& scenario = GetParam();
  ScratchFolder folder;
  scenario.prepare(folder);
  Launch how;
  how.fileSizeLimit = scenario.fileSizeLimit;
  auto program = startAt(Where::TallybookMenu, folder, how);
  tallybook::openCategory(*program, '2');
  tallybook::typeQuantity(*program, "2", 50.0f);
  program->press(key::kRight);
  tallybook::typeQuantity(*program, "1", 75.0f);
  tallybook::backToMenu(*program);

  tallybook::fillShipTo(*program, "Ada Pennyworth", "12 Quarry Lane", "Oxbury");
  program->send(std::string(1, scenario.destination));
  if (scenario.destination == 'P') {
    require(program->waitForText(12, tallybook::kPrinterReady, 1), *program,
            "printer-ready prompt");
    program->send(key::kEnter);
  }
  expectMessage(*program, 11, "Enter your choice");
  tallybook::backToMenu(*program, "x");
  EXPECT_TRUE(textAt(program->screen(), 25, 70, "$    75.00"));

  // The earlier form is as it was, and nothing half written is left about.
  const std::filesystem::path order = folder.work() / "order.txt";
  if (std::filesystem::is_directory(order)) {
    EXPECT_EQ(readFile(order / "keep.txt"), kPreviousForm);
  } else if (scenario.name == "OrderFileIsAPipe") {
    EXPECT_TRUE(std::filesystem::is_fifo(order)) << "the pipe was replaced";
  } else {
    EXPECT_EQ(readFile(order), kPreviousForm);
  }
  EXPECT_EQ(folder.workFiles(), scenario.filesAfter);
  EXPECT_EQ(filesIn(folder.tmp()), std::vector<std::string>{});

  // The order itself is intact: the category screen still has it.
  tallybook::openCategory(*program, '2');
  EXPECT_TRUE(textAt(program->screen(), 5, 36, "  2"));
  EXPECT_TRUE(textAt(program->screen(), 5, 75, "  1"));
  tallybook::backToMenu(*program);
  if (scenario.canSaveAfterwards) {
    tallybook::fillShipTo(*program, "Ada Pennyworth", "12 Quarry Lane", "Oxbury");
    tallybook::backToMenu(*program, "S");
    const std::string form = readFile(order);
    EXPECT_NE(form.find("Total due " + tallybook::amountText(75.0f, 8)), std::string::npos) << form;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingOrderForm, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace e2e
