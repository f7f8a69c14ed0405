// SPDX-License-Identifier: MIT
#include "bench/scripts.h"

#include <ctime>
#include <optional>

#include "catalogue/catalogue_program.h"
#include "console/console.h"
#include "console/scripted_backend.h"
#include "story/story_program.h"

namespace bench {

namespace {

using console::extendedKey;
using console::ordinaryKey;
namespace scan = console::scan;

Step escape(std::string row) { return Step{std::move(row), "\x1b", ordinaryKey(27), true}; }
Step enter(std::string row) { return Step{std::move(row), "\r", ordinaryKey(13)}; }
Step pageDown(std::string row) { return Step{std::move(row), "\x1b[6~", extendedKey(scan::kPgDn)}; }
Step pageUp(std::string row) { return Step{std::move(row), "\x1b[5~", extendedKey(scan::kPgUp)}; }
Step down(std::string row) { return Step{std::move(row), "\x1b[B", extendedKey(scan::kDown)}; }
Step up(std::string row) { return Step{std::move(row), "\x1b[A", extendedKey(scan::kUp)}; }
Step right(std::string row) { return Step{std::move(row), "\x1b[C", extendedKey(scan::kRight)}; }
Step left(std::string row) { return Step{std::move(row), "\x1b[D", extendedKey(scan::kLeft)}; }

void type(std::vector<Step>& steps, const std::string& row, std::string_view text) {
  for (char character : text) {
    steps.push_back(
        Step{row, std::string(1, character), ordinaryKey(static_cast<unsigned char>(character))});
  }
}

// Keeps the key of every read and the screen shown at that moment.
class RecordingBackend : public console::ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;

  std::optional<console::InputEvent> readInput(bool wait) override {
    std::optional<console::InputEvent> input = ScriptedBackend::readInput(wait);
    if (input) shownAtKey_.push_back(lastFrame());
    return input;
  }
  const std::vector<console::Frame>& shownAtKey() const { return shownAtKey_; }

 private:
  std::vector<console::Frame> shownAtKey_;
};

}  // namespace

Script fablewickScript() {
  Script script{"fablewick", "start-up (title screen)", {}, story::runFablewick};
  std::vector<Step>& steps = script.steps;
  const std::string paging = "page a story (PgDn/PgUp)";
  const std::string toPage = "story menu -> page 1";
  const std::string toMenu = "ESC: story page -> menu";
  type(steps, "title -> first question", " ");
  type(steps, "type a name letter", "mary");
  steps.push_back(enter("Enter: next question"));
  type(steps, "type a name letter", "tom");
  steps.push_back(enter("Enter: next question"));
  type(steps, "pick by letter", "obgpc");
  type(steps, "last pick -> story menu", "s");
  // The stories run to two pages: each key below turns one.
  for (const char* story : {"1", "4"}) {
    type(steps, toPage, story);
    steps.push_back(pageDown(paging));
    steps.push_back(pageUp(paging));
    steps.push_back(pageDown(paging));
    steps.push_back(pageUp(paging));
    steps.push_back(escape(toMenu));
  }
  return script;
}

Script tallybookScript() {
  Script script{"tallybook", "start-up (main menu)", {}, catalogue::runTallybook};
  std::vector<Step>& steps = script.steps;
  const std::string digit = "Teachers: type a quantity digit";
  const std::string move = "Teachers: move the highlight";
  const std::string back = "ESC: Teachers -> main menu";
  // A quantity holds three digits at most: each round types into fields
  // of its own, so that every digit changes the screen.
  type(steps, "main menu -> Teachers", "2");
  type(steps, digit, "12");
  steps.push_back(down(move));
  type(steps, digit, "3");
  steps.push_back(right(move));
  type(steps, digit, "45");
  steps.push_back(down(move));
  steps.push_back(left(move));
  type(steps, digit, "7");
  steps.push_back(up(move));
  steps.push_back(up(move));
  steps.push_back(escape(back));

  type(steps, "main menu -> Teachers", "2");
  for (int row = 0; row < 3; ++row) steps.push_back(down(move));
  type(steps, digit, "12");
  steps.push_back(down(move));
  type(steps, digit, "3");
  steps.push_back(right(move));
  type(steps, digit, "45");
  steps.push_back(down(move));
  steps.push_back(left(move));
  type(steps, digit, "7");
  steps.push_back(up(move));
  steps.push_back(escape(back));
  return script;
}

std::vector<console::Frame> captureFrames(const Script& script) {
  std::vector<console::KeyCode> keys;
  for (const Step& step : script.steps) keys.push_back(step.key);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  RecordingBackend backend(keys,
                           console::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
  backend.keepSnapshots(false);
  {
    console::Console console(backend);
    try {
      script.run(console);
    } catch (const console::InputClosed&) {
      // The script ran out, as intended: the program waits for more.
    }
  }
  std::vector<console::Frame> frames = backend.shownAtKey();
  frames.push_back(backend.lastFrame());
  return frames;
}

}  // namespace bench
