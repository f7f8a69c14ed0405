// SPDX-License-Identifier: MIT
#include "catalogue/product_titles.h"

#include <array>
#include <cstddef>

namespace catalogue {
namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 60;

// Indexed by product number; slot 0 is never listed. Titles of the schools'
// screen stay within 26 characters, the teachers' within 33 and the
// students' within 19, the widths their screens leave before the quantity
// field. The teachers' titles are kept to 30 so that the description page
// can carry the very same name.
constexpr std::array<std::string_view, kLastSlot + 1> kTitles = {
    "",
    // Schools and districts.
    "Library Card Catalog",        // 1
    "Lunch Count Tally",           // 2
    "Equipment Inventory",         // 3
    "School Attendance Register",  // 4
    "Substitute Teacher List",     // 5
    "District Enrollment File",    // 6
    "Bus Route Planner",           // 7
    "",                            // 8
    "",                            // 9
    // Teachers.
    "Lesson Plan Book",                // 10
    "Penwick Gradebook",               // 11: the base program of the family
    "Penwick Complete (all modules)",  // 12: the base program with all 32 modules
    "Penwick Seating Charts",          // 13: 13-44 are add-on modules of 11
    "Penwick Progress Reports",        // 14
    "Penwick Report Cards",            // 15
    "Penwick Grade Curves",            // 16
    "Penwick Daily Attendance",        // 17
    "Penwick Parent Letters",          // 18
    "Penwick Honor Roll",              // 19
    "Penwick Skills Checklist",        // 20
    "Penwick Class Statistics",        // 21
    "Penwick Grade Graphs",            // 22
    "Penwick Test Item Bank",          // 23
    "Penwick Homework Tracker",        // 24
    "Penwick Missing Work Notes",      // 25
    "Penwick Reading Log",             // 26
    "Penwick Parent Contact Log",      // 27
    "Penwick Behavior Notes",          // 28
    "Penwick Birthday List",           // 29
    "Penwick Class Lists & Labels",    // 30
    "Penwick Weighted Grades",         // 31
    "Penwick Semester Averages",       // 32
    "Penwick Interim Reports",         // 33
    "Penwick Award Certificates",      // 34
    "Penwick Lab Groups",              // 35
    "Penwick Conference Planner",      // 36
    "Penwick Class Library",           // 37
    "Penwick Supply Inventory",        // 38
    "Penwick Test Score Record",       // 39
    "Penwick Objectives Tracker",      // 40
    "Penwick Field Trip Planner",      // 41
    "Penwick Spelling Lists",          // 42
    "Penwick Class Transfer",          // 43
    "Penwick Year-End Archive",        // 44
    "Word Search Maker",               // 45
    "",                                // 46
    "",                                // 47
    "",                                // 48
    "",                                // 49
    // Students. 50/51, 52/53 and 54/55 are two editions of one program each.
    "Spell Drill Level 1",  // 50
    "Spell Drill Level 2",  // 51
    "Math Facts (Color)",   // 52
    "Math Facts (Mono)",    // 53
    "Map Quiz: USA",        // 54
    "Map Quiz: World",      // 55
    "Key Quest Typing",     // 56
    "",                     // 57
    "",                     // 58
    "",                     // 59
    "",                     // 60
};

}  // namespace

std::string_view productTitle(int productNumber) {
  if (productNumber < kFirstSlot || productNumber > kLastSlot) return {};
  return kTitles[static_cast<std::size_t>(productNumber)];
}

}  // namespace catalogue
