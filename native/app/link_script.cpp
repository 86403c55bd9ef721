#include "link_script.h"

namespace mercavo::app {
namespace {

// Runs in the shell's own script world: the page's scripts see neither the key nor the channel.
constexpr std::string_view kTemplate = R"js((() => {
  const key = "@KEY@";
  const channel = window.webkit.messageHandlers["@CHANNEL@"];
  const opened = /^(https?:\/\/|mailto:|tel:)/;
  const onClick = (event) => {
    let element = event.target;
    while (element && element.localName !== 'a') element = element.parentElement;
    if (!element) return;
    const href = typeof element.href === 'string' ? element.href : '';
    if (href && opened.test(href) && element.target === '_blank') {
      event.preventDefault();
      channel.postMessage({ key, command: 'open', argument: href }).catch(() => {});
    }
  };
  const listen = () => document.body && document.body.addEventListener('click', onClick);
  if (document.readyState === 'interactive' || document.readyState === 'complete') listen();
  else document.addEventListener('DOMContentLoaded', listen);
})();
)js";

void replace(std::string& text, std::string_view placeholder, std::string_view value) {
  text.replace(text.find(placeholder), placeholder.size(), value);
}

}  // namespace

std::string link_script(std::string_view channel, std::string_view key) {
  std::string script(kTemplate);
  replace(script, "@KEY@", key);
  replace(script, "@CHANNEL@", channel);
  return script;
}

}  // namespace mercavo::app
