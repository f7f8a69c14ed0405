// SPDX-License-Identifier: MIT
// Where printouts go on this machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// Hands one printout to the default print queue when the system has one
// (`lpstat -d` names it), as a plain-text job named `title` at 12
// characters per inch with margins that keep 80 columns on the page (see
// lpCommand()); otherwise appends it to "lpt1.txt" in the current
// directory, where the title has no place. Throws Failure("Device fault")
// when the job cannot be handed over.
void submitPrintJob(std::string_view bytes, std::string_view title);

// The destination that `lpstat -d` names in its answer, if any.
std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput);

}  // namespace console
