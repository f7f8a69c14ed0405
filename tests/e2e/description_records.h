// SPDX-License-Identifier: MIT
// Description records of "catdb.dat" as the tests read and make them, and
// what the description page must show for one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.h"

namespace e2e {

inline constexpr std::size_t kRecordLength = 1466;

struct DescriptionRecord {
  std::vector<std::string> lines;  // 18 of 78 characters
  std::string cost;                // 7
  std::string requirements;        // 25
  std::string title;               // 30
};

// Record `number` (from 1) of a description file's bytes.
DescriptionRecord recordFrom(std::string_view file, int number);
// A record of 1466 bytes; every field blank-padded to its width.
std::string makeRecord(const DescriptionRecord& record);
// A record whose every field says which record and `version` it is.
DescriptionRecord markedRecord(int number, std::string_view version);

// The record that describes a product on its category screen.
int recordOfProduct(int product);

// The description page of `record`: title, 18 lines, cost, requirements,
// "ESC to return", in their colours.
::testing::AssertionResult showsDescription(const VirtualScreen& screen,
                                            const DescriptionRecord& record);
// The page shown when there is no description file to read.
::testing::AssertionResult showsMissingFilePage(const VirtualScreen& screen);

}  // namespace e2e
