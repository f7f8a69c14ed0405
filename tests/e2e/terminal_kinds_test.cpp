// SPDX-License-Identifier: MIT
// Terminals and locales beyond the usual UTF-8 xterm: no cursor addressing,
// no colours, no UTF-8, no alternate screen, a terminal that speaks the
// kitty keyboard protocol, replies arriving among the keys, a slow link's
// type-ahead.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "pty_program.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

bool onScreen(const VirtualScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(TerminalKinds, ATerminalThatCannotPlaceTheCursorIsRefusedInOneLine) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    const char* says;
  };
  const Case cases[] = {
      {"TERM=dumb", {"TERM=dumb"}, "cannot place the cursor"},
      {"TERM unset", {"TERM"}, "TERM is not set"},
  };
  for (const Case& c : cases) {
    for (const char* binary : {FABLEWICK_BINARY, TALLYBOOK_BINARY}) {
      SCOPED_TRACE(std::string(c.what) + " " + binary);
      ScratchFolder folder;
      Launch how;
      how.binary = binary;
      how.environment = c.environment;
      PtyProgram program(folder, how);
      const std::optional<ExitStatus> status = program.waitForExit();
      ASSERT_TRUE(status.has_value());
      EXPECT_TRUE(status->exited);
      EXPECT_EQ(status->code, 2);
      const std::string& output = program.output();
      EXPECT_NE(output.find(c.says), std::string::npos) << output;
      EXPECT_EQ(output.find('\x1b'), std::string::npos) << "no escape sequence at all";
      EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
  }
}

TEST(TerminalKinds, WithoutColoursTheHighlightAndBarsShowInReverseVideo) {
  for (const char* setting : {"NO_COLOR=1", "TERM=vt220"}) {
    SCOPED_TRACE(setting);
    ScratchFolder folder;
    Launch how = tallybook::launch();
    how.environment = {setting};
    auto program = tallybook::start(folder, how);
    tallybook::openCategory(*program, '1');
    const VirtualScreen& screen = program->screen();
    const tallybook::Place first = tallybook::placeOf(1);
    const tallybook::Place second = tallybook::placeOf(2);
    // Colours are gone: no cell has one.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const ScreenCell cell = screen.cell(row, column);
        ASSERT_EQ(cell.foreground, kDefaultColour) << row << "," << column;
        ASSERT_EQ(cell.background, kDefaultColour) << row << "," << column;
      }
    }
    // The screen's own background shows as the terminal's; the highlighted
    // quantity stands out in reverse video.
    EXPECT_FALSE(screen.cell(first.row, first.titleColumn).reverse) << screen.dump();
    EXPECT_TRUE(screen.cell(first.row, first.fieldColumn + 2).reverse) << screen.dump();
    EXPECT_FALSE(screen.cell(second.row, second.fieldColumn + 2).reverse);
    EXPECT_TRUE(screen.cell(second.row, second.fieldColumn + 2).bold) << "a bright quantity";
    program->send(key::kDown);
    program->waitUntilStable();
    EXPECT_TRUE(screen.cell(second.row, second.fieldColumn + 2).reverse) << "the highlight moved";
    EXPECT_FALSE(screen.cell(first.row, first.fieldColumn + 2).reverse);
  }
}

// Builds a Latin-1 locale in the scratch folder, as no test can count on
// one being installed.
std::string latin1Locale(const ScratchFolder& folder) {
  const std::filesystem::path locales = folder.tmp() / "locales";
  std::filesystem::create_directories(locales);
  const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                              (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return locales.string();
}

TEST(TerminalKinds, OutsideUtf8BoxesUseTheLineDrawingSetAndTheLocalesOwnCharacters) {
  ScratchFolder folder;
  const std::string locales = latin1Locale(folder);
  ASSERT_FALSE(locales.empty()) << "localedef could not build a Latin-1 locale";
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    bool latin1;
  };
  const Case cases[] = {
      {"C", {"LANG=C"}, false},
      {"POSIX", {"LANG", "LC_ALL=POSIX"}, false},
      {"Latin-1", {"LANG=en_US.ISO-8859-1", "LOCPATH=" + locales}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder run;
    Launch how = fablewick::launch();
    how.environment = c.environment;
    how.utf8Terminal = false;
    auto program = fablewick::start(run, how);
    const VirtualScreen& screen = program->screen();
    // The title box, drawn in the line-drawing set: corners and lines, and
    // never a stand-in.
    EXPECT_TRUE(onScreen(screen, "\u250C") && onScreen(screen, "\u2500") &&
                onScreen(screen, "\u2518"))
        << screen.dump();
    EXPECT_FALSE(onScreen(screen, "?")) << screen.dump();
    for (char byte : program->output()) {
      const auto value = static_cast<unsigned char>(byte);
      ASSERT_FALSE(value >= 0x80 && value < 0xA0) << "no C1 byte";
      if (!c.latin1) {
        ASSERT_LT(value, 0x80) << "nothing but ASCII for an ASCII locale";
      }
    }
  }

  // Typed in the terminal's own set, shown and kept as typed, and saved in
  // UTF-8.
  ScratchFolder run;
  Launch how = tallybook::launch();
  how.environment = {"LANG=en_US.ISO-8859-1", "LOCPATH=" + locales};
  how.utf8Terminal = false;
  run.copyDescriptionFile();
  auto program = tallybook::start(run, how);
  tallybook::openCategory(*program, '1');
  tallybook::typeQuantity(*program, "1", 7.5f);
  tallybook::backToMenu(*program);
  tallybook::fillShipTo(*program, "Jos\xE9 M\xFCller", "1 Elm St", "Oxbury");
  // Echoed in Latin-1, which is how that terminal shows "José Müller".
  EXPECT_NE(program->output().find("Jos\xE9 M\xFCller"), std::string::npos);
  tallybook::backToMenu(*program, "S");
  const std::string saved = readFile(run.work() / "order.txt");
  EXPECT_NE(saved.find("Jos\xC3\xA9 M\xC3\xBCller"), std::string::npos) << saved;
}

TEST(TerminalKinds, OrderFormsLeaveInUtf8AsTyped) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '1');
  tallybook::typeQuantity(*program, "1", 7.5f);
  tallybook::backToMenu(*program);
  tallybook::fillShipTo(*program, "Jos\u00E9 M\u00FCller", "1 Elm St", "Oxbury");
  tallybook::backToMenu(*program, "S");
  const std::string saved = readFile(folder.work() / "order.txt");
  EXPECT_NE(saved.find("Jos\xC3\xA9 M\xC3\xBCller"), std::string::npos) << saved;
}

