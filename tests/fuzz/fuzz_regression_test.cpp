// SPDX-License-Identifier: MIT
// Faults the fuzz targets turned up, kept as ordinary tests so that every
// build checks them, with or without clang.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "console/files.h"
#include "console/key_decoder.h"
#include "console/scripted_backend.h"

namespace {

// Record 2^62 + 1 of 4-byte records starts 2^64 bytes into the file: far
// past its end, so the record reads as blanks. Computed in 64 bits, that
// offset wraps around to 0 and the first record came back instead.
TEST(FuzzRegressionTest, RecordWhoseOffsetPassesSixtyFourBitsReadsAsBlanks) {
  console::ScriptedBackend backend;
  backend.files()["catdb.dat"] = "ABCDEFGH";
  console::RandomFile file(backend, "catdb.dat", 4, false);
  file.defineFields({4});
  file.readRecord((std::int64_t{1} << 62) + 1);
  EXPECT_EQ(file.field(0), "    ");
  // The last record number there is, likewise.
  file.readRecord(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(file.field(0), "    ");
}

// The kitty keyboard protocol's report of code 0 came out as a NUL key,
// which no PC key is: Ctrl-@ is reported as an extended key (scan code 3).
TEST(FuzzRegressionTest, AKittyReportOfCodeZeroIsCtrlAt) {
  console::KeyDecoder decoder;
  const console::KeyDecoder::Clock::time_point now{};
  decoder.feed("\x1b[0u\x1b[0;5u", now);
  EXPECT_EQ(decoder.next(now), console::InputEvent(console::extendedKey(3)));
  EXPECT_EQ(decoder.next(now), console::InputEvent(console::extendedKey(3)));
  EXPECT_EQ(decoder.next(now), std::nullopt);
}

// Ctrl+Backspace reported by the kitty protocol came out as DEL, which no
// key gives (DEL from a terminal is Backspace); it now gives nothing.
TEST(FuzzRegressionTest, AKittyCtrlBackspaceIsNoDel) {
  console::KeyDecoder decoder;
  const console::KeyDecoder::Clock::time_point now{};
  decoder.feed("\x1b[127;5uq", now);
  EXPECT_EQ(decoder.next(now), console::InputEvent("q"));
  EXPECT_EQ(decoder.next(now), std::nullopt);
}

}  // namespace
