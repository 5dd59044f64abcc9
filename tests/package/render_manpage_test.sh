#!/usr/bin/env bash
# The manual page of tessary-render against the program's own --help: every option with its
# argument is an entry of the page's OPTIONS and every entry is an option, and no long option
# the page mentions elsewhere is one the program lacks.
# Usage: render_manpage_test.sh <tessary-render> <tessary-render.1.gz>
set -euo pipefail
render=$1
page=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-manpage.XXXXXXXX")
trap 'rm -rf "$work"' EXIT

help=$("$render" --help) || fail "--help exits with $?"
[ "$("$render" -h)" = "$help" ] || fail "-h and --help differ"
# "  -o, --out FILE   output WAV" -> "-o, --out FILE"
sed -E -n 's/^ +((-[a-zA-Z], )?--[a-z][a-z-]*( [A-Z0-9][A-Z0-9=|]*)?)( .*)?$/\1/p' <<<"$help" | sort >"$work/help"
[ -s "$work/help" ] || fail "no options in --help: $help"
# The page documents the help options too, which --help prints rather than lists.
grep -qxF -- "-h, --help" "$work/help" || echo "-h, --help" >>"$work/help"
sort -o "$work/help" "$work/help"

troff=$(gzip -dc "$page") || fail "cannot read $page"
plain() { sed -E 's/\\f[BIRP]//g; s/\\-/-/g'; }
# The tag lines of the .TP entries between ".SH OPTIONS" and the next section.
awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && tag { print; tag = 0 } options && /^\.TP/ { tag = 1 }' <<<"$troff" \
    | plain | sort >"$work/page"
[ -s "$work/page" ] || fail "no OPTIONS entries in $page"

missing=$(comm -23 "$work/help" "$work/page")
extra=$(comm -13 "$work/help" "$work/page")
[ -z "$missing" ] || fail "options of --help the page lacks or spells differently:"$'\n'"$missing"
[ -z "$extra" ] || fail "page entries --help does not list:"$'\n'"$extra"

known=$(grep -oE -- '--[a-z][a-z-]*' "$work/help" | sort -u)
mentioned=$(plain <<<"$troff" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
unknown=$(comm -13 <(echo "$known") <(echo "$mentioned"))
[ -z "$unknown" ] || fail "the page mentions options tessary-render does not have: $unknown"
echo "manual page: $(wc -l <"$work/page") options, as --help lists them"
