// SPDX-License-Identifier: MIT
#include "console/line_device.h"

#include "console/failure.h"
#include "console/number_format.h"

namespace console {

void LineDevice::print(std::string_view text) {
  const int lineWidth = width();
  const int length = static_cast<int>(text.size());
  if (lineWidth > 0 && column() != 1 && column() + length - 1 > lineWidth) writeLineEnd();
  for (char character : text) writeCharacter(static_cast<std::uint8_t>(character));
}

void LineDevice::printLine(std::string_view text) {
  print(text);
  writeLineEnd();
}

void LineDevice::tab(int target) {
  const int lineWidth = width();
  if (target < 1) target = 1;
  if (lineWidth > 0 && target > lineWidth) {
    target = target % lineWidth;
    if (target == 0) target = lineWidth;
  }
  if (column() > target) writeLineEnd();
  while (column() < target) writeCharacter(' ');
}

void LineDevice::spaces(int count) {
  if (count < 0) throw Failure(message::kIllegalFunctionCall);
  const int lineWidth = width();
  if (lineWidth > 0) count %= lineWidth;
  for (int i = 0; i < count; ++i) writeCharacter(' ');
}

void LineDevice::printNumber(float value, std::string_view numberTemplate) {
  print(formatNumber(value, numberTemplate));
}

}  // namespace console
