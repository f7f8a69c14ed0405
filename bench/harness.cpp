// SPDX-License-Identifier: MIT
// The benchmark harness: runs fablewick, tallybook and an ncurses peer that
// shows the same screens, each on a pseudo-terminal of its own with the key
// sequences a terminal sends, and prints one table of medians and ratios.
//
//   bench_harness [--runs N] [--idle SECONDS] [--dump FOLDER]
//
// --dump keeps, per program, what it wrote at start-up and after each key
// (NAME.K.out, NAME-peer.K.out) and the screens themselves (NAME.frames),
// for a closer look at the bytes.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame_file.h"
#include "bench/ideal_encoder.h"
#include "bench/report.h"
#include "bench/scripts.h"
#include "bench/session.h"
#include "bench/slow_link.h"
#include "bench/table.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

struct Options {
  int runs = 21;
  int idleSeconds = 10;
  std::string dumpFolder;  // where to keep the recorded output, if anywhere
};

std::vector<std::string> environment(const std::string& folder) {
  std::vector<std::string> variables = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                                        "HOME=" + folder};
  // The programs show today's date: the same zone as the captured screens.
  if (const char* zone = std::getenv("TZ")) variables.push_back(std::string("TZ=") + zone);
  return variables;
}

Target makeTarget(std::string name, std::vector<std::string> argv, const std::string& folder,
                  bool endsByKey) {
  return Target{std::move(name), Launch{std::move(argv), environment(folder), folder}, endsByKey};
}

void prepare(Subject& subject, const std::string& folder, const std::string& peerBinary) {
  subject.frames = captureFrames(subject.script);
  if (subject.frames.size() != subject.script.steps.size() + 1) {
    throw std::runtime_error(subject.script.program + ": the script and the program's key reads " +
                             "disagree (" + std::to_string(subject.frames.size() - 1) +
                             " keys read of " + std::to_string(subject.script.steps.size()) + ")");
  }
  for (std::size_t index = 0; index < subject.script.steps.size(); ++index) {
    if (subject.frames[index] == subject.frames[index + 1]) {
      std::fprintf(stderr, "note: %s key %zu (%s) changes nothing on the screen\n",
                   subject.script.program.c_str(), index + 1,
                   subject.script.steps[index].row.c_str());
    }
  }
  const std::string frameFile = folder + "/" + subject.script.program + ".frames";
  writeFrames(frameFile, subject.frames);
  // The pseudo-terminal is an xterm-256color: the programs name colours as
  // the 256-colour palette's entries, and so does the yardstick.
  IdealEncoder encoder(console::ColourForm::Indexed);
  subject.ideal.push_back(encoder.first(subject.frames[0]));
  for (std::size_t index = 1; index < subject.frames.size(); ++index) {
    subject.ideal.push_back(encoder.next(subject.frames[index]));
  }
  subject.peer = makeTarget("ncurses peer", {peerBinary, frameFile}, folder, true);
}

std::vector<Subject> makeSubjects(const std::string& folder) {
  std::vector<Subject> subjects(2);
  subjects[0].script = fablewickScript();
  subjects[0].program = makeTarget("fablewick", {FABLEWICK_BINARY}, folder, false);
  subjects[1].script = tallybookScript();
  subjects[1].program = makeTarget("tallybook", {TALLYBOOK_BINARY}, folder, false);
  for (Subject& subject : subjects) prepare(subject, folder, PEER_BINARY);
  return subjects;
}

// All programs at once, each on its first screen, for `seconds`.
void measureIdle(std::vector<Subject>& subjects, int seconds) {
  std::vector<std::unique_ptr<PtyProcess>> processes;
  for (Subject& subject : subjects) {
    processes.push_back(std::make_unique<PtyProcess>(subject.program.launch));
    processes.push_back(std::make_unique<PtyProcess>(subject.peer.launch));
  }
  for (auto& process : processes) {
    process->readUntilQuiet(process->started(), std::chrono::milliseconds(300),
                            std::chrono::seconds(3));
  }
  std::vector<CpuTime> before;
  for (auto& process : processes) before.push_back(process->cpu());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  for (std::size_t index = 0; index < processes.size(); ++index) {
    const CpuTime after = processes[index]->cpu();
    IdleCost& cost =
        index % 2 == 0 ? subjects[index / 2].programIdle : subjects[index / 2].peerIdle;
    cost.ticks = after.ticks - before[index].ticks;
    cost.scheduledMs =
        std::chrono::duration<double, std::milli>(after.scheduled - before[index].scheduled)
            .count();
    if (index % 2 == 1) processes[index]->send("q");
    processes[index]->signal(SIGTERM);
    processes[index]->waitForEnd(std::chrono::seconds(3));
  }
}

