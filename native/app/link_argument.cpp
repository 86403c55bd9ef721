/*
 * Splits command-line arguments into the automation switch, one address and a count of extras. It
 * also checks a handed-over address against the app's scheme, host and route table, and logs
 * refusals to stderr.
 */
#include "link_argument.h"

#include <cstdio>

#include "mercavo/settings.h"
#include "route_table.h"
#include "window_address.h"

namespace mercavo::app {

StartArguments read_start_arguments(std::span<const std::string_view> arguments,
                                    bool automation_build) {
  StartArguments read;
  for (std::string_view argument : arguments) {
    // Outside automation builds "--automation" is an ordinary argument, so it can become the
    // address.
    if (automation_build && argument == "--automation")
      read.automation = true;
    else if (!read.address)
      read.address = std::string(argument);
    else
      ++read.ignored;
  }
  return read;
}

std::optional<std::string> accepted_address_or_log(std::string_view text) {
  auto checked =
      window_address(text, WindowOrigin{.scheme = settings::kScheme, .host = settings::kWindowHost},
                     store::route_paths());
  if (checked.ok())
    return std::move(checked.value());
  std::fprintf(stderr, "mercavo: ignored address \"%s\": %s\n", loggable_address(text).c_str(),
               checked.error().message.c_str());
  return std::nullopt;
}

}  // namespace mercavo::app
