/*
 * Turns the program's arguments into CliOptions. Arguments are read left to right; three flags
 * consume the next argument as their value, the rest are switches, and an unknown flag or bad
 * value stops parsing with a readable message. The data folder is the one required option.
 */
#include "cli_options.h"

#include <charconv>

namespace mercavo::backend {
namespace {

// The whole text must be digits: "8080x" fails because from_chars stops before the end, and "-1"
// or "70000" fail the range check.
Expected<int, std::string> port_value(const std::string& flag, const std::string& text) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return fail(flag + " needs a port number from 0 to 65535, not \"" + text + "\"");
  }
  return port;
}

}  // namespace

Expected<CliOptions, std::string> parse_cli(const std::vector<std::string>& args) {
  CliOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // A value flag as the last argument is refused here, before args[++i] would read past the end.
    const bool takes_value = flag == "--data" || flag == "--port" || flag == "--web-port";
    if (takes_value && i + 1 >= args.size())
      return fail(flag + " needs a value");
    if (flag == "--data") {
      options.data_dir = args[++i];
      if (options.data_dir.empty())
        return fail(std::string("--data needs a folder"));
    } else if (flag == "--port" || flag == "--web-port") {
      auto port = port_value(flag, args[++i]);
      if (!port)
        return fail(port.error());
      (flag == "--port" ? options.port : options.web_port) = *port;
    } else if (flag == "--autoconfirm") {
      options.autoconfirm = true;
    } else if (flag == "--print-public-key") {
      options.print_public_key = true;
    } else if (flag == "--seed") {
      options.seed = true;
    } else if (flag == "--seed-only") {
      // --seed-only implies --seed.
      options.seed = options.seed_only = true;
    } else if (flag == "--test-faults") {
      options.test_faults = true;
    } else {
      return fail("unknown option \"" + flag + "\"");
    }
  }
  // Checked after the loop, so --data may appear anywhere; if it is given twice, the last one
  // wins.
  if (options.data_dir.empty())
    return fail(std::string("--data DIR is required"));
  return options;
}

}  // namespace mercavo::backend
