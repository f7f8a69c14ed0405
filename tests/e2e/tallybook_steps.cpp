// SPDX-License-Identifier: MIT
#include "tallybook_steps.h"

#include <cmath>
#include <cstdio>

#include "keys.h"
#include "scratch_folder.h"
#include "step_failure.h"

namespace e2e::tallybook {

namespace {

bool onDescriptionPage(const VirtualScreen& screen) {
  return screen.text(25, 1, 13) == "ESC to return";
}

}  // namespace

Launch launch() {
  Launch how;
  how.binary = TALLYBOOK_BINARY;
  return how;
}

std::unique_ptr<PtyProgram> start(const ScratchFolder& folder, Launch how) {
  auto program = std::make_unique<PtyProgram>(folder, how);
  require(program->waitForText(17, kMenuPrompt, 31), *program, "main menu");
  require(program->waitUntilStable(), *program, "main menu settles");
  return program;
}

void openCategory(PtyProgram& program, char key) {
  program.send(std::string(1, key));
  require(program.waitForText(24, kCategoryPrompt, 1), program, "category screen");
  require(program.waitUntilStable(), program, "category screen settles");
}

void backToMenu(PtyProgram& program, std::string_view key) {
  program.send(key);
  require(program.waitForText(17, kMenuPrompt, 31), program, "main menu again");
  require(program.waitUntilStable(), program, "main menu settles");
}

void typeQuantity(PtyProgram& program, std::string_view keys, float expectedTotal) {
  program.send(keys);
  require(program.waitForText(25, totalText(expectedTotal), 70), program,
          "total " + totalText(expectedTotal));
  require(program.waitUntilStable(), program, "category screen settles");
}

void openDescription(PtyProgram& program, std::string_view key) {
  program.send(key);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!onDescriptionPage(program.screen()) && std::chrono::steady_clock::now() < deadline) {
    program.pump(Millis(20));
  }
  require(onDescriptionPage(program.screen()), program, "description page");
  require(program.waitUntilStable(), program, "description page settles");
}

void closeDescription(PtyProgram& program) {
  program.send(key::kEscape);
  require(program.waitForText(24, kCategoryPrompt, 1), program, "category screen again");
  require(program.waitUntilStable(), program, "category screen settles");
}

void fillShipTo(PtyProgram& program, std::string_view name, std::string_view street,
                std::string_view city) {
  program.send("5");
  require(program.waitForText(5, kShipToName, 1), program, "ship-to name");
  program.send(name);
  program.send(key::kEnter);
  require(program.waitForText(6, kShipToStreet, 1), program, "ship-to street");
  program.send(street);
  program.send(key::kEnter);
  require(program.waitForText(7, kShipToCity, 1), program, "ship-to city");
  program.send(city);
  program.send(key::kEnter);
  require(program.waitForText(10, "Print order form or Save to disk.", 3), program,
          "destination prompt");
  require(program.waitUntilStable(), program, "destination prompt settles");
}

Place placeOf(int product) {
  if (product >= 10 && product <= 45) {
    const int k = (product - 10) / 2;
    const bool even = product % 2 == 0;
    return {5 + k, even ? 2 : 41, even ? 36 : 75};
  }
  if (product >= 50) return {product - 44, 22, 56};
  return {product + 5, 22, 56};
}

std::string amountText(float amount, int width) {
  // Amounts are multiples of 0.50: exact in cents.
  const long cents = std::lround(static_cast<double>(amount) * 100.0);
  std::string whole = std::to_string(cents / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) {
    whole.insert(static_cast<std::size_t>(at), ",");
  }
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%02ld", cents % 100);
  std::string text = whole + fraction;
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string totalText(float total) {
  if (total > 99998.0f) return "$------.--";
  return "$" + amountText(total, 9);
}

}  // namespace e2e::tallybook
