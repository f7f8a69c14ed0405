// SPDX-License-Identifier: MIT
// Sends two printouts through the console's printer, as the programs do:
// a story (title at its column, body lines, some of exactly 80 characters)
// and an order form (amounts through number templates), each ending with a
// form feed and so each a job of its own, named "Marigold and the Purple
// Dragon" and "Order form for Dana Example".
//
//   print_job_driver submit        hands both to the system's print path
//                                  (the default queue, or lpt1.txt here)
//   print_job_driver show story    writes the bytes of one printout to
//   print_job_driver show order    standard output, for comparison
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/failure.h"
#include "console/printer.h"
#include "terminal/print_queue.h"

namespace {

// Only printing is real here; the rest of the machine is not needed.
class PrintOnlyBackend : public console::Backend {
 public:
  explicit PrintOnlyBackend(bool submit) : submit_(submit) {}

  void printJob(std::string_view bytes, std::string_view title) override {
    if (submit_) {
      console::submitPrintJob(bytes, title);
    } else {
      jobs.emplace_back(bytes);
    }
  }

  std::vector<std::string> jobs;

  void present(const console::Frame&) override {}
  std::optional<console::InputEvent> readInput(bool) override { throw console::InputClosed(); }
  console::Date today() override { return {1997, 3, 7}; }
  void beep() override {}
  console::FileInfo inspectFile(const std::string&, bool) override { return {}; }
  std::string readFile(const std::string&, std::uint64_t, std::size_t) override {
    throw std::logic_error("no files here");
  }
  void replaceFile(const std::string&, std::string_view) override {
    throw std::logic_error("no files here");
  }
  void deleteFile(const std::string&) override { throw std::logic_error("no files here"); }

 private:
  bool submit_;
};

// 31 body lines; three are exactly 80 characters, one of them a single word
// that no one could break at a blank, so a wrap anywhere shows.
void printStory(console::Printer& printer) {
  static const char* const kBody[] = {
      "",
      "  Once upon a time a girl named Marigold lived in a small house by a brown",
      "river. Every morning she walked with her friend Barnaby to the old orchard,",
      "where the pears were green and the plums were purple.",
      "",
      "  One day they found a round purple stone under the tallest tree in the orchard,",
      "and carried it home between them, taking turns because it was very heavy indeed.",
      "",
      "  That night the stone began to glow. Marigold woke Barnaby and together they",
      "watched it turn from purple to gold and back again, slowly, like a sleepy cat.",
      "Ninety-nine-red-balloons-and-a-hundred-lemon-drops-went-rolling-down-the-lane!!!",
      "",
      "  In the morning the stone had hatched. Out came a small dragon no bigger than",
      "a teapot, with green wings and a tail that curled like a question mark.",
      "",
      "  The dragon liked carrots best of all. It ate a whole basket of them and then",
      "fell asleep in Marigold's slipper, snoring little puffs of pink smoke.",
      "",
      "  Barnaby made it a bed out of a shoe box and a square of blue blanket. They",
      "named the dragon Pip, because that was the only sound it ever made.",
      "",
      "  Pip grew a little every day. By summer it could fly to the top of the barn",
      "and back, and by autumn it could carry Marigold across the river.",
      "",
      "  When winter came, Pip kept the whole house warm. Nobody in the village had",
      "ever had such a cosy winter, and everybody came to visit the little dragon.",
      "",
      "  And every year on the day it hatched, Marigold and Barnaby baked a carrot",
      "cake with candles on it, and Pip lit every one of them with a single puff.",
      "",
      "                                  The End",
  };
  static_assert(sizeof kBody / sizeof kBody[0] == 31, "a page of 31 lines");
  printer.setJobTitle("Marigold and the Purple Dragon");
  printer.tab(27);
  printer.printLine("Marigold and the Purple Dragon");
  for (const char* line : kBody) printer.printLine(line);
  printer.formFeed();
}

void printOrderForm(console::Printer& printer) {
  struct Item {
    const char* name;
    float quantity;
    float price;
  };
  static const Item kItems[] = {
      {"Word Garden (base program)", 2, 49.95f},
      {"Word Garden: Rhymes module", 1, 19.5f},
      {"Number Hill", 12, 1234.5f},
  };
  printer.setJobTitle("Order form for Dana Example");
  printer.printLine("ORDER FORM");
  printer.printLine();
  printer.printLine("Ship to: Dana Example");
  printer.printLine("         12 Sample Road");
  printer.printLine("         Springfield 12345");
  printer.printLine();
  float total = 0;
  for (const Item& item : kItems) {
    printer.print(item.name);
    printer.tab(40);
    printer.printNumber(item.quantity, "###");
    printer.tab(50);
    printer.printNumber(item.price, "#,###.##");
    printer.tab(64);
    printer.printNumber(item.quantity * item.price, "$##,###.##");
    printer.printLine();
    total += item.quantity * item.price;
  }
  printer.printLine();
  printer.print("Total");
  printer.tab(64);
  printer.printNumber(total, "$##,###.##");
  printer.printLine();
  printer.formFeed();
}

int usage() {
  std::cerr << "usage: print_job_driver submit | show story | show order\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool submit = args.size() == 1 && args[0] == "submit";
  const bool show =
      args.size() == 2 && args[0] == "show" && (args[1] == "story" || args[1] == "order");
  if (!submit && !show) return usage();

  PrintOnlyBackend backend(submit);
  try {
    console::Printer printer(backend);
    if (submit || args[1] == "story") printStory(printer);
    if (submit || args[1] == "order") printOrderForm(printer);
  } catch (const console::Failure& failure) {
    std::cerr << "print_job_driver: " << failure.what() << '\n';
    return 1;
  }
  for (const std::string& job : backend.jobs) std::fwrite(job.data(), 1, job.size(), stdout);
  return 0;
}
