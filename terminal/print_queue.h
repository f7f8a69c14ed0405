// SPDX-License-Identifier: MIT
// Where printouts go on this machine.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class HelperWatch;

// How long a print helper may take: `lp` LP_TIMEOUT seconds (30 unless
// set), `lpstat` LPSTAT_TIMEOUT seconds (5 unless set).
std::chrono::milliseconds lpTimeLimit();
std::chrono::milliseconds lpstatTimeLimit();

// Hands one printout to the default print queue when the system has one
// (`lpstat -d` names it), as a plain-text job named `title` at 12
// characters per inch with margins that keep 80 columns on the page (see
// lpCommand()); otherwise appends it to "lpt1.txt" in the current
// directory, where the title has no place. Throws Failure("Device timeout")
// when a helper overruns its time limit or `watch` cancels the wait, and
// Failure("Device fault") when the job cannot be handed over; a failed
// append leaves lpt1.txt as long as it was.
void submitPrintJob(std::string_view bytes, std::string_view title, HelperWatch* watch = nullptr);

// The destination that `lpstat -d` names in its answer, if any.
std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput);

}  // namespace console
