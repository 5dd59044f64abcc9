#!/usr/bin/env bash
# tessary-render from the command line: a good render, then every refusal, each leaving the target alone.
set -u
render="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

expect() { # expect <exit code: 0 or nonzero> <description> <args...>
    local want=$1 what=$2
    shift 2
    "$render" "$@" > "$dir/out.txt" 2> "$dir/err.txt"
    local got=$?
    if { [ "$want" = 0 ] && [ $got -ne 0 ]; } || { [ "$want" != 0 ] && [ $got -eq 0 ]; }; then
        echo "FAIL: $what (exit $got)"; cat "$dir/err.txt"; failures=$((failures + 1))
    fi
}

expect 0 "demo render" --out "$dir/demo.wav" --length 1 --rate 44100 --block 100
[ -s "$dir/demo.wav" ] || { echo "FAIL: no demo.wav"; failures=$((failures + 1)); }
head -c 4 "$dir/demo.wav" | grep -q RIFF || { echo "FAIL: not a WAV"; failures=$((failures + 1)); }

expect 0 "mono 32-bit with parameters" --out "$dir/mono.wav" --length 0.5 --mono --bits 32 --param cutoff=800 -p echoSync=11
expect 0 "factory pattern on the internal clock" --out "$dir/pattern.wav" --pattern 7 --tempo 140 --block 77
[ -s "$dir/pattern.wav" ] || { echo "FAIL: no pattern.wav"; failures=$((failures + 1)); }
cp "$dir/demo.wav" "$dir/keep.wav"
before=$(md5sum < "$dir/keep.wav")

expect 1 "unknown parameter" --out "$dir/keep.wav" --param nope=1
expect 1 "out-of-range value" --out "$dir/keep.wav" --param cutoff=20
expect 1 "choice out of range" --out "$dir/keep.wav" --param echoSync=18
expect 1 "not a number" --out "$dir/keep.wav" --param cutoff=abc
expect 1 "missing MIDI file" --out "$dir/keep.wav" "$dir/missing.mid"
printf 'MThd\0\0\0\6\0\1\0\1\1\340MTrk\0\0\0\100garbage' > "$dir/bad.mid"
expect 1 "malformed MIDI file" --out "$dir/keep.wav" "$dir/bad.mid"
expect 1 "bad sample rate" --out "$dir/keep.wav" --rate 0
expect 1 "bad block size" --out "$dir/keep.wav" --block 0
expect 1 "unknown option" --out "$dir/keep.wav" --frobnicate
expect 1 "pattern past the table" --out "$dir/keep.wav" --pattern 30
expect 1 "pattern not a whole number" --out "$dir/keep.wav" --pattern 1.5
expect 1 "tempo out of range" --out "$dir/keep.wav" --pattern 0 --tempo 241
expect 0 "a factory sound" --out "$dir/sound.wav" --sound 109 --length 0.5
expect 1 "factory sound out of range" --out "$dir/keep.wav" --sound 138
expect 1 "sound and sound file together" --out "$dir/keep.wav" --sound 3 --sound-file "$dir/bad.tsy"
expect 1 "missing sound file" --out "$dir/keep.wav" --sound-file "$dir/missing.tsy"
echo '<Tessary10 version="9"/>' > "$dir/bad.tsy"
expect 1 "rejected sound file" --out "$dir/keep.wav" --sound-file "$dir/bad.tsy"
expect 1 "unwritable folder" --out "$dir/no/such/folder/x.wav" --length 0.2
mkdir "$dir/tunings"
{ echo "! 19 equal"; echo "19-tone equal"; echo 19; for i in $(seq 1 19); do echo "$((i * 1200 / 19)).0"; done; } > "$dir/tunings/19.scl"
printf '0\n0\n127\n60\n69\n432.0\n0\n' > "$dir/tunings/a432.kbm"
expect 0 "a tuned render" --out "$dir/tuned.wav" --length 1 --rate 44100 --block 100 --tuning "$dir/tunings/19.scl" --keymap "$dir/tunings/a432.kbm"
cmp -s "$dir/demo.wav" "$dir/tuned.wav" && { echo "FAIL: the tuned render sounds like the untuned one"; failures=$((failures + 1)); }
printf 'broken\n2\n100.0\nabc\n' > "$dir/tunings/bad.scl"
expect 1 "malformed scale" --out "$dir/untuned.wav" --length 0.2 --tuning "$dir/tunings/bad.scl"
[ -e "$dir/untuned.wav" ] && { echo "FAIL: a refused tuning left an output file"; failures=$((failures + 1)); }
expect 1 "malformed keyboard mapping" --out "$dir/keep.wav" --keymap "$dir/tunings/bad.scl"
[ "$(md5sum < "$dir/keep.wav")" = "$before" ] || { echo "FAIL: a refused render touched the target"; failures=$((failures + 1)); }
[ "$(ls "$dir" | grep -c -v -E '^(demo|mono|keep|pattern|sound|tuned)\.wav$|^tunings$|^(out|err)\.txt$|^bad\.(mid|tsy)$')" = 0 ] || { echo "FAIL: leftover files"; ls "$dir"; failures=$((failures + 1)); }

