#!/bin/sh
# WebKitWebDriver's "browser": runs the app and appends its exit status to MERCAVO_EXIT_LOG.
# The driver kills this script when a session ends; the app goes with it (parent-death signal).
# The app is single-instance on the session bus: a run the driver has just ended may hold the name
# for a moment longer, and this start would then hand over to it and end. Wait (briefly) for it.
for _ in $(seq 100); do
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner com.varnel.mercavo 2>/dev/null | grep -q true || break
  sleep 0.05
done
setpriv --pdeathsig TERM -- "$MERCAVO_APP" "$@"
echo $? >> "$MERCAVO_EXIT_LOG"
