// SPDX-License-Identifier: MIT
#include "today.h"

#include <cstdio>
#include <ctime>

namespace e2e {

std::string todayAsShown() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

}  // namespace e2e
