# shellcheck shell=bash
# Sourced by the scripts that drive the real program in an X server of its own (xvfb-run, a
# 1920 x 1080 x 24 screen) with xdotool, read its title with xprop and take screenshots with
# ImageMagick. The calling script sets `root` (the project) and `build` first.

# own_display "$0" ARGS...: runs the calling script again inside xvfb-run, once. The program must
# reach that X server, not the offscreen platform the test run sets.
own_display() {
  if [[ "${PELMORAD_OWN_DISPLAY:-}" != 1 ]]; then
    # -noreset: by default the server starts over when its last client leaves, and a program
    # started in that moment cannot connect.
    PELMORAD_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
  fi
  unset QT_QPA_PLATFORM
}

# fresh_home: settings, runtime and temporary folders of a new user, removed on exit together with
# the program started by start_program.
fresh_home() {
  session_home=$(mktemp -d)
  trap 'stop_program; rm -rf "$session_home"' EXIT
  export HOME=$session_home XDG_CONFIG_HOME=$session_home/config XDG_RUNTIME_DIR=$session_home/run
  export XDG_DATA_HOME=$session_home/data
  export TMPDIR=$session_home/tmp
  # The wallpaper goes to a file, never to the machine's desktop.
  export PELMORAD_DESKTOP_FILE=$session_home/desktop-wallpaper
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# visible_window ARGS...: the first shown window `xdotool search --onlyvisible ARGS` finds, waited
# for up to 30 s. A window that goes while the search walks the tree (X BadWindow) only means
# another look.
visible_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible "$@" 2> /dev/null | head -1) || true
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# start_program ARGS...: starts the program (`program` when set, else the build's; its output in
# $session_home/program.log), waits for its window (sets `pid` and `window`) and for a title with a
# percentage (sets `current`); returns 1 when no page came.
start_program() {
  "${program:-$build/bin/pelmorad}" "$@" > "$session_home/program.log" 2>&1 &
  pid=$!
  window=$(visible_window --pid "$pid") || return 1
  xdotool windowfocus --sync "$window"
  current=$(wait_title "")
}

stop_program() {
  if [[ -n "${pid:-}" ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  fi
}

title() { xprop -id "$window" WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//' -e 's/\\\\/\\/g'; }

# wait_title PREVIOUS: waits up to 20 s for the title to contain a percentage and differ from
# PREVIOUS; prints the title, and returns 1 when it never did.
wait_title() {
  local previous=$1 now
  for _ in $(seq 200); do
    now=$(title)
    if [[ "$now" == *%* && "$now" != "$previous" ]]; then
      echo "$now"
      return 0
    fi
    sleep 0.1
  done
  echo "$now"
  return 1
}

# press KEY: one key to the program's window, through the focus. `xdotool key --window` picks the
# keyboard (XTEST) or a synthetic event for each event by the focus of that moment: a key that opened
# a dialog had its release sent synthetic, so the server kept the key down and repeated it there.
press() {
  xdotool windowfocus --sync "$window"
  xdotool key "$1"
}

# shot FILE: the whole screen; window_shot FILE: the program's window alone (quicker).
shot() { import -window root "$1"; }
window_shot() { import -window "$window" "$1"; }

# dialog_shot FILE: the screen over the window `dialog` (64 colours); prints its width.
dialog_shot() {
  local -A box
  local k v
  while IFS='=' read -r k v; do box[$k]=$v; done < <(xdotool getwindowgeometry --shell "$dialog")
  shot "$session_home/screen.png"
  convert "$session_home/screen.png" -crop "${box[WIDTH]}x${box[HEIGHT]}+${box[X]}+${box[Y]}" +repage \
    -colors 64 "$1"
  echo "${box[WIDTH]}"
}

# window_size: the program's window's width and height, "W H".
window_size() {
  local -A g
  local k v
  while IFS='=' read -r k v; do g[$k]=$v; done < <(xdotool getwindowgeometry --shell "$window")
  echo "${g[WIDTH]} ${g[HEIGHT]}"
}

# window_origin: the program's window's top left on the screen, "X+Y".
window_origin() {
  local -A g
  local k v
  while IFS='=' read -r k v; do g[$k]=$v; done < <(xdotool getwindowgeometry --shell "$window")
  echo "${g[X]}+${g[Y]}"
}

# window_area_shot FILE: the screen over the program's window, dialogs above it included.
window_area_shot() {
  local width height
  read -r width height < <(window_size)
  import -window root -crop "${width}x${height}+$(window_origin)" +repage "$1"
}

# colour_at FILE X Y...: the colour of each pixel (X, Y) in FILE, one "R G B" line each, 0 to 255.
colour_at() {
  local file=$1 format=
  shift
  while (($# >= 2)); do
    local p="p{$1,$2}"
    format+="%[fx:int(255*$p.r+0.5)] %[fx:int(255*$p.g+0.5)] %[fx:int(255*$p.b+0.5)]\n"
    shift 2
  done
  convert "$file" -format "$format" info:
}

# near COLOUR HEX TOLERANCE: true when every channel of COLOUR ("R G B") is within TOLERANCE of
# the colour HEX (0xRRGGBB).
near() {
  local r g b
  read -r r g b <<< "$1"
  local want=$(($2))
  local dr=$((r - (want >> 16 & 255))) dg=$((g - (want >> 8 & 255))) db=$((b - (want & 255)))
  ((${dr#-} <= $3 && ${dg#-} <= $3 && ${db#-} <= $3))
}

fail() {
  echo "FAIL: $*"
  if [[ -s "${session_home:-}/program.log" ]]; then
    echo "the program's output:"
    tail -n 20 "$session_home/program.log"
  fi
  exit 1
}

# expect_title TITLE ENTRY POSITION: TITLE, of samples/sample.cbz (11 entries), reads
# "sample.cbz \ ENTRY", two blanks, "POSITION (N%)".
expect_title() {
  local pattern="^sample\\.cbz \\\\ ${2//./\\.}  ${3}/11 \\([0-9]+%\\)\$"
  [[ "$1" =~ $pattern ]] || fail "title \"$1\", expected \"sample.cbz \\ $2  $3/11 (N%)\""
  echo "ok: title \"$1\""
}

# How far a channel of a JPEG page on screen may be from the colour it was drawn with.
tolerance=24

# page_colour_shown FILE HEX: in FILE, a screenshot of the window, the page's colour HEX shows
# around the viewport's centre: at three of five points (the centre and 60 pixels from it each
# way), as the page's big white number may cover the others. Prints the colours seen.
page_colour_shown() {
  local width height cx cy colour seen=() matches=0
  read -r width height < <(window_size)
  cx=$((width / 2)) cy=$((height / 2))
  while read -r colour; do
    seen+=("($colour)")
    if near "$colour" "$2" "$tolerance"; then matches=$((matches + 1)); fi
  done < <(colour_at "$1" "$cx" "$cy" $((cx - 60)) "$cy" $((cx + 60)) "$cy" "$cx" $((cy - 60)) "$cx" $((cy + 60)))
  echo "${seen[*]}"
  ((matches >= 3))
}
# expect_colour FILE HEX WHAT: screenshots into FILE until the page's colour HEX shows around the
# centre (the program may not have drawn the page yet), at most 20.
expect_colour() {
  local seen
  for _ in $(seq 20); do
    window_shot "$1"
    if seen=$(page_colour_shown "$1" "$2"); then
      echo "ok: $3 around the centre $seen"
      return 0
    fi
    sleep 0.1
  done
  fail "$3: colours around the centre $seen, expected $2"
}
