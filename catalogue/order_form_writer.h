// SPDX-License-Identifier: MIT
// The order form as the customer mails it: heading, ship-to address, one
// line per ordered product, the amounts due and where to send it all.
#pragma once

#include <string>
#include <string_view>

namespace console {
class LineDevice;
}

namespace catalogue {

struct CatalogueState;

// Writes the whole form, closing form feed included, on an output file or
// the printer. `date` is today's date as the header shows it.
void writeOrderForm(console::LineDevice& out, const CatalogueState& state, std::string_view date);

// What a printed form is called in the print queue: "Order form for " and
// the ship-to name without blanks around it, or "Order form" alone when
// the name is blank.
std::string orderFormTitle(std::string_view shipToName);

}  // namespace catalogue
