// SPDX-License-Identifier: MIT
// The publisher's own texts: the catalogue header, the contact line of the
// main menu, the custom-programs page and the addresses on the order form.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace catalogue {

// Row 1 of every catalogue screen, drawn from column 26: 28 characters, so
// that it sits in the middle of the 80-column screen.
extern const std::string_view kHeaderLine;

// Row 3 of the main menu, from column 11: name and postal address, 58
// characters.
extern const std::string_view kContactLine;

// The custom-programs page, rows 5 to 23 from column 1: the first paragraph,
// an empty line, the second paragraph. Each text line opens with one blank.
inline constexpr std::size_t kCustomProgramsFirstParagraphLines = 8;
inline constexpr std::size_t kCustomProgramsSecondParagraphLines = 10;
inline constexpr std::size_t kCustomProgramsLineCount =
    kCustomProgramsFirstParagraphLines + 1 + kCustomProgramsSecondParagraphLines;
extern const std::array<std::string_view, kCustomProgramsLineCount> kCustomProgramsText;

// Where the order form tells the customer to send payment: name, street,
// and city, state and postal code, each printed from column 33.
extern const std::array<std::string_view, 3> kRemittanceLines;

// Where order enquiries go, printed on the order form from column 31.
extern const std::string_view kEnquiryAddress;

}  // namespace catalogue
