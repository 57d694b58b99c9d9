"""Rounds done of N and the time left, on one rewritten terminal line; silent when not on a terminal."""
import sys, time


class Progress:
    def __init__(self, total, stream=sys.stderr):
        self.total, self.done, self.stream = total, 0, stream
        self.start = time.monotonic()
        self.live = hasattr(stream, "isatty") and stream.isatty()
        self._show()

    def step(self):
        self.done += 1
        self._show()

    def _show(self):
        if not self.live:
            return
        line = "rounds %d of %d" % (self.done, self.total)
        if self.done:
            left = (time.monotonic() - self.start) / self.done * (self.total - self.done)
            line += ", %d:%02d left" % (left // 60, left % 60)
        self.stream.write("\r\033[K" + line)
        if self.done == self.total:
            self.stream.write("\n")
        self.stream.flush()
