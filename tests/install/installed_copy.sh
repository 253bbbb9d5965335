#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the installed copy:
# it starts, and a program beside it finds the data files in that prefix.
set -euo pipefail
build_dir=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
prefix="$work/prefix with space"

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/quittora libexec/quittora/quittora-reader libexec/quittora/quittora-pdfa \
            share/quittora/paypal_qr.png \
            share/applications/de.vermarin.Quittora.desktop \
            share/metainfo/de.vermarin.Quittora.metainfo.xml \
            share/icons/hicolor/scalable/apps/de.vermarin.Quittora.svg \
            share/icons/hicolor/48x48/apps/de.vermarin.Quittora.png \
            share/icons/hicolor/128x128/apps/de.vermarin.Quittora.png \
            share/icons/hicolor/256x256/apps/de.vermarin.Quittora.png \
            share/doc/quittora/copyright share/doc/quittora/changelog.gz \
            share/man/man1/quittora.1.gz; do
  [[ -f "$prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
done

# The installed program starts and keeps running until it is ended.
status=0
timeout 3 "$prefix/bin/quittora" || status=$?
[[ $status -eq 124 ]] || { echo "the installed program ended by itself with status $status"; exit 1; }

cp "$check" "$prefix/bin/"
output=$("$prefix/bin/$(basename "$check")")
echo "$output"
grep -qF "data folder: $prefix/share/quittora" <<<"$output"
# The helper programs come from the prefix; no installed program knows the build folder.
grep -qxF "reader: $prefix/libexec/quittora/quittora-reader" <<<"$output"
grep -qxF "PDF/A helper: $prefix/libexec/quittora/quittora-pdfa" <<<"$output"
for program in bin/quittora libexec/quittora/quittora-reader libexec/quittora/quittora-pdfa; do
  ! grep -qF "$build_dir" "$prefix/$program" || { echo "$program names the build folder"; exit 1; }
done
