#!/bin/sh
# WebKitWebDriver's "browser": runs the app and appends its exit status to MERCAVO_EXIT_LOG.
# The driver kills this script when a session ends; the app goes with it (parent-death signal).
setpriv --pdeathsig TERM -- "$MERCAVO_APP" "$@"
echo $? >> "$MERCAVO_EXIT_LOG"
