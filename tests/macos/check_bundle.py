#!/usr/bin/env python3
"""Checks the macOS bundle layout the build writes: Info.plist parses as a property list and carries
the identity, the minimum system, the high-resolution flag and the private URL scheme; the icon
set holds the bundle's icon sizes.

Usage: check_bundle.py APP_DIR BUNDLE_ID NAME EXECUTABLE VERSION MINIMUM SCHEME"""
import plistlib
import subprocess
import sys
from pathlib import Path

app, bundle_id, name, executable, version, minimum, scheme = sys.argv[1:]
contents = Path(app) / "Contents"
with open(contents / "Info.plist", "rb") as file:
    info = plistlib.load(file, fmt=plistlib.FMT_XML)

expected = {
    "CFBundleIdentifier": bundle_id,
    "CFBundleName": name,
    "CFBundleDisplayName": name,
    "CFBundleExecutable": executable,
    "CFBundlePackageType": "APPL",
    "CFBundleShortVersionString": version,
    "CFBundleVersion": version,
    "LSMinimumSystemVersion": minimum,
    "NSHighResolutionCapable": True,
    "NSPrincipalClass": "NSApplication",
}
problems = [f"{key}: {info.get(key)!r}, expected {value!r}"
            for key, value in expected.items() if info.get(key) != value]
schemes = [s for url_type in info.get("CFBundleURLTypes", []) for s in url_type.get("CFBundleURLSchemes", [])]
if schemes != [scheme]:
    problems.append(f"URL schemes {schemes}, expected [{scheme!r}]")

icon = contents / "Resources" / (info.get("CFBundleIconFile", "") + ".icns")
listing = subprocess.run(["icns2png", "-l", str(icon)], capture_output=True, text=True)
if listing.returncode != 0:
    problems.append(f"{icon}: {listing.stderr.strip() or 'unreadable'}")
for size in ("32x32", "128x128", "256x256"):
    if size not in listing.stdout:
        problems.append(f"{icon} has no {size} image")

for problem in problems:
    print("check_bundle:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
