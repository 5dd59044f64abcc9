#!/usr/bin/env bash
# `cmake --install` into a fresh temporary prefix: every file lands where Linux hosts and desktops
# look for it, and the installed plug-ins load from there through JUCE's hosting.
# Usage: install_test.sh <build dir> <tessary_host_tests> <URI>
set -euo pipefail
build=$1
host_tests=$2
uri=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tessary-install.XXXXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

for f in lib/vst3/Tessary.vst3/Contents/x86_64-linux/Tessary.so \
         lib/lv2/Tessary.lv2/libTessary.so lib/lv2/Tessary.lv2/manifest.ttl lib/lv2/Tessary.lv2/dsp.ttl lib/lv2/Tessary.lv2/ui.ttl \
         share/applications/tessary.desktop share/icons/hicolor/scalable/apps/tessary.svg share/doc/tessary/README.md \
         share/doc/tessary/copyright share/doc/tessary/changelog.gz share/man/man1/tessary.1.gz share/man/man1/tessary-render.1.gz; do
    [ -s "$prefix/$f" ] || fail "$f not installed"
done
# man finds the installed pages below the prefix and reads them without complaint.
for page in tessary tessary-render; do
    out=$(MANPATH="$prefix/share/man" MANWIDTH=80 man --warnings 1 "$page" 2>&1 >/dev/null) || fail "man $page failed: $out"
    [ -z "$out" ] || fail "man $page warns: $out"
done
for f in bin/tessary bin/tessary-render; do
    [ -x "$prefix/$f" ] || fail "$f not installed as a program"
done
[ "$(ls "$prefix" | tr '\n' ' ')" = "bin lib share " ] || fail "top-level folders: $(ls "$prefix")"
[ "$(ls "$prefix/lib" | tr '\n' ' ')" = "lv2 vst3 " ] || fail "lib holds: $(ls "$prefix/lib")"
desktop-file-validate "$prefix/share/applications/tessary.desktop" || fail "desktop entry does not validate"
grep -qx "Exec=tessary" "$prefix/share/applications/tessary.desktop" || fail "desktop entry does not start tessary"

# The installed programs run: the renderer writes a short demo.
"$prefix/bin/tessary-render" --length 0.25 --tail 0.1 --out "$prefix/demo.wav" >/dev/null || fail "installed tessary-render failed"
[ -s "$prefix/demo.wav" ] || fail "installed tessary-render wrote nothing"

# The installed bundles, loaded and compared the way the build tree's are.
TESSARY_VST3_BUNDLE="$prefix/lib/vst3/Tessary.vst3" TESSARY_LV2_BUNDLE="$prefix/lib/lv2/Tessary.lv2" \
    "$host_tests" --gtest_brief=1 \
    --gtest_filter='HostedPluginTest.DescribesItselfAsATalvekInstrument:HostedPluginTest.RendersANoteWithinTheLimiterCeiling:HostedLv2.*' \
    || fail "the installed plug-ins do not load or differ"
out=$(LV2_PATH="$prefix/lib/lv2:/usr/lib/lv2" lv2info "$uri" 2>&1) || fail "lv2info failed on the installed bundle: $out"
grep -q "Bundle: *file://$prefix/lib/lv2/Tessary.lv2/" <<<"$out" || fail "lv2info did not find the installed bundle"
echo "install: ok"
