// SPDX-License-Identifier: MIT
#include "catalogue/publisher_texts.h"

namespace catalogue {

extern constexpr std::string_view kHeaderLine = "Wrenfield Classroom Software";

extern constexpr std::string_view kContactLine =
    "Wrenfield Classroom Software, 412 Elm St, Oxbury, WK 00417";

extern constexpr std::array<std::string_view, kCustomProgramsLineCount> kCustomProgramsText = {
    " Wrenfield Classroom Software will write a database program to order for your",
    " school, your district office or your own classroom.  If you keep records on",
    " index cards, in ledgers or on a wall chart, we can very likely put them on",
    " your computer, with screens that follow the way you already work and reports",
    " that print on the forms you already use.  Tell us what you need and we will",
    " quote you a price for the finished program.  If it is a program that many",
    " schools could use, and you let us keep the rights to sell it to others, we",
    " can often write it for you at a very low cost.",
    "",
    " We welcome requests and ideas from teachers, librarians, school nurses,",
    " coaches, secretaries and principals.  Many of the programs in this catalog",
    " began as a note from a teacher who was tired of doing the same job by hand",
    " every week.  A short letter telling us what the program should keep track",
    " of, what it should print and who will use it is all we need to begin; a",
    " copy of the paper form you use now helps a great deal.  We will write back",
    " with our questions, a plan and a price before any work is done, and you owe",
    " us nothing until you say yes.  Have an idea for a program you would like to",
    " see in our next catalog?  We would like to hear that, too.",
    " Write to us today at wrenfield@example.com",
};

extern constexpr std::array<std::string_view, 3> kRemittanceLines = {
    "Wrenfield Classroom Software",
    "412 Elm Street",
    "Oxbury, WK 00417",
};

extern constexpr std::string_view kEnquiryAddress = "wrenfield@example.com";

// The screen positions these texts are drawn at leave no room for longer
// ones; a wrong length would shift or wrap a whole screen.
static_assert(kHeaderLine.size() == 28);
static_assert(kContactLine.size() == 58);

}  // namespace catalogue
