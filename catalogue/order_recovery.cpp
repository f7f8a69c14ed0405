// SPDX-License-Identifier: MIT
#include "catalogue/order_recovery.h"

#include "catalogue/order_form_writer.h"
#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

namespace {
// Enough for anyone; past it the folder is not one a person keeps.
constexpr int kMostRecoveryFiles = 999;
}  // namespace

std::string recoveryFileName(int number) {
  if (number <= 1) return "order-recovered.txt";
  return "order-recovered-" + std::to_string(number) + ".txt";
}

std::optional<std::string> saveOrderForRecovery(console::Console& console,
                                                const CatalogueState& state) {
  if (!hasQuantities(state)) return std::nullopt;
  const std::string date = console.today();
  try {
    for (int number = 1; number <= kMostRecoveryFiles; ++number) {
      const std::string name = recoveryFileName(number);
      console::OutputFile out = console.openOutput(name);
      writeOrderForm(out, state, date);
      if (out.closeAsNew()) {
        console.sayOnExit("the order in progress was saved in " + name +
                          ", in the folder where order.txt is saved");
        return name;
      }
    }
    console.sayOnExit("the order in progress could not be saved: no free recovery file name");
  } catch (const console::Failure& failure) {
    console.sayOnExit(std::string("the order in progress could not be saved: ") + failure.what());
  }
  return std::nullopt;
}

}  // namespace catalogue
