#!/bin/sh
# `cmake --install` of BUILD into a throwaway prefix: the desktop database learns the scheme
# handler, the tree checks out, the development tools come only with their component, and the
# installed app opens its window under Xvfb.
# Usage: install_test.sh BUILD_DIR APP_ID SCHEME
set -eu
build=$1
id=$2
scheme=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$root/usr" > /dev/null
# The one file the install writes beyond the package's own: the desktop database's cache.
cache=$root/usr/share/applications/mimeinfo.cache
grep -qx "x-scheme-handler/$scheme=$id.desktop;" "$cache" ||
  fail "the desktop database does not name $id.desktop for $scheme: addresses"
rm "$cache"
"$here/check_tree.sh" "$root" "$id" "$scheme"

cmake --install "$build" --prefix "$root/tools" --component devtools > /dev/null
for tool in mercavo-serve mercavo-local-backend; do
  [ -x "$root/tools/bin/$tool" ] || fail "the devtools component lacks $tool"
done

MERCAVO_PREFIX=$root/usr MERCAVO_APP_ID=$id \
  dbus-run-session -- node --test "$here/../desktop/installed.test.mjs"
