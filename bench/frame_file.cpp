// SPDX-License-Identifier: MIT
#include "bench/frame_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

// A plain byte layout (no struct dumps), so padding or a compiler change
// cannot make the two programs disagree: per frame, three bytes per cell
// (code, foreground, background), then cursor row, column and visibility.
constexpr char kMagic[8] = {'B', 'F', 'R', 'A', 'M', 'E', 'S', '1'};
constexpr std::size_t kCellBytes = 3;
constexpr std::size_t kFrameBytes = console::kRows * console::kColumns * kCellBytes + 3;

std::string encode(const console::Frame& frame) {
  std::string out;
  out.reserve(kFrameBytes);
  for (const console::Cell& cell : frame.cells) {
    out += static_cast<char>(cell.code);
    out += static_cast<char>(cell.foreground);
    out += static_cast<char>(cell.background);
  }
  out += static_cast<char>(frame.cursorRow);
  out += static_cast<char>(frame.cursorColumn);
  out += static_cast<char>(frame.cursorVisible ? 1 : 0);
  return out;
}

console::Frame decode(const std::string& bytes) {
  auto byte = [&bytes](std::size_t index) { return static_cast<std::uint8_t>(bytes[index]); };
  console::Frame frame;
  std::size_t at = 0;
  for (console::Cell& cell : frame.cells) {
    cell.code = byte(at);
    cell.foreground = byte(at + 1);
    cell.background = byte(at + 2);
    at += kCellBytes;
  }
  frame.cursorRow = byte(at);
  frame.cursorColumn = byte(at + 1);
  frame.cursorVisible = byte(at + 2) != 0;
  return frame;
}

}  // namespace

void writeFrames(const std::string& path, const std::vector<console::Frame>& frames) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(kMagic, sizeof kMagic);
  for (const console::Frame& frame : frames) {
    const std::string bytes = encode(frame);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::vector<console::Frame> readFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[sizeof kMagic] = {};
  if (!in.read(magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, kMagic)) {
    throw std::runtime_error("not a frame file: " + path);
  }
  std::vector<console::Frame> frames;
  std::string bytes(kFrameBytes, '\0');
  while (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    frames.push_back(decode(bytes));
  }
  if (in.gcount() != 0) throw std::runtime_error("truncated frame file: " + path);
  return frames;
}

}  // namespace bench
