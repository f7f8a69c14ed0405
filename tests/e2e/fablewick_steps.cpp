// SPDX-License-Identifier: MIT
#include "fablewick_steps.h"

#include "keys.h"
#include "scratch_folder.h"
#include "step_failure.h"

namespace e2e::fablewick {

namespace {

constexpr int kQuestionRow = 9;

// The first words of the six picker prompts, in the order they are asked.
constexpr std::string_view kPickerPrompts[] = {
    "Pick one of the colors below",  "Pick one of the fruits below",
    "Pick one of the colors below",  "Pick one of the vegetables below",
    "Pick one of the candies below", "Pick one of the shapes below",
};

}  // namespace

Launch launch() {
  Launch how;
  how.binary = FABLEWICK_BINARY;
  return how;
}

std::unique_ptr<PtyProgram> start(const ScratchFolder& folder, Launch how) {
  auto program = std::make_unique<PtyProgram>(folder, how);
  require(program->waitForText(25, kTitlePrompt, 29), *program, "title screen");
  require(program->waitUntilStable(), *program, "title screen settles");
  return program;
}

void leaveTitle(PtyProgram& program, std::string_view key) {
  program.send(key);
  require(program.waitForText(kQuestionRow, kNamePrompt, 1), program, "first-name question");
  require(program.waitUntilStable(), program, "question screen settles");
}

void answerQuestions(PtyProgram& program, const Answers& answers) {
  program.send(answers.name);
  program.send(key::kEnter);
  require(program.waitForText(kQuestionRow, kFriendPrompt, 1), program, "friend question");
  program.send(answers.friendName);
  program.send(key::kEnter);
  for (std::size_t pick = 0; pick < answers.picks.size(); ++pick) {
    require(program.waitForText(kQuestionRow, kPickerPrompts[pick], 1), program,
            "picker " + std::to_string(pick + 1));
    // A picker for a letter it offers leaves at once; the next prompt may
    // share its first words, so wait for the screen to settle first.
    require(program.waitUntilStable(), program, "picker settles");
    program.send(answers.picks.substr(pick, 1));
  }
  require(program.waitForText(15, kMenuPrompt, 20), program, "story menu");
  require(program.waitUntilStable(), program, "story menu settles");
}

std::unique_ptr<PtyProgram> startAtMenu(const ScratchFolder& folder, const Answers& answers,
                                        Launch how) {
  auto program = start(folder, how);
  leaveTitle(*program);
  answerQuestions(*program, answers);
  return program;
}

void openStory(PtyProgram& program, int key) { pageTo(program, std::to_string(key), kFirstKeyBar); }

void pageTo(PtyProgram& program, std::string_view key, std::string_view keyBar) {
  program.send(key);
  require(program.waitForText(24, keyBar, 1), program, "page with key bar " + std::string(keyBar));
  require(program.waitUntilStable(), program, "page settles");
}

void openPrintPrompt(PtyProgram& program, std::string_view f1) {
  program.send(f1);
  require(program.waitForText(12, kPrintPrompt, 1), program, "print prompt");
  require(program.waitUntilStable(), program, "print prompt settles");
}

}  // namespace e2e::fablewick
