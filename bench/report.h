// SPDX-License-Identifier: MIT
// The table's rows, from everything measured of the two programs.
#pragma once

#include <string>
#include <vector>

#include "bench/ideal_encoder.h"
#include "bench/scripts.h"
#include "bench/session.h"
#include "bench/table.h"

namespace bench {

struct IdleCost {
  long ticks = 0;
  double scheduledMs = 0;
};

// One product with its script and everything measured of it.
struct Subject {
  Script script;
  std::vector<console::Frame> frames;
  std::vector<IdealUpdate> ideal;  // [0] the first screen, [k] after key k
  Target program;
  Target peer;
  Transcript programTranscript;
  Transcript peerTranscript;
  std::vector<SessionTiming> programRuns;
  std::vector<SessionTiming> peerRuns;
  std::vector<double> trivialStartUps;
  std::vector<double> trivialResidentKiB;
  IdleCost programIdle;
  IdleCost peerIdle;
};

// All rows of the table, in its order: start-up, keys, bytes, idle and memory.
std::vector<Row> tableRows(const std::vector<Subject>& subjects, int idleSeconds);

// A line on the frames whose bytes differed from the recording (and so
// were left out of the timings).
std::string completenessNote(const std::vector<Subject>& subjects, int runs);

}  // namespace bench
