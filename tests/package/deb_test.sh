#!/usr/bin/env bash
# The Debian package made by `cpack -G DEB` from the built tree, read back with dpkg-deb: its
# files under /usr, its fields and dependencies, a desktop entry that validates, a changelog of
# the package's version, a copyright file that defines every licence it names, and no error or
# warning from lintian.
# Usage: deb_test.sh <build dir> <version>
set -euo pipefail
# Output is read into variables before it is searched: under pipefail, a grep -q that stops reading
# early can kill a producer still writing with SIGPIPE and fail the check by chance.
build=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessary-deb.XXXXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/tessary_${version}_amd64.deb"
[ -s "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work")"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/lib/vst3/Tessary.vst3/Contents/x86_64-linux/Tessary.so \
         ./usr/lib/lv2/Tessary.lv2/libTessary.so ./usr/lib/lv2/Tessary.lv2/manifest.ttl ./usr/lib/lv2/Tessary.lv2/dsp.ttl ./usr/lib/lv2/Tessary.lv2/ui.ttl \
         ./usr/bin/tessary ./usr/bin/tessary-render \
         ./usr/share/applications/tessary.desktop ./usr/share/icons/hicolor/scalable/apps/tessary.svg ./usr/share/doc/tessary/README.md \
         ./usr/share/doc/tessary/copyright ./usr/share/doc/tessary/changelog.gz \
         ./usr/share/man/man1/tessary.1.gz ./usr/share/man/man1/tessary-render.1.gz; do
    grep -qxF "$f" <<<"$contents" || fail "$f not in the package"
done
outside=$(grep -v '^\./usr' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
listing=$(dpkg-deb -c "$deb")
[ "$(grep -E ' \./usr/bin/tessary(-render)?$' <<<"$listing" | grep -c '^-rwxr-xr-x')" = 2 ] || fail "programs not executable"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tessary ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == "Talvek Audio <support@talvek.audio>" ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[[ "$description" == *"Spectral instrument"* ]] || fail "Description: $description"
depends=$(field Depends)
# From dpkg-shlibdeps (what the binaries link), plus the X11 libraries JUCE opens at run time.
for d in libc6 libstdc++6 libgcc-s1 libasound2 libfreetype6 libx11-6 libxext6 libxrandr2 libxinerama1 libxcursor1; do
    [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || fail "Depends lacks $d: $depends"
done
grep -qE "libc6 \(>= [0-9.]+\)" <<<"$depends" || fail "libc6 without a version from dpkg-shlibdeps: $depends"
info=$(dpkg-deb -I "$deb")
grep -q "Installed-Size:" <<<"$info" || fail "no Installed-Size"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/tessary.desktop" || fail "desktop entry does not validate"
kind=$(file "$work/root/usr/lib/lv2/Tessary.lv2/libTessary.so")
[[ "$kind" == *", stripped"* ]] || fail "LV2 plug-in not stripped: $kind"

doc="$work/root/usr/share/doc/tessary"
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "changelog does not parse"
[ "$logged" = "$version" ] || fail "changelog is at $logged, the package at $version"
[ "$(head -n 1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
    || fail "copyright is not machine-readable: $(head -n 1 "$doc/copyright")"
# Every licence a Files paragraph names ("A and B", "A or B") has a paragraph of its own.
undefined=$(awk 'BEGIN { RS = "" }
    /(^|\n)Files:/ { if (match($0, /(^|\n)License: [^\n]+/)) { l = substr($0, RSTART, RLENGTH); sub(/^\n?License: /, "", l)
                         n = split(l, names, / (and|or) /); for (i = 1; i <= n; i++) used[names[i]] = 1 }; next }
    /^License: / { l = $0; sub(/^License: /, "", l); sub(/\n.*/, "", l); defined[l] = 1 }
    END { for (name in used) if (!(name in defined)) print name }' "$doc/copyright")
[ -z "$undefined" ] || fail "copyright names licences it does not give: $undefined"

command -v lintian >/dev/null || fail "no lintian (scripts/setup installs it)"
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { grep -v 'running with root privileges' "$work/lintian.log" >&2; fail "lintian reports errors or warnings"; }

echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
