#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mercavo::app {

/// What a start was given on its command line.
struct StartArguments {
  /// The driver's switch (honoured only in builds with automation on).
  bool automation = false;
  /// The address the system hands over (a link of the app's scheme), when there is one.
  std::optional<std::string> address;
  /// Arguments after the address, which nothing takes.
  std::size_t ignored = 0;
};

/// Reads the arguments after the program name: "--automation" where `automation_build` allows
/// it, else the first argument is the address and any further ones are ignored.
StartArguments read_start_arguments(std::span<const std::string_view> arguments,
                                    bool automation_build);

/// The address to load for a handed-over `text`, or nothing after a line on stderr that says why
/// it is ignored (the address shown without its query and fragment).
std::optional<std::string> accepted_address_or_log(std::string_view text);

}  // namespace mercavo::app