void dump(const std::vector<Subject>& subjects, const std::string& folder,
          const std::string& into) {
  fs::create_directories(into);
  auto save = [&into](const std::string& name, const std::string& bytes) {
    std::ofstream(into + "/" + name, std::ios::binary) << bytes;
  };
  for (const Subject& subject : subjects) {
    const std::string& name = subject.script.program;
    for (std::size_t index = 0; index < subject.programTranscript.size(); ++index) {
      save(name + "." + std::to_string(index) + ".out", subject.programTranscript[index]);
      save(name + "-peer." + std::to_string(index) + ".out", subject.peerTranscript[index]);
    }
    fs::copy_file(folder + "/" + name + ".frames", into + "/" + name + ".frames",
                  fs::copy_options::overwrite_existing);
  }
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument == "--dump" && index + 1 < argc) {
      options.dumpFolder = argv[++index];
    } else if ((argument == "--runs" || argument == "--idle") && index + 1 < argc) {
      const int value = std::atoi(argv[++index]);
      if (value < 1) throw std::runtime_error(argument + " needs a positive number");
      (argument == "--runs" ? options.runs : options.idleSeconds) = value;
    } else {
      throw std::runtime_error("usage: bench_harness [--runs N] [--idle SECONDS] [--dump FOLDER]");
    }
  }
  return options;
}

// The trivial program, writing as many bytes as the product's first frame.
void timeTrivialStartUp(Subject& subject, const std::string& folder) {
  const std::size_t count = subject.programTranscript[0].size();
  const Target trivial =
      makeTarget("trivial", {ONE_FRAME_BINARY, std::to_string(count)}, folder, true);
  if (const std::optional<StartUp> startUp = timeStartUp(trivial, count)) {
    subject.trivialStartUps.push_back(startUp->ms);
    subject.trivialResidentKiB.push_back(static_cast<double>(startUp->maxResidentKiB));
  }
}

// The programs' current folder and the frame files, gone on every way out.
struct TemporaryFolder {
  std::string path;
  TemporaryFolder() {
    char name[] = "/tmp/fwtb-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

int run(const Options& options) {
  const TemporaryFolder scratch;
  const std::string& folder = scratch.path;
  // The catalogue reads its descriptions from the current folder.
  std::error_code ignored;
  fs::create_symlink(CATDB_FILE, folder + "/catdb.dat", ignored);

  std::vector<Subject> subjects = makeSubjects(folder);
  for (Subject& subject : subjects) {
    std::fprintf(stderr, "recording %s and its peer...\n", subject.script.program.c_str());
    subject.programTranscript = recordTranscript(subject.program, subject.script.steps);
    subject.peerTranscript = recordTranscript(subject.peer, subject.script.steps);
  }
  if (!options.dumpFolder.empty()) dump(subjects, folder, options.dumpFolder);
  std::fprintf(stderr, "timing %d runs...\n", options.runs);
  for (int round = 0; round < options.runs; ++round) {
    // Interleaved, so that a noisy neighbour weighs on all alike. The
    // trivial program runs just before and just after the product it is
    // compared with: whichever starts first after a pause pays a little
    // for cold caches.
    for (Subject& subject : subjects) {
      timeTrivialStartUp(subject, folder);
      subject.programRuns.push_back(
          timeSession(subject.program, subject.script.steps, subject.programTranscript));
      timeTrivialStartUp(subject, folder);
      subject.peerRuns.push_back(
          timeSession(subject.peer, subject.script.steps, subject.peerTranscript));
    }
  }
  std::fprintf(stderr, "idling %d s...\n", options.idleSeconds);
  measureIdle(subjects, options.idleSeconds);

  std::fputs(formatTable(tableRows(subjects, options.idleSeconds)).c_str(), stdout);
  std::printf("\n%s", completenessNote(subjects, options.runs).c_str());

  std::fprintf(stderr, "a slow link and the kitty keyboard protocol...\n");
  constexpr std::size_t k9600Baud = 960;  // bytes a second, 10 bits a byte
  // An odd count, so the burst ends on another page than it began.
  const TypeAhead typeAhead = measureTypeAhead(folder, 101, k9600Baud);
  const double kittyEscape = measureKittyEscape(folder, options.runs);
  std::printf(
      "\nfablewick, %d page turns typed ahead on a story page, output taken at 9600 baud: "
      "%zu bytes, the last %.2f s after the keys%s.\n"
      "fablewick, ESC as the kitty keyboard protocol sends it (ESCDELAY=10000), story page -> "
      "menu: %s to the complete frame (median of %d).\n",
      typeAhead.keys, typeAhead.bytes, typeAhead.drainSeconds,
      typeAhead.complete ? "" : " (cut off)", formatMs(kittyEscape).c_str(), options.runs);

  return 0;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  try {
    return bench::run(bench::parseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_harness: %s\n", error.what());
    return 1;
  }
}
