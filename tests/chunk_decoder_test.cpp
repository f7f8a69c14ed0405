// SPDX-License-Identifier: MIT
// Keys from the browser's terminal widget: each input event is decoded
// whole, with nothing left waiting for a timeout.
#include "web/chunk_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/mouse.h"

namespace {

using console::extendedKey;
using console::KeyCode;
using console::ordinaryKey;
using Keys = std::vector<KeyCode>;
namespace scan = console::scan;

Keys decodeChunks(const std::vector<std::string>& chunks) {
  web::ChunkDecoder decoder;
  Keys keys;
  for (const std::string& chunk : chunks) {
    for (KeyCode& key : decoder.decode(chunk)) keys.push_back(std::move(key));
  }
  return keys;
}

struct ChunkCase {
  const char* what;
  std::vector<std::string> chunks;
  Keys keys;
};

// What the widget sends for the keys both programs use (its onData bytes,
// the same as xterm's), and what the page's own key buttons send.
const ChunkCase kChunks[] = {
    {"ESC alone is the ESC key at once", {"\x1b"}, {ordinaryKey(27)}},
    {"F1", {"\x1bOP"}, {extendedKey(scan::kF1)}},
    {"F2", {"\x1bOQ"}, {extendedKey(scan::kF2)}},
    {"PgUp", {"\x1b[5~"}, {extendedKey(scan::kPgUp)}},
    {"PgDn", {"\x1b[6~"}, {extendedKey(scan::kPgDn)}},
    {"Up", {"\x1b[A"}, {extendedKey(scan::kUp)}},
    {"Down", {"\x1b[B"}, {extendedKey(scan::kDown)}},
    {"Right", {"\x1b[C"}, {extendedKey(scan::kRight)}},
    {"Left", {"\x1b[D"}, {extendedKey(scan::kLeft)}},
    {"Up in application cursor mode", {"\x1bOA"}, {extendedKey(scan::kUp)}},
    {"Enter", {"\r"}, {ordinaryKey(13)}},
    {"Backspace as the widget sends it", {"\x7f"}, {ordinaryKey(8)}},
    {"a typed letter", {"k"}, {ordinaryKey('k')}},
    {"a typed accented letter becomes its CP437 code", {"\xc3\xa9"}, {ordinaryKey(130)}},
    {"a paste is every key in turn",
     {"Ann\r"},
     {ordinaryKey('A'), ordinaryKey('n'), ordinaryKey('n'), ordinaryKey(13)}},
    {"ESC pressed twice", {"\x1b", "\x1b"}, {ordinaryKey(27), ordinaryKey(27)}},
    // A key event never arrives split, so an ESC that ends one chunk is the
    // ESC key, whatever the next chunk starts with.
    {"ESC, then a bracket and a letter typed",
     {"\x1b", "[A"},
     {ordinaryKey(27), ordinaryKey('['), ordinaryKey('A')}},
    {"ESC, then a digit typed", {"\x1b", "5"}, {ordinaryKey(27), ordinaryKey('5')}},
    {"a click as the widget reports it",
     {"\x1b[<0;12;5M", "\x1b[<0;12;5m"},
     {console::mouseKey({console::MouseEvent::Kind::kPress, 5, 12}),
      console::mouseKey({console::MouseEvent::Kind::kRelease, 5, 12})}},
    {"keys around a mouse report keep their order",
     {"a", "\x1b[<0;12;5m", "b"},
     {ordinaryKey('a'), console::mouseKey({console::MouseEvent::Kind::kRelease, 5, 12}),
      ordinaryKey('b')}},
    {"motion gives nothing", {"\x1b[<32;12;5M"}, {}},
    {"an unfinished sequence is dropped, the next key still comes",
     {"\x1b[1;", "x"},
     {ordinaryKey('x')}},
};

TEST(ChunkDecoder, DecodesEachChunkWholeAndAtOnce) {
  for (const ChunkCase& chunkCase : kChunks) {
    EXPECT_EQ(decodeChunks(chunkCase.chunks), chunkCase.keys) << chunkCase.what;
  }
}

TEST(ChunkDecoder, GoesOnDecodingAfterManyChunks) {
  // Its own clock moves on with every chunk; a long session must not end
  // up holding keys back or settling sequences early.
  web::ChunkDecoder decoder;
  for (int i = 0; i < 100000; ++i) decoder.decode("\x1b");
  EXPECT_EQ(decoder.decode("\x1b[6~"), Keys{extendedKey(scan::kPgDn)});
  EXPECT_EQ(decoder.decode("\x1b"), Keys{ordinaryKey(27)});
}

}  // namespace
