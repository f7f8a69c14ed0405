// SPDX-License-Identifier: MIT
// The names of the publisher's programs, by product number.
#pragma once

#include <string_view>

namespace catalogue {

// The title of product slot 1-60 as listed on its category screen and on
// the order form; "" for an empty slot and for any number outside 1-60.
std::string_view productTitle(int productNumber);

}  // namespace catalogue
