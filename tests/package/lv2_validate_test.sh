#!/usr/bin/env bash
# The built LV2 bundle against the LV2 vocabularies the system has: lv2_validate (lv2-dev) runs
# sord_validate on the bundle's Turtle together with every vocabulary bundle it installs, and
# finds nothing wrong.
# Usage: lv2_validate_test.sh <Tessary.lv2 folder>
set -euo pipefail
bundle=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v lv2_validate >/dev/null || fail "lv2_validate not found (Debian package lv2-dev)"
for f in manifest.ttl dsp.ttl ui.ttl; do
    [ -s "$bundle/$f" ] || fail "$f missing from $bundle"
done
status=0
out=$(lv2_validate "$bundle/manifest.ttl" "$bundle/dsp.ttl" "$bundle/ui.ttl" 2>&1) || status=$?
found=$(sed -n 's/^Found \([0-9]*\) errors among.*/\1/p' <<<"$out")
[ -n "$found" ] || fail "lv2_validate did not run: $out"

# One line per error: "error: ..." and the indented subject, predicate and object under it.
errors=$(awk '/^$/ { next }
              /^error:/ { if (e != "") print e; e = $0; next }
              /^[ \t]/ && e != "" { sub(/^[ \t]+/, ""); if ($0 != "") e = e " | " $0; next }
              { if (e != "") print e; e = "" }
              END { if (e != "") print e }' <<<"$out")
[ "$(grep -c . <<<"$errors" || true)" = "$found" ] || fail "lv2_validate reports $found errors, read: $errors"

[ "$found" = 0 ] || fail "lv2_validate: $found errors:"$'\n'"$errors"
[ "$status" = 0 ] || fail "lv2_validate failed: $out"
echo "lv2 validate: ok"
