// SPDX-License-Identifier: MIT
// One scripted session of a program on a pseudo-terminal: start it, play
// the keys, and note what each key brought back, how fast, and at what cost.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bench/pty_process.h"
#include "bench/scripts.h"

namespace bench {

struct Target {
  std::string name;
  Launch launch;
  // How the program is ended once the script is over: by a key (the peer
  // ends on the key after its last frame), or by SIGTERM.
  bool endsByKey = false;
};

// What one quiet-detected session brought back: [0] the start-up output,
// [k] the output after key k. The timed sessions wait for exactly these
// byte counts, which marks a frame complete the moment its last byte comes.
using Transcript = std::vector<std::string>;

struct StepTiming {
  double wallMs = 0;      // key sent to the frame's last byte read
  double cpuMs = 0;       // the program's on-CPU time for the key
  bool complete = false;  // the expected bytes came, and only those
};

struct SessionTiming {
  double startUpMs = 0;
  bool startUpComplete = false;
  std::vector<StepTiming> steps;
  std::optional<long> maxResidentKiB;
};

// Plays the script waiting for the output to go quiet after each key:
// slow, but needs no knowledge of what comes.
Transcript recordTranscript(const Target& target, const std::vector<Step>& steps);

// Plays the script against a transcript, timing each frame.
SessionTiming timeSession(const Target& target, const std::vector<Step>& steps,
                          const Transcript& transcript);

struct StartUp {
  double ms = 0;
  long maxResidentKiB = 0;
};

// Start-up alone: from the fork to `count` bytes read; the program is then
// sent a key, which ends the trivial one. Empty when the bytes never came.
std::optional<StartUp> timeStartUp(const Target& target, std::size_t count);

}  // namespace bench
