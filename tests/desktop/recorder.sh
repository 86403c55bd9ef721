#!/bin/sh
# Stands in for the desktop's browser, mail and telephone handlers: records what it was given.
printf '%s\n' "$@" >> "$(dirname "$0")/opened.txt"
