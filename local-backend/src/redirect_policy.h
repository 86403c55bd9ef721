#pragma once

#include <string>
#include <string_view>

namespace mercavo::backend {

/// The address an e-mail link may lead to: `requested` when it is on the pages' own origins (the
/// private scheme's, or loopback HTTP), else `site_url`. Links carry sessions in their fragment,
/// so an address chosen by whoever asked for the mail must never lead elsewhere.
std::string accepted_redirect(std::string_view requested, std::string_view site_url);

/// `address` with `query` ("a=1&b=2") added to its query; any fragment is dropped.
std::string with_query(std::string_view address, std::string_view query);

/// `address` with `fragment` ("a=1&b=2") as its fragment, replacing any.
std::string with_fragment(std::string_view address, std::string_view fragment);

}  // namespace mercavo::backend
