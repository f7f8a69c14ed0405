// SPDX-License-Identifier: MIT
#include "bench/slow_link.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "bench/pty_process.h"
#include "bench/table.h"

namespace bench {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::string_view kPgDn = "\x1b[6~";
constexpr std::string_view kPgUp = "\x1b[5~";

Launch fablewickIn(const std::string& folder, std::vector<std::string> extra = {}) {
  Launch launch;
  launch.argv = {FABLEWICK_BINARY};
  launch.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                        "HOME=" + folder};
  for (std::string& variable : extra) launch.environment.push_back(std::move(variable));
  launch.folder = folder;
  return launch;
}

// From the title screen to page 1 of the first story, each step let settle.
void openFirstStory(PtyProcess& program) {
  const auto settle = [&program] {
    program.readUntilQuiet(Clock::now(), milliseconds(150), seconds(5));
  };
  settle();
  for (std::string_view keys : {" ", "mary\r", "tom\r", "obgpcs", "1"}) {
    program.send(keys);
    settle();
  }
}

}  // namespace

TypeAhead measureTypeAhead(const std::string& folder, int turns, std::size_t bytesPerSecond) {
  PtyProcess program(fablewickIn(folder));
  openFirstStory(program);
  std::string keys;
  for (int turn = 0; turn < turns; ++turn) keys += turn % 2 == 0 ? kPgDn : kPgUp;
  TypeAhead figures;
  figures.keys = turns;
  const Clock::time_point sent = program.send(keys);
  const Arrival arrival =
      program.readUntilQuiet(sent, milliseconds(500), seconds(300), bytesPerSecond);
  figures.bytes = arrival.bytes.size();
  figures.complete = arrival.complete;
  figures.drainSeconds = std::chrono::duration<double>(arrival.last - sent).count();
  program.send("\x1b\x1b\x1b\x1b");
  program.waitForEnd(seconds(5));
  return figures;
}

double measureKittyEscape(const std::string& folder, int runs) {
  std::vector<double> samples;
  for (int run = 0; run < runs; ++run) {
    PtyProcess program(fablewickIn(folder, {"ESCDELAY=10000"}));
    program.send("\x1b[?1u");  // the terminal's answer to the query
    openFirstStory(program);
    const Clock::time_point sent = program.send("\x1b[27u");
    const Arrival frame = program.readUntilQuiet(sent, milliseconds(200), seconds(15));
    if (!frame.complete || frame.bytes.empty()) throw std::runtime_error("no frame after ESC");
    samples.push_back(std::chrono::duration<double, std::milli>(frame.last - sent).count());
    program.send("\x1b[27u\x1b[27u");
    program.waitForEnd(seconds(5));
  }
  return median(samples);
}

}  // namespace bench