TEST(TerminalKinds, LeavingClearsTheScreenWhereThereIsNoAlternateScreen) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '2');
  tallybook::backToMenu(*program);
  program->send(key::kEscape);
  ASSERT_TRUE(endsRestored(*program, Millis(2000), {0}));
  // The same bytes on a terminal that ignores the alternate screen (the
  // Linux console, GNU screen by default).
  std::string bytes = program->output();
  for (const std::string mode : {"\x1b[?1049h", "\x1b[?1049l"}) {
    for (std::size_t at = bytes.find(mode); at != std::string::npos; at = bytes.find(mode)) {
      bytes.erase(at, mode.size());
    }
  }
  VirtualScreen plain(80, 25);
  plain.feed(bytes);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(plain.row(row).find_first_not_of(' '), std::string::npos) << plain.dump();
    EXPECT_EQ(plain.cell(row, 1).background, kDefaultColour);
  }
}

TEST(TerminalKinds, KeysTypedAheadAreDrawnOnce) {
  ScratchFolder folder;
  auto program = fablewick::startAtMenu(folder);
  fablewick::openStory(*program, 5);
  const std::size_t before = program->output().size();
  // Fifty times forward and back, all sent before the program reads any.
  std::string keys;
  for (int i = 0; i < 50; ++i) keys += std::string(key::kPgDn) + std::string(key::kPgUp);
  keys += key::kPgDn;
  program->press(keys);
  EXPECT_TRUE(program->waitForText(24, fablewick::kMiddleKeyBar, 1));
  const std::size_t sent = program->output().size() - before;
  // One page turn redraws about a thousand bytes; a hundred would be a
  // hundred times that.
  EXPECT_LT(sent, 5000u) << "101 page turns took " << sent << " bytes";
}

TEST(TerminalKinds, UnderTheKittyKeyboardProtocolEscActsWithoutItsWait) {
  ScratchFolder folder;
  Launch how = fablewick::launch();
  // A lone ESC would wait ten seconds for the rest of a sequence.
  how.environment = {"ESCDELAY=10000"};
  auto program = fablewick::startAtMenu(folder, {}, how);
  EXPECT_NE(program->output().find("\x1b[?u"), std::string::npos) << "the query";
  // The terminal's answer, as a kitty-protocol terminal sends it.
  program->send("\x1b[?1u");
  ASSERT_TRUE(program->waitUntilStable());
  fablewick::openStory(*program, 1);
  EXPECT_NE(program->output().find("\x1b[>1u"), std::string::npos) << "switched on";
  program->send("\x1b[27u");
  EXPECT_TRUE(program->waitForText(15, fablewick::kMenuPrompt, 0, Millis(3000)))
      << program->screen().dump();
  program->send("\x1b[27u");
  EXPECT_TRUE(program->waitForText(9, fablewick::kNamePrompt, 0, Millis(3000)))
      << program->screen().dump();
  program->send("\x1b[27u");
  ASSERT_TRUE(endsRestored(*program, Millis(3000), {0}));
  EXPECT_NE(program->output().rfind("\x1b[<u"), std::string::npos) << "switched off at the end";
}

TEST(TerminalKinds, RepliesAndStringsAmongTheKeysTypeNothing) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '1');
  // A colour reply (OSC 11), a version reply (DCS), a device-attributes
  // reply, then the digit the user typed.
  program->send("\x1b]11;rgb:0000/0000/0000\x1b\\\x1bP>|Term 1.0\x1b\\\x1b[?62;22c");
  tallybook::typeQuantity(*program, "2", 15.0f);
}

}  // namespace
}  // namespace e2e
