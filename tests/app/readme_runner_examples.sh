#!/usr/bin/env bash
# Runs every lumen-sim example of the README as written (only the binary's folder and the PNG
# folder swapped): each must exit 0, print nothing on stderr, and have reached a level.
set -euo pipefail
sim="$1" readme="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Each fenced block that starts with the runner is one example.
awk -v dir="$tmp" '
  /^```/ { open = !open; if (inblock) { inblock = 0; close(f) }; first = open; next }
  first { first = 0; if ($0 ~ /^build\/release\/lumen-sim /) { inblock = 1; f = dir "/example" n++ ".sh" } }
  inblock { gsub("/tmp/shots", dir "/shots" n); print > f }
' "$readme"
ls "$tmp"/example*.sh >/dev/null 2>&1 || { echo "no lumen-sim example in $readme"; exit 1; }
status=0
for ex in "$tmp"/example*.sh; do
  cmd="$(sed "s#build/release/lumen-sim#\"$sim\"#" "$ex")"
  if ! out="$(bash -c "$cmd" 2>"$tmp/err")"; then
    echo "failed: $(cat "$ex")"; cat "$tmp/err"; status=1; continue
  fi
  if [ -s "$tmp/err" ]; then echo "stderr from: $(cat "$ex")"; cat "$tmp/err"; status=1; fi
  if ! grep -q '"gameLoaded": true' <<<"$out"; then echo "no level reached: $(cat "$ex")"; echo "$out"; status=1; fi
done
echo "examples run: $(ls "$tmp"/example*.sh | wc -l)"
exit $status
