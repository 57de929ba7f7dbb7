#!/usr/bin/env bash
# Runs every lumen-sim example of the README as written (only the binary's folder and the PNG
# folder swapped): each must exit 0, print nothing on stderr, and have reached a level.
set -euo pipefail
sim="$1" readme="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 - "$readme" "$tmp" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
blocks = re.findall(r"```\n(build/release/lumen-sim .*?)```", text, re.S)
if not blocks:
    sys.exit("no lumen-sim example in the README")
for i, b in enumerate(blocks):
    open(f"{sys.argv[2]}/example{i}.sh", "w").write(b.replace("/tmp/shots", f"{sys.argv[2]}/shots{i}"))
PY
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
