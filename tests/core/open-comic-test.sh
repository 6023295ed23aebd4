#!/usr/bin/env bash
# open-comic-test.sh OPEN_COMIC SAMPLE_CBZ: the open-comic tool's lines, messages and exit codes,
# and that damaged or hostile archives end it in time with 0 or 1, never with a crash. Its
# temporary folders go into the test's own, where the work folder of 7z and tar comics is shown
# as WORK.
set -uo pipefail
tool=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

mkdir -p "$work/tmp"
run() {  # run ARGS...: sets out, err, status
  out=$(TMPDIR="$work/tmp" timeout 60 "$tool" "$@" 2>"$work/stderr")
  status=$?
  out=$(printf '%s' "$out" | sed "s|^$work/tmp/PMTEMP7Z[^/]*/|WORK/|")
  err=$(cat "$work/stderr")
}
expect() {  # expect EXIT_CODE "STDOUT" "STDERR" ARGS...
  local code=$1 want=$2 wantErr=$3
  shift 3
  run "$@"
  if [[ "$out" != "$want" || "$err" != "$wantErr" || $status -ne $code ]]; then
    printf 'open-comic %s:\n  got (exit %d) "%s" / "%s"\n  want (exit %d) "%s" / "%s"\n' \
      "$*" "$status" "$out" "$err" "$code" "$want" "$wantErr"
    failed=1
  fi
}
survives() {  # survives NAME FILE: exit 0 or 1, in time
  run "$2"
  if [[ $status -ne 0 && $status -ne 1 ]]; then
    echo "open-comic on $1: exit $status"
    failed=1
  fi
}

pages=$(printf 'page%s.jpg\n' 01 02 03 04 05 06-07 08 09 10 11 12)
expect 0 "11
$pages" "" "$sample"

expect 1 "" "File cannot be read: $work/missing.cbz" "$work/missing.cbz"
printf 'plain text\n' > "$work/text.cbz"
expect 1 "" "$work/text.cbz: Unknown file format" "$work/text.cbz"
printf 'Rar!\032\007\000' > "$work/comic.cbr"
expect 1 "" "comic.cbr:File header broken" "$work/comic.cbr"
# RAR comics built from the public block layouts (the fuzz seeds), and one with its first
# header's checksum broken.
corpus=$(dirname "$0")/../containers/fuzz/corpus/rar
rarpages=$(printf 'p%05d.jpg\n' $(seq 1 20))
first=(rar4 20 rar5 16)
for i in 0 2; do
  kind=${first[$i]}
  cp "$corpus/$kind-pages.rar" "$work/$kind.cbr"
  expect 0 "20
$rarpages" "" "$work/$kind.cbr"
  cp "$corpus/$kind-pages.rar" "$work/$kind-bad.cbr"
  printf '\125' | dd of="$work/$kind-bad.cbr" bs=1 seek="${first[$((i + 1))]}" conv=notrunc status=none
  expect 1 "" "$kind-bad.cbr:File header broken" "$work/$kind-bad.cbr"
done
cp "$corpus/rar4-dos-name.rar" "$work/dos.rar"
expect 0 "1
café.jpg" "" "$work/dos.rar"
mkdir -p "$work/notes" && printf 'a note\n' > "$work/notes/a.txt"
(cd "$work/notes" && zip -q -X ../notes.cbz a.txt)
expect 1 "" "It has not been found any image file in compressed file" "$work/notes.cbz"
expect 2 "" "usage: open-comic PATH"

# 7z and tar comics, unpacked whole: the pages are the unpacked files; damaged ones end with the
# viewer's message (after 7zz, which the viewer's start finds, failed too).
mkdir -p "$work/unpacked/sub"
for page in p10 p9 sub/p11; do head -c 30000 /dev/urandom > "$work/unpacked/$page.jpg"; done
printf 'notes\n' > "$work/unpacked/notes.txt" && printf '<ComicInfo/>' > "$work/unpacked/ComicInfo.xml"
(cd "$work/unpacked" && 7zz a -bd "$work/comic.cb7" . > /dev/null && tar -cf "$work/comic.cbt" .)
for kind in cb7 cbt; do
  expect 0 "3
WORK/p9.jpg
WORK/p10.jpg
WORK/sub/p11.jpg" "" "$work/comic.$kind"
  size=$(stat -c %s "$work/comic.$kind")
  head -c $((size / 2)) "$work/comic.$kind" > "$work/bad.$kind"
  expect 1 "" "$work/bad.$kind 7Zip Error" "$work/bad.$kind"
done
# ACE comics: no ACE writer exists here, so lsar stands in for the real one (unar is not needed
# to list).
mkdir -p "$work/ace-bin"
printf '%s\n' '#!/bin/sh' 'case "$*" in *bad.cba*) exit 1 ;; esac' \
  "printf '{\"lsarContents\":[{\"XADFileName\":\"p10.jpg\",\"XADIndex\":0},{\"XADFileName\":\"notes.txt\",\"XADIndex\":1},'" \
  "printf '{\"XADFileName\":\"p9.jpg\",\"XADIndex\":2},{\"XADFileName\":\"Sub/p1.png\",\"XADIndex\":3}]}'" \
  > "$work/ace-bin/lsar"
chmod +x "$work/ace-bin/lsar"
printf '\0\0\0\0\0\0\0**ACE**' > "$work/comic.cba" && cp "$work/comic.cba" "$work/bad.cba"
PATH="$work/ace-bin:$PATH" expect 0 "3
p9.jpg
p10.jpg
Sub/p1.png" "" "$work/comic.cba"
PATH="$work/ace-bin:$PATH" expect 1 "" "$work/bad.cba: Error" "$work/bad.cba"
left=$(ls -A "$work/tmp")
if [[ -n "$left" ]]; then
  echo "open-comic left in the temporary folder: $left"
  failed=1
fi

# A folder, and a picture from it: the picture waits in the queue, then its folder opens.
mkdir -p "$work/pictures" && : > "$work/pictures/p10.jpg" && : > "$work/pictures/p9.jpg"
expect 0 "2
$work/pictures/p9.jpg
$work/pictures/p10.jpg" "" "$work/pictures"
expect 0 "2
$work/pictures/p9.jpg
$work/pictures/p10.jpg" "" "$work/pictures/p10.jpg"

# Damaged and hostile archives.
size=$(stat -c %s "$sample")
head -c $((size / 2)) "$sample" > "$work/half.cbz"
survives "the first half of the sample" "$work/half.cbz"
tail -c $((size / 2)) "$sample" > "$work/tail.cbz"
survives "the second half of the sample" "$work/tail.cbz"
head -c 65536 /dev/urandom > "$work/noise.cbz"
printf 'PK' | dd of="$work/noise.cbz" conv=notrunc status=none
survives "noise after PK" "$work/noise.cbz"
cp "$sample" "$work/entries.cbz"
# The end record's entry counts and directory size, made huge.
offset=$((size - 22 + 8))
printf '\377\377\377\377\377\377\377\377' | dd of="$work/entries.cbz" bs=1 seek=$offset conv=notrunc status=none
survives "an end record with huge counts" "$work/entries.cbz"
cp "$sample" "$work/flipped.cbz"
for at in 100 5000 20000 100000 200000 300000; do
  printf '\125' | dd of="$work/flipped.cbz" bs=1 seek=$at conv=notrunc status=none
done
survives "flipped bytes" "$work/flipped.cbz"
exit $failed
