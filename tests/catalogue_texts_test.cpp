// SPDX-License-Identifier: MIT
// The publisher's texts and the product titles must fit the fixed places
// the catalogue screens and the order form give them.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "catalogue/product_titles.h"
#include "catalogue/publisher_texts.h"

namespace {

constexpr int kScreenWidth = 80;

bool isPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The last column a text drawn from `column` reaches must stay on the line.
bool fitsFrom(int column, std::string_view text) {
  return column + static_cast<int>(text.size()) - 1 <= kScreenWidth;
}

std::string_view firstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

const std::string_view kPublisherName = catalogue::kRemittanceLines[0];

TEST(PublisherTexts, HeaderLineIsCentredAtColumn26AndNamesThePublisher) {
  EXPECT_EQ(catalogue::kHeaderLine.size(), 28u);
  EXPECT_EQ((kScreenWidth - static_cast<int>(catalogue::kHeaderLine.size())) / 2, 26);
  EXPECT_NE(catalogue::kHeaderLine.find(kPublisherName), std::string_view::npos);
  EXPECT_TRUE(isPrintableAscii(catalogue::kHeaderLine));
}

TEST(PublisherTexts, ContactLineHoldsNameAndTheSamePostalAddressAsTheOrderForm) {
  EXPECT_EQ(catalogue::kContactLine.size(), 58u);
  EXPECT_TRUE(fitsFrom(11, catalogue::kContactLine));
  EXPECT_EQ(catalogue::kContactLine.substr(0, kPublisherName.size()), kPublisherName);
  // The city line of the remittance address closes the contact line, so the
  // two addresses a customer may copy cannot drift apart.
  const std::string_view cityLine = catalogue::kRemittanceLines[2];
  ASSERT_GE(catalogue::kContactLine.size(), cityLine.size());
  EXPECT_EQ(catalogue::kContactLine.substr(catalogue::kContactLine.size() - cityLine.size()),
            cityLine);
  EXPECT_TRUE(isPrintableAscii(catalogue::kContactLine));
}

TEST(PublisherTexts, CustomProgramsTextIsTwoParagraphsSplitByOneEmptyLine) {
  const auto& text = catalogue::kCustomProgramsText;
  ASSERT_EQ(text.size(), 19u);
  for (std::size_t i = 0; i < text.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    if (i == 8) {
      EXPECT_TRUE(text[i].empty());
      continue;
    }
    ASSERT_GE(text[i].size(), 2u);
    EXPECT_EQ(text[i][0], ' ');
    EXPECT_NE(text[i][1], ' ') << "a line opens with exactly one blank";
    EXPECT_LE(text[i].size(), 79u);
    EXPECT_NE(text[i].back(), ' ');
    EXPECT_TRUE(isPrintableAscii(text[i]));
  }
}

TEST(PublisherTexts, CustomProgramsTextClosesWithTheEnquiryAddress) {
  const std::string_view lastLine = catalogue::kCustomProgramsText.back();
  EXPECT_NE(lastLine.find(catalogue::kEnquiryAddress), std::string_view::npos);
}

TEST(PublisherTexts, RemittanceLinesFitFromColumn33) {
  for (std::string_view line : catalogue::kRemittanceLines) {
    SCOPED_TRACE(std::string(line));
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 47u);
    EXPECT_TRUE(isPrintableAscii(line));
  }
}

TEST(PublisherTexts, EnquiryAddressIsOneExampleDotComMailbox) {
  const std::string_view address = catalogue::kEnquiryAddress;
  EXPECT_TRUE(fitsFrom(31, address));
  EXPECT_EQ(address.find(' '), std::string_view::npos);
  const std::size_t at = address.find('@');
  ASSERT_NE(at, std::string_view::npos);
  EXPECT_GT(at, 0u);
  EXPECT_EQ(address.substr(at), "@example.com");
}

struct CategoryCase {
  const char* name;
  int firstSlot;
  int lastTitledSlot;
  std::size_t maxTitleLength;
};

class CategoryTitles : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryTitles, EveryTitledSlotHasATitleThatFitsItsScreen) {
  const CategoryCase& category = GetParam();
  for (int product = category.firstSlot; product <= category.lastTitledSlot; ++product) {
    SCOPED_TRACE("product " + std::to_string(product));
    const std::string_view title = catalogue::productTitle(product);
    ASSERT_FALSE(title.empty());
    EXPECT_LE(title.size(), category.maxTitleLength);
    EXPECT_NE(title.front(), ' ');
    EXPECT_NE(title.back(), ' ');
    EXPECT_TRUE(isPrintableAscii(title));
  }
}

INSTANTIATE_TEST_SUITE_P(ProductTitles, CategoryTitles,
                         ::testing::Values(CategoryCase{"Schools", 1, 7, 26},
                                           CategoryCase{"Teachers", 10, 45, 33},
                                           CategoryCase{"Students", 50, 56, 19}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ProductTitles, EmptySlotsAndNumbersOutsideTheTableHaveNoTitle) {
  for (int product : {-1, 0, 8, 9, 46, 47, 48, 49, 57, 58, 59, 60, 61, 1000}) {
    EXPECT_EQ(catalogue::productTitle(product), "") << "product " << product;
  }
}

TEST(ProductTitles, FiftyDistinctTitles) {
  std::set<std::string_view> titles;
  int titled = 0;
  for (int product = 1; product <= 60; ++product) {
    const std::string_view title = catalogue::productTitle(product);
    if (title.empty()) continue;
    ++titled;
    EXPECT_TRUE(titles.insert(title).second) << "title repeated: " << title;
  }
  EXPECT_EQ(titled, 50);
}

TEST(ProductTitles, CompleteSetAndModulesCarryTheBaseProgramsFamilyName) {
  const std::string_view family = firstWord(catalogue::productTitle(11));
  ASSERT_FALSE(family.empty());
  for (int product = 12; product <= 44; ++product) {
    EXPECT_EQ(firstWord(catalogue::productTitle(product)), family) << "product " << product;
  }
  for (int product : {10, 45}) {
    EXPECT_NE(firstWord(catalogue::productTitle(product)), family) << "product " << product;
  }
}

TEST(ProductTitles, ProductsSharingADescriptionAreEditionsOfOneProgram) {
  for (int first : {50, 52, 54}) {
    SCOPED_TRACE("products " + std::to_string(first) + " and " + std::to_string(first + 1));
    const std::string_view a = catalogue::productTitle(first);
    const std::string_view b = catalogue::productTitle(first + 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(firstWord(a), firstWord(b));
  }
}

}  // namespace
