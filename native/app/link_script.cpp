/*
 * Loads the link script from the asset store and refuses it unless both placeholders appear in it.
 * Later it fills them with the channel name and key.
 */
#include "link_script.h"

namespace mercavo::app {
namespace {

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

Expected<std::string> read_link_script(const store::AssetHandler& assets) {
  auto answer = assets.handle(kLinkScriptPath);
  if (answer.status != 200)
    return fail(Error{"the content store has no link script at " + std::string(kLinkScriptPath)});
  // Checked here so that a later link_script call never leaves a placeholder unfilled.
  for (const auto placeholder : {kChannelKeyPlaceholder, kChannelPlaceholder}) {
    if (answer.body.find(placeholder) == std::string::npos)
      return fail(Error{"the link script lacks " + std::string(placeholder)});
  }
  return std::move(answer.body);
}

std::string link_script(std::string script, std::string_view channel, std::string_view key) {
  replace_all(script, kChannelKeyPlaceholder, key);
  replace_all(script, kChannelPlaceholder, channel);
  return script;
}

}  // namespace mercavo::app
