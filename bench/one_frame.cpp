// SPDX-License-Identifier: MIT
// The trivial program start-up is measured against: it starts like any
// C++ program, writes COUNT bytes in one write(), and ends.
//
//   one_frame COUNT
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  // Plain letters: the terminal's output processing leaves them alone, so
  // the harness receives exactly COUNT bytes.
  const std::string frame(count > 0 ? static_cast<std::size_t>(count) : 0, 'x');
  std::size_t done = 0;
  while (done < frame.size()) {
    const ssize_t written = ::write(STDOUT_FILENO, frame.data() + done, frame.size() - done);
    if (written <= 0) return 1;
    done += static_cast<std::size_t>(written);
  }
  // Stay until the harness has read the frame: a program that ends at once
  // would close the terminal under its own output.
  char key;
  return ::read(STDIN_FILENO, &key, 1) >= 0 ? 0 : 1;
}
