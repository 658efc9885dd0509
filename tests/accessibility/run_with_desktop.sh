#!/usr/bin/env bash
# Runs a test program on a desktop of its own: a private session bus, Xvfb, the accessibility bus
# and a GTK 3 window whose selection changes. Everything started here is stopped when it ends.
# Exits 77 (skipped) when a piece of that desktop is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
python=/usr/bin/python3  # the system one, which has the GTK bindings
for tool in Xvfb dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -n "$launcher" ] || { echo "skipped: at-spi-bus-launcher is not installed"; exit 77; }
"$python" -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
  { echo "skipped: python3-gi with GTK 3 is not installed"; exit 77; }

if [ "${1:-}" != "--inside" ]; then
  exec dbus-run-session -- "$0" --inside "$program"
fi
program=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
exec 3<> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  display=$(head -n 1 "$work/display" 2>/dev/null || true)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
export GTK_A11Y=atspi NO_AT_BRIDGE=0
"$python" "$here/selection_app.py" >"$work/app.log" 2>&1 &
pids+=($!)
"$program" || { status=$?; cat "$work/app.log" "$work/launcher.log"; exit "$status"; }
