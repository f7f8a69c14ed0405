// SPDX-License-Identifier: MIT
#include "bench/report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// The rows of a script in order of first appearance.
std::vector<std::string> rowsOf(const Script& script) {
  std::vector<std::string> rows;
  for (const Step& step : script.steps) {
    if (step.row.empty()) continue;
    if (std::find(rows.begin(), rows.end(), step.row) == rows.end()) rows.push_back(step.row);
  }
  return rows;
}

bool isEscapeRow(const Script& script, const std::string& row) {
  for (const Step& step : script.steps) {
    if (step.row == row) return step.escape;
  }
  return false;
}

// Wall and CPU samples of every complete step under `row`.
void samplesOf(const Script& script, const std::vector<SessionTiming>& runs,
               const Transcript& transcript, const std::string& row, std::vector<double>& wall,
               std::vector<double>& cpu) {
  for (const SessionTiming& run : runs) {
    for (std::size_t index = 0; index < run.steps.size(); ++index) {
      if (script.steps[index].row != row || !run.steps[index].complete) continue;
      if (!transcript[index + 1].empty()) wall.push_back(run.steps[index].wallMs);
      cpu.push_back(run.steps[index].cpuMs);
    }
  }
}

std::string wallAndCpu(double wall, double cpu) {
  return "wall " + formatMs(wall) + ", CPU " + formatMs(cpu);
}

void addStartUpRows(const Subject& subject, std::vector<Row>& rows) {
  std::vector<double> ours;
  std::vector<double> peer;
  for (const SessionTiming& run : subject.programRuns) {
    if (run.startUpComplete) ours.push_back(run.startUpMs);
  }
  for (const SessionTiming& run : subject.peerRuns) {
    if (run.startUpComplete) peer.push_back(run.startUpMs);
  }
  const double measured = median(ours);
  const double trivial = median(subject.trivialStartUps);
  char extra[32];
  std::snprintf(extra, sizeof extra, " (%+.3f ms)", measured - trivial);
  rows.push_back(Row{"start-up to first complete frame", subject.script.program, formatMs(measured),
                     formatMs(median(peer)), "trivial program " + formatMs(trivial),
                     formatRatio(measured / trivial) + extra, "trivial + 2 ms",
                     yesNo(measured - trivial <= 2.0)});
}

void addKeyRows(const Subject& subject, std::vector<Row>& rows) {
  for (const std::string& row : rowsOf(subject.script)) {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> peerWall;
    std::vector<double> peerCpu;
    samplesOf(subject.script, subject.programRuns, subject.programTranscript, row, wall, cpu);
    samplesOf(subject.script, subject.peerRuns, subject.peerTranscript, row, peerWall, peerCpu);
    const bool escape = isEscapeRow(subject.script, row);
    const double ourWall = median(wall);
    const double ourCpu = median(cpu);
    const double theirCpu = median(peerCpu);
    rows.push_back(Row{
        std::string(escape ? "ESC" : "key") + " to complete frame: " + row, subject.script.program,
        wallAndCpu(ourWall, ourCpu), wallAndCpu(median(peerWall), theirCpu),
        escape ? "lone-ESC timeout 25 ms" : "n=" + std::to_string(cpu.size()),
        theirCpu > 0 ? formatRatio(ourCpu / theirCpu) + " peer CPU" : "-",
        escape ? "wall < 50 ms" : "CPU < 1 ms", yesNo(escape ? ourWall < 50.0 : ourCpu < 1.0)});
  }
}

struct IdealSizes {
  std::size_t cells = 0;
  std::size_t withErase = 0;
};

Row bytesRow(const std::string& figure, const std::string& program, std::size_t count,
             std::size_t ours, std::size_t peer, IdealSizes best) {
  const std::size_t ideal = best.cells;
  auto perUpdate = [count](std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, count == 1 ? "%.0f B" : "%.1f B",
                  static_cast<double>(bytes) / static_cast<double>(count));
    return std::string(text);
  };
  // The goal is the yardstick that may erase, the smallest of the two.
  const double toErase = static_cast<double>(ours) / static_cast<double>(best.withErase);
  const double toPeer = static_cast<double>(ours) / static_cast<double>(peer);
  std::string reference = "ideal " + perUpdate(ideal);
  if (best.withErase < ideal) reference += " (with an erase " + perUpdate(best.withErase) + ")";
  return Row{figure,
             program,
             perUpdate(ours),
             perUpdate(peer),
             reference,
             formatRatio(toErase) + " with an erase, " + formatRatio(toPeer) + " peer",
             "<= peer, <= 1.1x with an erase",
             yesNo(ours <= peer && toErase <= 1.1)};
}

