#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend_context.h"
#include "expected.h"

namespace mercavo::backend {

/// Password of every demo account. Demo data of this local development tool: printed by --seed
/// and written in the README, never used anywhere but on loopback.
inline constexpr std::string_view kDemoPassword = "Demo12345!";

struct DemoAccount {
  std::string email;
  std::string covers;  // the case of the screens this account exercises
};

/// Creates the demo accounts that do not exist yet (confirmed, with their businesses, supplier
/// companies and staff profiles) and lists them all.
Expected<std::vector<DemoAccount>, std::string> seed_demo_accounts(BackendContext& context);

}  // namespace mercavo::backend
