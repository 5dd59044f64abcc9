#!/usr/bin/env bash
# tessary-render reads and plays a MIDI file in time linear in its events: 200,000 note-ons of one key
# at one tick, after 50,000 tempo changes, render well inside the test's timeout (each once cost a
# pass over the others). Past its bounds on events and size a file is refused. Two orders JUCE's own
# reading gave, which renders depend on, are kept.
set -u
render="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# midi <note-ons> <tempo changes> <file>: one track, the tempo changes a tick apart, then the note-ons
midi() {
    perl -e '($notes, $tempos) = @ARGV;
        $t = "\x01\xff\x51\x03\x00\x00\x01" x $tempos . "\x00\x90\x3c\x64" x $notes . "\x00\xff\x2f\x00";
        print "MThd", pack ("Nnnn", 6, 0, 1, 96), "MTrk", pack ("N", length $t), $t' "$1" "$2" > "$3"
}

midi 200000 50000 "$dir/flood.mid"
if ! "$render" "$dir/flood.mid" --length 1 --out "$dir/flood.wav" > "$dir/out.txt" 2> "$dir/err.txt"; then
    echo "FAIL: the flood did not render"; cat "$dir/err.txt"; failures=$((failures + 1))
fi
head -c 4 "$dir/flood.wav" 2> /dev/null | grep -q RIFF || { echo "FAIL: no WAV from the flood"; failures=$((failures + 1)); }
# The notes fall in the first block: a silent render means they were lost.
peak=$(sed -n 's/.*peak \(-\{0,1\}[0-9.]*\) dBFS.*/\1/p' "$dir/out.txt")
awk -v p="${peak:--120}" 'BEGIN { exit !(p > -60) }' || { echo "FAIL: the flood rendered silence ($(cat "$dir/out.txt"))"; failures=$((failures + 1)); }

# smf <file> <format> <track as hex bytes>...: each track gets its end, at 96 ticks a quarter
smf() {
    local file=$1
    shift
    perl -e '($type, @tracks) = @ARGV; print "MThd", pack ("Nnnn", 6, $type, scalar @tracks, 96);
        for (@tracks) { $t = pack ("H*", s/ //gr) . "\x00\xff\x2f\x00"; print "MTrk", pack ("N", length $t), $t }' "$@" > "$file"
}
same() { # same <description> <file> <file>: both render to the same bytes
    if ! "$render" "$2" --length 1 --out "$dir/a.wav" > /dev/null 2>&1 || ! "$render" "$3" --length 1 --out "$dir/b.wav" > /dev/null 2>&1 \
        || ! cmp -s "$dir/a.wav" "$dir/b.wav"; then
        echo "FAIL: $1"; failures=$((failures + 1))
    fi
    rm -f "$dir/a.wav" "$dir/b.wav"
}
# A key struck again before its note-off is ended just before the new note-on.
smf "$dir/restrike.mid" 0 "00903c64 60903c50 60803c40"
smf "$dir/ended.mid" 0 "00903c64 60803c00 00903c50 60803c40"
same "a struck-again key not ended as by a note-off" "$dir/restrike.mid" "$dir/ended.mid"
# Events at one tick play in track order: the second track's all-notes-off ends the first's note-on.
smf "$dir/tracks.mid" 1 "00903c64 60904064" "60b07b00"
smf "$dir/merged.mid" 0 "00903c64 60904064 00b07b00"
same "events at one tick not in track order" "$dir/tracks.mid" "$dir/merged.mid"

refused() { # refused <description> <message part> <file>
    if "$render" "$3" --length 1 --out "$dir/refused.wav" > /dev/null 2> "$dir/err.txt" || ! grep -q "$2" "$dir/err.txt"; then
        echo "FAIL: $1 not refused with \"$2\""; cat "$dir/err.txt"; failures=$((failures + 1))
    fi
    [ ! -e "$dir/refused.wav" ] || { echo "FAIL: $1 left an output file"; failures=$((failures + 1)); }
    rm -f "$dir/refused.wav"
}
midi 2000000 0 "$dir/events.mid" # with the end of the track, one event past the bound
refused "a file of 2,000,001 events" "more than 2000000 events" "$dir/events.mid"
truncate -s $((16 * 1024 * 1024 + 1)) "$dir/large.mid"
refused "a file over 16 MB" "larger than 16 MB" "$dir/large.mid"

[ $failures -eq 0 ] && echo "all MIDI flood cases passed"
exit $failures
