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

# Every wait below ends after this many seconds: room for a loaded two-core machine.
wait_seconds=${PELMORAD_WAIT_SECONDS:-60}

# wait_until COMMAND...: runs COMMAND every tenth of a second until it succeeds; returns 1 when it
# has not within $wait_seconds.
wait_until() {
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# wait_going PROGRESS COMMAND...: waits for COMMAND as wait_until does, for work whose time grows
# with the machine's load: the deadline starts again whenever PROGRESS, a command, prints other than
# at the look before, the work being seen going on.
wait_going() {
  local progress=$1 seen now deadline=$((SECONDS + wait_seconds))
  shift
  seen=$("$progress" 2> /dev/null) || seen=
  until "$@"; do
    now=$("$progress" 2> /dev/null) || now=
    [[ "$now" == "$seen" ]] || seen=$now deadline=$((SECONDS + wait_seconds))
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# wait_output COMMAND...: runs COMMAND until it succeeds and prints something, then prints that;
# returns 1 when it has not within $wait_seconds.
wait_output() {
  local deadline=$((SECONDS + wait_seconds)) out
  while :; do
    if out=$("$@" 2> /dev/null) && [[ -n "$out" ]]; then
      echo "$out"
      return 0
    fi
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# first_shown ARGS...: the first window `xdotool search --onlyvisible ARGS` finds. A window that
# goes while the search walks the tree (X BadWindow) makes it fail: only another look tells.
first_shown() {
  local ids
  ids=$(xdotool search --onlyvisible "$@" 2> /dev/null) || return 1
  echo "${ids%%$'\n'*}"
}

# visible_window ARGS...: the first shown window `xdotool search --onlyvisible ARGS` finds, waited for.
visible_window() { wait_output first_shown "$@"; }

# first_titled ARGS... PATTERN: the first window `xdotool search --onlyvisible ARGS` finds whose
# title matches PATTERN with its letters' case (xdotool's --name ignores it: the splash,
# "pelmorad", would pass for the main window, "Pelmorad ...").
first_titled() {
  local pattern=${*: -1} ids w
  ids=$(xdotool search --onlyvisible "${@:1:$#-1}" 2> /dev/null) || return 1
  for w in $ids; do
    if [[ "$(xdotool getwindowname "$w" 2> /dev/null)" =~ $pattern ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# shown ID: the window ID is mapped and viewable (a window that is gone is not).
shown() { [[ "$(xwininfo -id "$1" 2> /dev/null)" == *"Map State: IsViewable"* ]]; }
hidden() { ! shown "$1"; }

# window_gone ID: waits for the window ID to be closed or hidden.
window_gone() { wait_until hidden "$1"; }

# ready_look ID: one look of window_ready; `last` holds the place and size the look before saw.
ready_look() {
  local now
  now=$(xwininfo -id "$1" 2> /dev/null | grep -E '^ *(Absolute|Width|Height|Map State)') || return 1
  [[ "$now" == *IsViewable* ]] || return 1
  if ! has_focus "$1"; then
    last=
    return 1
  fi
  [[ "$now" == "$last" ]] && return 0
  last=$now
  return 1
}

# window_ready ID: waits until the window ID is shown, has the keyboard's focus (given to it again
# while it has not) and holds its place and size over two looks; a click at a place of the window
# then lands where meant and keys through the focus reach it.
window_ready() {
  local last=
  wait_until ready_look "$1"
}

# other_windows [PATTERN]: the program's shown windows besides its main window, its menus and the
# toolkit's clipboard window, titled to match PATTERN (any title by default), one id a line, the
# topmost last.
other_windows() {
  local ids w name
  ids=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null) || return 1
  for w in $ids; do
    [[ "$w" != "${window:-}" ]] || continue
    name=$(xdotool getwindowname "$w" 2> /dev/null) || continue
    [[ -n "$name" && "$name" != "Qt Selection Owner"* && "$name" =~ ${1:-.} ]] || continue
    # Menus and tooltips are windows that no window manager would place.
    [[ "$(xwininfo -id "$w" 2> /dev/null)" == *"Override Redirect State: no"* ]] && echo "$w"
  done
  return 0
}
top_other() { other_windows "$@" | tail -1; }

# dialog_look PATTERN MIN_HEIGHT: one look of wait_dialog: the topmost other window titled to match
# PATTERN (in `found`), the same as at the look before, at least MIN_HEIGHT pixels high, is ready
# (ready_look).
dialog_look() {
  found=$(top_other "$1") || found=
  if [[ -z "$found" || "$found" != "$last_id" ]]; then
    last_id=$found last=
    return 1
  fi
  [[ "$(xwininfo -id "$found" 2> /dev/null)" =~ Height:\ ([0-9]+) ]] && ((BASH_REMATCH[1] >= $2)) || return 1
  ready_look "$found"
}

# wait_dialog [PATTERN [MIN_HEIGHT]]: waits for the topmost of other_windows PATTERN, at least
# MIN_HEIGHT pixels high (any height by default), to be ready for input (window_ready); prints its
# id. A window that shows for a moment only (a menu, a window closing) is passed over, and so is a
# less high one of the same title (a progress window before the window it prepares).
wait_dialog() {
  local found='' last_id='' last=''
  wait_until dialog_look "${1:-.}" "${2:-0}" || return 1
  echo "$found"
}

# no_other_window [PATTERN]: the program shows no other window titled to match PATTERN.
no_other_window() {
  local ids
  ids=$(other_windows "${1:-.}") && [[ -z "$ids" ]]
}

# ended PID: the process PID has ended (gone, or a zombie not yet waited for).
ended() { [[ ! -e /proc/$1/stat || "$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null)" == [ZX]* ]]; }

# wait_exit PID: waits for the process PID, a child of this shell, to end; returns its exit
# status, or 124 when it is still running at the deadline.
wait_exit() {
  wait_until ended "$1" || return 124
  wait "$1"
}

# wait_file FILE: waits for FILE to exist with something in it.
wait_file() { wait_until test -s "$1"; }

# has_line FILE PATTERN: FILE holds a line matching the extended regular expression PATTERN.
has_line() { grep -qE -- "$2" "$1" 2> /dev/null; }

# wait_line FILE PATTERN: waits for a line of FILE to match PATTERN.
wait_line() { wait_until has_line "$1" "$2"; }

# launch ARGS...: starts the program (`program` when set, else the build's; its output in
# $session_home/program.log); sets `pid`.
launch() {
  "${program:-$build/bin/pelmorad}" "$@" > "$session_home/program.log" 2>&1 &
  pid=$!
}

# start_program ARGS...: launches the program, waits for its window to be ready (sets `window`) and
# for a title with a percentage (sets `current`); returns 1 when no page came.
start_program() {
  launch "$@"
  window=$(visible_window --pid "$pid") || return 1
  window_ready "$window" || return 1
  current=$(wait_title "")
}

# stop_program: ends the program that start_program started, waiting for its end (killed when
# SIGTERM has not ended it by the deadline).
stop_program() {
  if [[ -n "${pid:-}" ]]; then
    # A program held by hold_program takes the signal once let go on.
    kill "$pid" 2>/dev/null || true
    kill -CONT "$pid" 2>/dev/null || true
    wait_until ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    # The program ends well on SIGTERM; anything else is worth a line.
    if ((status != 0 && status != 143 && status != 127)); then
      echo "note: the program ended with status $status on SIGTERM" >&2
    fi
    pid=
  fi
}

# first_run ARGS...: a new user's first start of the program on ARGS, ended again: it leaves the
# settings file, whose path goes to `config`.
first_run() {
  start_program "$@" || fail "no page shown at the first start: \"$current\""
  stop_program
  config=$XDG_CONFIG_HOME/pelmorad/pelmorad.cfg
  [[ -s "$config" ]] || fail "no settings file after the first start"
}

# slot N: slot N of the settings file `config` (its line N + 1), without its CR.
slot() { sed -n "$(($1 + 1))p" "$config" | tr -d '\r'; }

# set_slot N TEXT: slot N of the settings file `config` set to TEXT.
set_slot() {
  SLOT_TEXT=$2 awk -v n=$(($1 + 1)) 'NR == n { $0 = ENVIRON["SLOT_TEXT"] "\r" } { print }' "$config" > "$config.new"
  mv "$config.new" "$config"
}

# slot_reads N TEXT: slot N of the settings file reads TEXT.
slot_reads() { [[ -f "$config" && "$(slot "$1")" == "$2" ]]; }

# wait_slot N TEXT: waits for slot N of the settings file to read TEXT: the program writes the file
# now and then.
wait_slot() { wait_until slot_reads "$1" "$2" || fail "slot $1 reads \"$(slot "$1")\", expected \"$2\""; }

title() { xprop -id "$window" WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//' -e 's/\\\\/\\/g'; }

# title_other: the title (in `now`) holds a percentage and is not `previous`.
title_other() {
  now=$(title) || return 1
  [[ "$now" == *%* && "$now" != "$previous" ]]
}

# shown_other PREVIOUS: the title holds a percentage and is not PREVIOUS: another page is shown (the
# title names a page that still loads without one).
shown_other() {
  local previous=$1 now
  title_other
}

# wait_title PREVIOUS: waits for the title to contain a percentage and differ from PREVIOUS;
# prints the title, and returns 1 when it never did.
wait_title() {
  local previous=$1 now=
  if wait_until title_other; then
    echo "$now"
    return 0
  fi
  echo "$now"
  return 1
}

# has_focus ID: the window ID has the keyboard's focus; when not, it is given it for the next look.
has_focus() {
  [[ "$(xdotool getwindowfocus 2> /dev/null)" == "$1" ]] && return 0
  xdotool windowfocus "$1" 2> /dev/null
  return 1
}

# focus_window ID: gives the window ID the keyboard's focus and waits until it has it.
focus_window() { wait_until has_focus "$1"; }

# user_time ID: the server's time of the last key or button press that the program took in the
# window ID (the toolkit keeps it in the window's _NET_WM_USER_TIME); the program deals with the
# press next.
user_time() { xprop -id "$1" _NET_WM_USER_TIME 2> /dev/null | sed -n 's/.* = //p'; }
user_time_other() { [[ "$(user_time "$1")" != "$2" ]]; }

# taken ID COMMAND...: runs COMMAND, a key or a click to the window ID, and waits for the program
# to take it.
taken() {
  local id=$1 before
  shift
  before=$(user_time "$id")
  "$@"
  wait_until user_time_other "$id" "$before" || fail "the program did not take \"$*\""
}

# press KEY: one key to the program's window, through the focus, waited for until the program has
# taken it. `xdotool key --window` picks the keyboard (XTEST) or a synthetic event for each event
# by the focus of that moment: a key that opened a dialog had its release sent synthetic, so the
# server kept the key down and repeated it there.
press() {
  focus_window "$window" || fail "the program's window did not take the focus for $1"
  taken "$window" xdotool key "$1"
}

# For what the program draws only for a while (a page's turn), it is held (SIGSTOP) and let run a
# step at a time, with a look after each: a look as slow as a loaded machine makes it then misses
# nothing the program draws meanwhile. hold_program holds it; release_program lets it run on.
hold_program() { kill -STOP "$pid"; }
release_program() { kill -CONT "$pid"; }
# step_program: the held program runs for a tenth of a second, then is held again.
step_program() {
  kill -CONT "$pid"
  sleep 0.1
  kill -STOP "$pid"
}

# settle_opening: Next, then Prior, each waited for until the title names another page shown. Keys
# that come while the program opens its first document are held until the opening is over (the
# first page stays a while on its own) and then turn without the effect; the two turns have shown
# once the program takes keys as they come.
settle_opening() {
  local key before
  for key in Next Prior; do
    before=$current
    press "$key"
    current=$(wait_title "$before") || fail "$key changed nothing: \"$current\""
  done
}

# held_press KEY: KEY to the program's window, through the focus, with the program held: it takes
# the key at the next step.
held_press() {
  focus_window "$window" || fail "the program's window did not take the focus for $1"
  hold_program
  xdotool key "$1"
}

# step_until COMMAND...: steps the held program until COMMAND succeeds after a step; returns 1 when
# it has not within $wait_seconds of the program's running. The program stays held.
step_until() {
  local steps=$((wait_seconds * 10))
  until step_program && "$@"; do
    ((--steps > 0)) || return 1
  done
}

# popup_count: how many menus (and tooltips: windows that no window manager would place) the
# program shows; fails when the search does (a window that goes while it walks the tree).
popup_count() {
  local ids w n=0
  ids=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null) || return 1
  for w in $ids; do
    if [[ "$(xwininfo -id "$w" 2> /dev/null)" == *"Override Redirect State: yes"* ]]; then n=$((n + 1)); fi
  done
  echo "$n"
}
more_popups() {
  local n
  n=$(popup_count) && ((n > $1))
}
no_popups() {
  local n
  n=$(popup_count) && ((n == 0))
}

# with_popup COMMAND...: runs COMMAND (a click, a key, a move of the pointer), then waits for one
# more menu of the program to show: the menu or sub-menu it opens. Keys sent before it shows
# would reach the window under it.
with_popup() {
  local before
  before=$(wait_output popup_count) || fail "the program's windows cannot be listed"
  "$@"
  wait_until more_popups "$before" || fail "no menu came after \"$*\""
}

# open_menu X: the menu bar's title at (X, 8) of the program's window, clicked; waits for its menu.
open_menu() { with_popup xdotool mousemove --window "$window" "$1" 8 click 1; }

# hover X Y: the pointer moved to (X, Y) of the program's window, over a menu's item that opens a
# sub-menu; waits for the sub-menu.
hover() { with_popup xdotool mousemove --window "$window" "$1" "$2"; }

# menus_closed: waits until the program shows no menu.
menus_closed() { wait_until no_popups || fail "a menu stayed open"; }

# grab ARGS...: ImageMagick's import, bounded: asked for a window that has just gone, it may wait
# for ever.
grab() { timeout "$wait_seconds" import "$@"; }

# shot FILE: the whole screen; window_shot FILE: the program's window alone (quicker).
shot() { grab -window root "$1"; }
window_shot() { grab -window "$window" "$1"; }

# dialog_shot FILE: the screen over the window `dialog` (64 colours), once it has stopped changing;
# prints its width.
dialog_shot() {
  local -A box
  local k v
  while IFS='=' read -r k v; do box[$k]=$v; done < <(xdotool getwindowgeometry --shell "$dialog")
  settled shot "$session_home/screen.png" || fail "the screen did not settle"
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

# geometry ID: the window's "X Y WIDTH HEIGHT" on the screen.
geometry() {
  local -A g
  local k v
  while IFS='=' read -r k v; do g[$k]=$v; done < <(xdotool getwindowgeometry --shell "$1")
  echo "${g[X]} ${g[Y]} ${g[WIDTH]} ${g[HEIGHT]}"
}
# geometry_is ID GEOMETRY: the window stands at GEOMETRY ("X Y WIDTH HEIGHT"), in `seen`.
geometry_is() { seen=$(geometry "$1") && [[ "$seen" == "$2" ]]; }

# place_window ID X Y WIDTH HEIGHT: the window moved and sized (no window manager here to refuse),
# waited for until it stands there.
place_window() {
  local seen=
  xdotool windowmove "$1" "$2" "$3" windowsize "$1" "$4" "$5"
  wait_until geometry_is "$1" "$2 $3 $4 $5" || fail "the window stands at \"$seen\", not at \"$2 $3 $4 $5\""
}

# window_area_shot FILE: the screen over the program's window, dialogs above it included.
window_area_shot() {
  local width height
  read -r width height < <(window_size)
  grab -window root -crop "${width}x${height}+$(window_origin)" +repage "$1"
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

# inked FILE GEOMETRY: the region GEOMETRY (WxH+X+Y) of the picture FILE holds black, as the
# caption of an enabled button does (a disabled one's is grey).
inked() { [[ "$(convert "$1" -crop "$2" -colorspace gray -format '%[fx:minima.r < 0.3]' info:)" == 1 ]]; }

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
# colours_across FILE HEX...: how many points across the middle of FILE, a screenshot of the window,
# one every 40 pixels, show each colour HEX; the counts on one line.
colours_across() {
  local file=$1 width height x colour i
  shift
  local -a points=() counts=()
  read -r width height < <(window_size)
  for ((x = 40; x < width - 40; x += 40)); do points+=("$x" $((height / 2))); done
  for ((i = 1; i <= $#; i++)); do counts[i]=0; done
  while read -r colour; do
    for ((i = 1; i <= $#; i++)); do
      if near "$colour" "${!i}" "$tolerance"; then counts[i]=$((counts[i] + 1)); fi
    done
  done < <(colour_at "$file" "${points[@]}")
  echo "${counts[*]}"
}

# colour_shows FILE HEX: a screenshot of the window in FILE shows the page's colour HEX (the
# colours seen in `centre_seen`).
colour_shows() {
  window_shot "$1" && centre_seen=$(page_colour_shown "$1" "$2")
}
# expect_colour FILE HEX WHAT: screenshots into FILE until the page's colour HEX shows around the
# centre (the program may not have drawn the page yet).
expect_colour() {
  local centre_seen=''
  wait_until colour_shows "$1" "$2" || fail "$3: colours around the centre $centre_seen, expected $2"
  echo "ok: $3 around the centre $centre_seen"
}

# differing A B: how many pixels differ between the pictures A and B (of one size).
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# alike A B: the pictures A and B differ in no more than a text cursor's pixels, which blinks.
alike() {
  local n
  n=$(differing "$1" "$2")
  [[ "$n" =~ ^[0-9]+$ ]] && ((n <= 64))
}

# same_twice: one look of settled: a screenshot by `take` into `b`, alike the one before (`a`)
# and, with `first`, not alike that one.
same_twice() {
  "${take[@]}" "$b" 2> /dev/null || return 1
  if [[ -f "$a" ]] && alike "$a" "$b" && { [[ -z "$first" ]] || ! alike "$first" "$b"; }; then return 0; fi
  mv "$b" "$a"
  return 1
}

# settled COMMAND... FILE: COMMAND... takes a screenshot into the file named after it (`shot`,
# `window_shot`, `grab -window ID`); it is taken until two in a row are alike, the screen having
# stopped changing, and the last goes to FILE. With `settled_from` naming an earlier shot of the
# same COMMAND, the picture must also differ from that one: the step's change has come. For what a
# step draws when nothing but the screen tells that it is done.
settled() {
  local file=${*: -1} a=$session_home/settled-a.ppm b=$session_home/settled-b.ppm first=${settled_from:-}
  local -a take=("${@:1:$#-1}")
  rm -f "$a" "$b"
  wait_until same_twice || return 1
  convert "$b" "$file"
}
