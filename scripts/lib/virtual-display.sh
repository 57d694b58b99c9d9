# Sourced by the window tests. start_virtual_display DISPLAY LOG: starts Xvfb on DISPLAY (its output
# to LOG), sets xvfb_pid, and waits until the display answers, up to 30 s, since a loaded machine is
# slow to bring it up. Status 1 when it never answered, or when what answered is another program's
# server on that number (ours exited), which could go away under the test at any moment.
# -noreset: the server otherwise resets when its last client leaves (the probe here), and refuses the
# game's connection while it does.
start_virtual_display() {
  Xvfb "$1" -screen 0 1280x800x24 -nolisten tcp -noreset >"$2" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    if DISPLAY=$1 xdpyinfo >/dev/null 2>&1; then
      sleep 0.2 # a server that finds the number taken exits right after saying so
      kill -0 "$xvfb_pid" 2>/dev/null && return 0
      echo "display $1 belongs to another X server; ours exited:"
      break
    fi
    sleep 0.1
  done
  tail -5 "$2"
  return 1
}
