// SPDX-License-Identifier: MIT
// Today's date as both programs show it in their headers.
#pragma once

#include <string>

namespace e2e {

// MM-DD-YYYY from the local clock.
std::string todayAsShown();

}  // namespace e2e
