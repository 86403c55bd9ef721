#!/bin/sh
# Checks an installed tree (ROOT holds usr/): the app and nothing else in bin/, the desktop entry,
# the metainfo and the icons, each validated. Shared by the install test and the package check.
# Usage: check_tree.sh ROOT APP_ID SCHEME
set -eu
root=$1
id=$2
scheme=$3
share=$root/usr/share
fail() {
  echo "check_tree: $*" >&2
  exit 1
}

expected="usr/bin/mercavo
usr/share/applications/$id.desktop
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml"
actual=$(cd "$root" && find usr ! -type d | LC_ALL=C sort)
[ "$actual" = "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ] ||
  fail "installed files differ from the expected list:
$actual"
[ -x "$root/usr/bin/mercavo" ] || fail "usr/bin/mercavo is not executable"

entry=$share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec | cut -d' ' -f1)" = mercavo ] || fail "Exec does not start the installed app: $(value Exec)"
[ "$(value Icon)" = "$id" ] || fail "Icon is not the installed icon name: $(value Icon)"
value MimeType | tr ';' '\n' | grep -qx "x-scheme-handler/$scheme" ||
  fail "the entry does not handle $scheme: addresses"
[ -n "$(value Comment)" ] && [ -n "$(value StartupWMClass)" ] || fail "Comment or StartupWMClass missing"

# validate-tree also checks that the metainfo's launchable names the installed desktop entry.
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli refused the tree"

icons=$share/icons/hicolor
for size in 32 256; do
  file "$icons/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is not a $size-pixel PNG"
done
grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "the scalable icon is not an SVG drawing"
echo "check_tree: ok"
