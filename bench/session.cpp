// SPDX-License-Identifier: MIT
#include "bench/session.h"

#include <csignal>
#include <thread>

namespace bench {

namespace {

using std::chrono::milliseconds;

// Output quiet this long means the screen is settled. A lone ESC is only
// acted on after the programs' 25 ms sequence timeout, well inside this.
constexpr milliseconds kQuiet{150};
constexpr milliseconds kStartUpQuiet{300};
constexpr milliseconds kPatience{3000};
// Between keys: the program is back waiting in select() well before this,
// so each key meets an idle program, as a typist's would, and the CPU
// sample taken here holds all the work of the previous key.
constexpr milliseconds kSettle{2};

double millis(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void finish(PtyProcess& process, const Target& target) {
  if (target.endsByKey) {
    // Return too: the trivial program reads its terminal as it finds it,
    // in line mode.
    process.send("q\r");
  } else {
    process.signal(SIGTERM);
  }
}

}  // namespace

Transcript recordTranscript(const Target& target, const std::vector<Step>& steps) {
  PtyProcess process(target.launch);
  Transcript transcript;
  transcript.push_back(process.readUntilQuiet(process.started(), kStartUpQuiet, kPatience).bytes);
  for (const Step& step : steps) {
    const Clock::time_point sent = process.send(step.bytes);
    transcript.push_back(process.readUntilQuiet(sent, kQuiet, kPatience).bytes);
  }
  finish(process, target);
  process.waitForEnd(kPatience);
  return transcript;
}

SessionTiming timeSession(const Target& target, const std::vector<Step>& steps,
                          const Transcript& transcript) {
  SessionTiming timing;
  PtyProcess process(target.launch);
  const Arrival first = process.readCount(transcript.at(0).size(), kPatience);
  timing.startUpMs = millis(first.last - process.started());
  timing.startUpComplete = first.complete && first.bytes == transcript[0];

  // On-CPU time before each key and after the last: the differences are
  // what each key cost, whatever the program did after its write.
  std::vector<Clock::duration> cpu;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    std::this_thread::sleep_for(kSettle);
    // Anything still coming belongs to the previous frame: it was not
    // complete when it seemed to be.
    if (process.drain() != 0 && index > 0) timing.steps.back().complete = false;
    cpu.push_back(process.cpu().scheduled);
    StepTiming step;
    const std::string& expected = transcript.at(index + 1);
    const Clock::time_point sent = process.send(steps[index].bytes);
    if (expected.empty()) {
      // A key that changes nothing on the screen has no frame to wait for.
      std::this_thread::sleep_for(steps[index].escape ? milliseconds(40) : milliseconds(5));
      step.complete = true;
    } else {
      const Arrival arrival = process.readCount(expected.size(), kPatience);
      step.wallMs = millis(arrival.last - sent);
      step.complete = arrival.complete && arrival.bytes == expected;
    }
    timing.steps.push_back(step);
  }
  std::this_thread::sleep_for(kSettle);
  if (process.drain() != 0 && !timing.steps.empty()) timing.steps.back().complete = false;
  cpu.push_back(process.cpu().scheduled);
  for (std::size_t index = 0; index < timing.steps.size(); ++index) {
    timing.steps[index].cpuMs = millis(cpu[index + 1] - cpu[index]);
  }
  finish(process, target);
  if (const std::optional<rusage> usage = process.waitForEnd(kPatience)) {
    timing.maxResidentKiB = usage->ru_maxrss;
  }
  return timing;
}

std::optional<StartUp> timeStartUp(const Target& target, std::size_t count) {
  PtyProcess process(target.launch);
  const Arrival arrival = process.readCount(count, kPatience);
  finish(process, target);
  const std::optional<rusage> usage = process.waitForEnd(kPatience);
  if (!arrival.complete || !usage) return std::nullopt;
  return StartUp{millis(arrival.last - process.started()), usage->ru_maxrss};
}

}  // namespace bench
