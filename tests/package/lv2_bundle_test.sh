#!/usr/bin/env bash
# The built LV2 bundle as LV2 tools see it: Turtle that parses, and lv2info listing the plug-in
# under its URI with its MIDI input and two audio outputs, without a complaint.
# Usage: lv2_bundle_test.sh <Tessary.lv2 folder> <URI>
set -euo pipefail
bundle=$1
uri=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for f in manifest.ttl dsp.ttl ui.ttl; do
    [ -s "$bundle/$f" ] || fail "$f missing from $bundle"
    # sordi prints every syntax error to stderr and fails on the first.
    errors=$(sordi "file://$bundle/$f" 2>&1 >/dev/null) || fail "$f does not parse: $errors"
    [ -z "$errors" ] || fail "$f: $errors"
done
grep -q "<$uri>" "$bundle/manifest.ttl" || fail "manifest.ttl does not name <$uri>"
grep -q "<Tessary>" "$bundle/manifest.ttl" && fail "manifest.ttl still uses the fallback URI <Tessary>"
grep -q 'foaf:mbox <mailto:[^>]' "$bundle/dsp.ttl" || fail "dsp.ttl has no mailto: address"
# Value lists carry plain values: the seven chord-tone entries are 0 to 6.
values=$(sed -n '/^plug:chordTones$/,/ \.$/p' "$bundle/dsp.ttl" | grep -o 'rdf:value [^ ;]*' | cut -d' ' -f2 | tr '\n' ' ')
[ "$values" = "0 1 2 3 4 5 6 " ] || fail "chordTones list values: $values"

# The bundle alone plus the LV2 specifications the system has (lv2-dev), no user folders.
out=$(LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2" lv2info "$uri" 2>&1) || fail "lv2info failed: $out"
! grep -qiE "error|warning|invalid|ignor" <<<"$out" || fail "lv2info complained: $(grep -iE 'error|warning|invalid|ignor' <<<"$out")"
expect() { grep -qE "$1" <<<"$out" || fail "lv2info lacks /$1/"; }
expect "^$uri\$"
expect "Name: +Tessary"
expect "Class: +Instrument Plugin"
expect "Author: +Talvek Audio"
expect "Author Email: +mailto:"
expect "Extension Data: +http://lv2plug.in/ns/ext/state#interface"
ports=$(echo "$out" | awk '/^\tPort [0-9]+:/{ if (p) print p; p="" } /^\t\t/{ p = p " " $0 } END { print p }')
audio=$(grep -E "AudioPort" <<<"$ports" || true)
[ "$(grep -c "OutputPort" <<<"$audio")" = 2 ] || fail "not two audio outputs"
! grep -q "InputPort" <<<"$audio" || fail "an audio input"
events=$(grep "AtomPort" <<<"$ports" | grep "InputPort" || true)
grep -q "Symbol: *in " <<<"$events" || fail "no event input port"
inPort=$(grep -B8 'lv2:symbol "in"' "$bundle/dsp.ttl" || true)
outPort=$(grep -B8 'lv2:symbol "out"' "$bundle/dsp.ttl" || true)
grep -q "midi:MidiEvent" <<<"$inPort" || fail "the input port does not take MIDI"
! grep -q "midi:MidiEvent" <<<"$outPort" || fail "the output port sends MIDI"
echo "lv2 bundle: ok"
