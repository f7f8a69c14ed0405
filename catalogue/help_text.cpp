// SPDX-License-Identifier: MIT
#include "catalogue/help_text.h"

#include <string>
#include <string_view>

namespace catalogue {

namespace {

constexpr std::string_view kSummary =
    "A publisher's catalogue of programs with an order form: type how many of\n"
    "each you want, read their descriptions, then print or save the order.\n"
    "Runs full screen in a terminal of at least 80 columns and 24 rows.\n";

constexpr std::string_view kKeys =
    "  1-4                on the main menu: open a category, or the custom programs\n"
    "  5, then P or S     type the ship-to lines, then print or save the order form\n"
    "  6                  empty the order\n"
    "  arrow keys         move the highlight on a category screen\n"
    "  digits             type the quantity to order (Backspace rubs out)\n"
    "  F2 or Enter        show the highlighted program's description\n"
    "  ESC                go back to the main menu; on the main menu, leave\n"
    "                     (the order is not kept: print or save it first)\n";

std::string files(const console::DataPlace& data) {
  std::string text;
  if (!data.installed.empty()) {
    text += "  catdb.dat  the descriptions: the current folder's if it has one, else\n";
    text += "             " + data.installed + "/catdb.dat\n";
  } else if (!data.build.empty()) {
    // Started from a build that was not installed: its copy is read only
    // where tallybook is started in the build's folder.
    text += "  catdb.dat  the descriptions, from the current folder (none is installed);\n";
    text += "             this build's copy, read when tallybook starts in the build's\n";
    text += "             folder (as tools/run starts it), is\n";
    text += "             " + data.build + "/catdb.dat\n";
  } else {
    text += "  catdb.dat  the descriptions, from the current folder (none is installed)\n";
  }
  text += "  order.txt  the order form, saved in the current folder\n";
  text += "  lpt1.txt   printouts, added to in the current folder when no default\n";
  text += "             print queue is set (lpstat -d); otherwise they go to that queue\n";
  return text;
}

}  // namespace

const console::ProgramAbout kTallybookAbout{"tallybook", kSummary, kKeys, files, "catdb.dat"};

}  // namespace catalogue
