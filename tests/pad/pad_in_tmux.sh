#!/usr/bin/env bash
# zelvan-pad end to end in a real terminal: tmux on a private socket with a fixed size runs the
# pad with fresh XDG folders; keys are sent with send-keys and the screen is read with
# capture-pane, polling until a deadline. Exit 77 (skipped) when tmux is not installed.
set -euo pipefail
pad=$1
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket=$work/tmux.sock
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -S "$socket" capture-pane -p 2>/dev/null || true
  exit 1
}

# Polls until the command succeeds or 10 seconds have passed.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what"
  done
}

screen() { tmux -S "$socket" capture-pane -p; }
screen_has() { screen | grep -qF -- "$1"; }
keys() { tmux -S "$socket" send-keys "$@"; }
cursor() { tmux -S "$socket" display -p '#{cursor_x},#{cursor_y}'; }

# The pad runs inside a shell that records the terminal settings before and after it.
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 24 \
  "stty -g > '$work/before'; '$pad'; echo \$? > '$work/status'; stty -g > '$work/after'; cat"
tmux -S "$socket" set-option -g remain-on-exit on >/dev/null
wait_for "the pad starts" screen_has "F2: menu"

keys -l 'tieengs vieetj '
# capture-pane drops trailing blanks: the caret after the space shows that it was typed.
typed() { [[ "$(screen | sed -n 2p)" == "tiếng việt" ]] && [[ "$(cursor)" == "11,1" ]]; }
wait_for "the typed words show" typed
underlined=$(tmux -S "$socket" capture-pane -p -e | sed -n 2p | grep -c $'\e\\[4m' || true)
[[ "$underlined" == 0 ]] || fail "marked text is left after the space"

keys -l 'ddi'
marked() { tmux -S "$socket" capture-pane -p -e | sed -n 2p | grep -q $'\e\\[4mđi'; }
wait_for "the word in progress is underlined" marked

# The menu: F2, down to shorthand (Telex, VNI, then six switches down), Enter toggles it.
keys F2
wait_for "the menu opens" screen_has "[ ] Tốc ký"
for _ in 1 2 3 4 5 6 7; do keys Down; done
keys Enter
wait_for "the menu toggles shorthand" screen_has "[x] Tốc ký"
stored() { grep -q '"opt.shorthand": *true' "$XDG_CONFIG_HOME/zelvan/settings.json" 2>/dev/null; }
wait_for "the change is saved in the settings file" stored
keys Escape
wait_for "the menu closes" bash -c "! tmux -S '$socket' capture-pane -p | grep -qF 'Tốc ký'"

keys F10
wait_for "the pad ends" test -s "$work/after"
[[ "$(cat "$work/status")" == 0 ]] || fail "exit status $(cat "$work/status")"
cmp -s "$work/before" "$work/after" || fail "terminal settings not restored"
[[ "$(tmux -S "$socket" display -p '#{alternate_on}')" == 0 ]] || fail "still on the alternate screen"
echo "ok"
