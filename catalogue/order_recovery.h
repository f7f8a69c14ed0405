// SPDX-License-Identifier: MIT
// The order in progress saved on the way out when the program is taken from
// the user: the terminal closed, or the system told it to terminate.
#pragma once

#include <optional>
#include <string>

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// The recovery files' names: "order-recovered.txt", then
// "order-recovered-2.txt" and so on.
std::string recoveryFileName(int number);

// Writes the order form, as "Save to disk" writes it, to the first
// recovery file name nothing has yet, beside order.txt and never over
// anything, and tells the user where once the program has ended. Does
// nothing for an order without quantities. The name written, if any.
std::optional<std::string> saveOrderForRecovery(console::Console& console,
                                                const CatalogueState& state);

}  // namespace catalogue