void addByteRows(const Subject& subject, std::vector<Row>& rows) {
  rows.push_back(
      bytesRow("bytes per update: " + subject.script.startRow, subject.script.program, 1,
               subject.programTranscript[0].size(), subject.peerTranscript[0].size(),
               IdealSizes{subject.ideal[0].cells.size(), subject.ideal[0].withErase.size()}));
  for (const std::string& row : rowsOf(subject.script)) {
    std::size_t count = 0;
    std::size_t ours = 0;
    std::size_t peer = 0;
    IdealSizes ideal;
    for (std::size_t index = 0; index < subject.script.steps.size(); ++index) {
      if (subject.script.steps[index].row != row) continue;
      ++count;
      ours += subject.programTranscript[index + 1].size();
      peer += subject.peerTranscript[index + 1].size();
      ideal.cells += subject.ideal[index + 1].cells.size();
      ideal.withErase += subject.ideal[index + 1].withErase.size();
    }
    std::string figure = "bytes per update: " + row;
    if (count > 1) figure += " (mean of " + std::to_string(count) + ")";
    rows.push_back(bytesRow(figure, subject.script.program, count, ours, peer, ideal));
  }
}

void addIdleAndMemoryRows(const Subject& subject, int idleSeconds, std::vector<Row>& rows) {
  auto idle = [](const IdleCost& cost) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld ticks (%.3f ms on CPU)", cost.ticks, cost.scheduledMs);
    return std::string(text);
  };
  rows.push_back(Row{"idle CPU over " + std::to_string(idleSeconds) + " s on the first screen",
                     subject.script.program, idle(subject.programIdle), idle(subject.peerIdle),
                     "clock tick " + std::to_string(1000 / ::sysconf(_SC_CLK_TCK)) + " ms", "-",
                     "0 ticks", yesNo(subject.programIdle.ticks == 0)});

  std::vector<double> ours;
  std::vector<double> peer;
  for (const SessionTiming& run : subject.programRuns) {
    if (run.maxResidentKiB) ours.push_back(static_cast<double>(*run.maxResidentKiB));
  }
  for (const SessionTiming& run : subject.peerRuns) {
    if (run.maxResidentKiB) peer.push_back(static_cast<double>(*run.maxResidentKiB));
  }
  auto mebibytes = [](double kibibytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", kibibytes / 1024.0);
    return std::string(text);
  };
  rows.push_back(Row{"peak resident memory, scripted session", subject.script.program,
                     mebibytes(median(ours)), mebibytes(median(peer)),
                     "trivial program " + mebibytes(median(subject.trivialResidentKiB)),
                     formatRatio(median(ours) / median(peer)) + " peer", "beside the peer's", "-"});
}

std::size_t incompleteSteps(const std::vector<SessionTiming>& runs, std::size_t& total) {
  std::size_t incomplete = 0;
  for (const SessionTiming& run : runs) {
    total += run.steps.size() + 1;
    if (!run.startUpComplete) ++incomplete;
    for (const StepTiming& step : run.steps) {
      if (!step.complete) ++incomplete;
    }
  }
  return incomplete;
}

}  // namespace

std::vector<Row> tableRows(const std::vector<Subject>& subjects, int idleSeconds) {
  std::vector<Row> rows;
  for (const Subject& subject : subjects) addStartUpRows(subject, rows);
  for (const Subject& subject : subjects) addKeyRows(subject, rows);
  for (const Subject& subject : subjects) addByteRows(subject, rows);
  for (const Subject& subject : subjects) addIdleAndMemoryRows(subject, idleSeconds, rows);
  return rows;
}

std::string completenessNote(const std::vector<Subject>& subjects, int runs) {
  std::string note = "Medians of " + std::to_string(runs) +
                     " runs on an 80x25 pseudo-terminal, TERM=xterm-256color. Frames whose bytes "
                     "differed from the recording (left out):";
  for (const Subject& subject : subjects) {
    std::size_t total = 0;
    const std::size_t ours = incompleteSteps(subject.programRuns, total);
    std::size_t peerTotal = 0;
    const std::size_t peer = incompleteSteps(subject.peerRuns, peerTotal);
    note += " " + subject.script.program + " " + std::to_string(ours) + " of " +
            std::to_string(total) + ", its peer " + std::to_string(peer) + " of " +
            std::to_string(peerTotal) + ";";
  }
  note.back() = '.';
  return note + "\n";
}

}  // namespace bench
