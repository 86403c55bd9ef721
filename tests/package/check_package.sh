#!/bin/sh
# Checks a Debian package of the app: name and version from the identity, dependencies read from
# the shared libraries, the unpacked tree (checked as after `cmake --install`), a stripped binary,
# and the unpacked app opening its window. Prints the sizes.
# Usage: check_package.sh DEB VERSION APP_ID SCHEME
set -eu
deb=$1
version=$2
id=$3
scheme=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "check_package: $*" >&2
  exit 1
}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = mercavo ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), expected $version"
field Depends | grep -q 'libwebkit2gtk-4.1-0' || fail "Depends lacks the web view: $(field Depends)"
# Nothing runs at install or removal but the system's own triggers, so removal leaves nothing.
! dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq '(pre|post)(inst|rm)$' ||
  fail "the package carries maintainer scripts"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$here/../install/check_tree.sh" "$root" "$id" "$scheme"
app=$root/usr/bin/mercavo
! readelf -S "$app" | grep -q '\.symtab' || fail "usr/bin/mercavo is not stripped"

MERCAVO_PREFIX=$root/usr MERCAVO_APP_ID=$id \
  dbus-run-session -- node --test "$here/../desktop/installed.test.mjs"

echo "check_package: $(basename "$deb"): $(stat -c %s "$deb") bytes," \
  "Installed-Size $(field Installed-Size) KiB, usr/bin/mercavo $(stat -c %s "$app") bytes"