# Pattern clips without audio: a standard MIDI file, the same bytes every time, and refusals.
mkdir "$dir/clips"
expect 0 "pattern clip" --pattern 4 --tempo 120 --export-midi "$dir/clips/a.mid"
expect 0 "the same clip again" --pattern 4 --tempo 120 --export-midi "$dir/clips/b.mid" --out "$dir/clips/no.wav"
head -c 4 "$dir/clips/a.mid" | grep -q MThd || { echo "FAIL: the clip is not a MIDI file"; failures=$((failures + 1)); }
cmp -s "$dir/clips/a.mid" "$dir/clips/b.mid" || { echo "FAIL: two exports of one pattern differ"; failures=$((failures + 1)); }
[ -e "$dir/clips/no.wav" ] && { echo "FAIL: a clip export rendered audio"; failures=$((failures + 1)); }
expect 0 "a slower clip" --pattern 4 --tempo 90 --export-midi "$dir/clips/c.mid"
cmp -s "$dir/clips/a.mid" "$dir/clips/c.mid" && { echo "FAIL: the tempo did not reach the clip"; failures=$((failures + 1)); }
expect 1 "clip without a pattern" --export-midi "$dir/clips/d.mid"
expect 1 "clip into a missing folder" --pattern 4 --export-midi "$dir/clips/no/such/d.mid"
expect 1 "clip onto a folder" --pattern 4 --export-midi "$dir/clips"
expect 1 "clip without a path" --pattern 4 --export-midi
expect 0 "clip as played" --pattern 4 --tempo 120 -p playMode=3 --export-midi "$dir/clips/p.mid" --as-played
cmp -s "$dir/clips/a.mid" "$dir/clips/p.mid" && { echo "FAIL: the clip as played holds the single notes"; failures=$((failures + 1)); }
expect 0 "single notes as played" --pattern 4 --tempo 120 -p playMode=0 --export-midi "$dir/clips/s.mid" --as-played
cmp -s "$dir/clips/a.mid" "$dir/clips/s.mid" || { echo "FAIL: single notes as played differ from the notes"; failures=$((failures + 1)); }
expect 1 "as played without a clip" --pattern 4 --as-played --out "$dir/clips/no.wav"
expect 0 "pad chords" --export-chords "$dir/clips/chords.mid" --tempo 100
head -c 4 "$dir/clips/chords.mid" | grep -q MThd || { echo "FAIL: the chords clip is not a MIDI file"; failures=$((failures + 1)); }
expect 1 "chords into a missing folder" --export-chords "$dir/clips/no/such/c.mid"
expect 1 "chords without a path" --export-chords
# Steps at 50 % chance: two bounces decide the same way, and not as every step playing would.
halves=()
for s in 1 3 5 7 9 11 13 15; do halves+=(-p "step${s}chance=50"); done
expect 0 "chance render" --pattern 4 --length 2 "${halves[@]}" --out "$dir/clips/h1.wav"
expect 0 "chance render again" --pattern 4 --length 2 "${halves[@]}" --out "$dir/clips/h2.wav"
expect 0 "full chance render" --pattern 4 --length 2 --out "$dir/clips/full.wav"
cmp -s "$dir/clips/h1.wav" "$dir/clips/h2.wav" || { echo "FAIL: two bounces with chances differ"; failures=$((failures + 1)); }
cmp -s "$dir/clips/h1.wav" "$dir/clips/full.wav" && { echo "FAIL: steps at 50 % played every pass"; failures=$((failures + 1)); }
rm -f "$dir/clips/h1.wav" "$dir/clips/h2.wav" "$dir/clips/full.wav"
[ "$(ls "$dir/clips" | tr '\n' ' ')" = "a.mid b.mid c.mid chords.mid p.mid s.mid " ] || { echo "FAIL: clip leftovers"; ls "$dir/clips"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "all render command-line cases passed"
exit $failures
