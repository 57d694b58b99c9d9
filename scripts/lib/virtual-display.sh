# Sourced by the window tests. start_virtual_display DISPLAY LOG: starts Xvfb on DISPLAY (its output
# to LOG), sets xvfb_pid, and waits until the display answers, up to 30 s, since a loaded machine is
# slow to bring it up. Status 1 when it never answered.
start_virtual_display() {
  Xvfb "$1" -screen 0 1280x800x24 -nolisten tcp >"$2" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  tail -5 "$2"
  return 1
}
