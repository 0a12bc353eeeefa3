#!/usr/bin/env python3
"""The README's "Putting text on a sign" commands against a virtual sign with its panel.

Usage: readme_samples_test.py SIGNSIM SIGNLINK_CLI LIBRARY DATA_DIR README
Runs every signlink-cli line of that section, in order, on a copy of the sample
CmdSet.cfg and a signsim of its own (loopback, frozen clock), and after each send
checks what the panel's /state.json and /panel.png show; then runs the section's
Python example the same way."""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.request
import zlib

SIGNSIM = CLI = LIBRARY = DATA = README = ""
SECTION = "### Putting text on a sign"


def section_code(readme):
    """The indented code lines of the section, as written."""
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    body = text[text.index(SECTION) + len(SECTION):]
    body = body[:re.search(r"^#", body, re.M).start()]
    return [line[4:] for line in body.splitlines() if line.startswith("    ")]


def lit_leds(png):
    """How many bytes of the picture's rows are not dark (8-bit PNG)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, channels = 8, b"", 0, 0
    while at < len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        kind, data = png[at + 4:at + 8], png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, channels = int.from_bytes(data[:4], "big"), {0: 1, 2: 3, 4: 2, 6: 4}[data[9]]
        elif kind == b"IDAT":
            idat += data
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * channels
    # A dark picture filters to zero bytes whatever the filter: any other byte is light.
    return sum(1 for row in range(0, len(raw), stride) for b in raw[row + 1:row + stride] if b)


class ReadmeSamples(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="signlink-readme-")
        self.addCleanup(shutil.rmtree, self.folder)
        shutil.copy(os.path.join(DATA, "CmdSet.cfg"), self.folder)
        self.sim = subprocess.Popen([SIGNSIM, "--tcp", "127.0.0.1:0", "--http", "127.0.0.1:0", "--frozen"],
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.sim.wait)
        self.addCleanup(self.sim.terminate)
        words = dict(w.split("=", 1) for w in self.sim.stdout.readline().split() if "=" in w)
        host, port = words["tcp"].rsplit(":", 1)
        self.http = "http://" + words["http"]
        with open(os.path.join(self.folder, "SendFrame.cfg"), "w") as settings:
            settings.write(f"[Setup]\nCommuPort=TCP\n[Argv]\nScreenID=65278\nBroadCastId={host}\nPort={port}\n")
        self.env = dict(os.environ, SIGNLINK_DIR=self.folder, SIGNLINK_LIBRARY=LIBRARY)

    def get(self, path):
        with urllib.request.urlopen(self.http + path, timeout=10) as answer:
            return answer.read()

    def state(self):
        return json.loads(self.get("/state.json"))

    def check(self, command, comment):
        """What the panel shows after `send` of the command last built."""
        state = self.state()
        if command == "INST":
            self.assertEqual(state["running"], 1, comment)
            self.assertGreater(lit_leds(self.get("/panel.png")), 0, comment)
        elif command == "VRAM":
            self.assertEqual(state["variables"]["ram"][3], "12.5°C", comment)
        elif command == "BRIG":
            self.assertEqual((state["brightness"], state["brightness_auto"]), (5, False), comment)
        elif command == "TIME":
            self.assertEqual(state["clock"], "2026-12-13T19:30:00", comment)
        elif command == "PRAM":
            self.assertEqual((state["running"], state["source"]), (1, "ram"), comment)
        elif command == "PWON":
            on = "power on" in comment or '"power":true' in comment
            self.assertEqual(state["power"], on, comment)
            self.assertEqual(lit_leds(self.get("/panel.png")) > 0, on, comment)
        else:
            self.fail(f"no check for {command}")

    def test_every_command_shows_on_the_panel(self):
        lines = [line for line in section_code(README) if line.startswith("build/bin/signlink-cli ")]
        self.assertGreater(len(lines), 20)
        built, sends, shown = None, 0, set()
        for line in lines:
            command, _, comment = line.partition("#")
            argv = [CLI] + shlex.split(command)[1:]
            run = subprocess.run(argv, env=self.env, capture_output=True, text=True)
            if argv[1] == "frame":
                built = argv[2]
            refused = comment.strip().startswith("refused")
            self.assertEqual(run.returncode, 1 if refused else 0, f"{line}\n{run.stdout}{run.stderr}")
            if argv[1] != "send":
                continue
            sends += 1
            if refused:
                self.assertIn("frame 0: status 01\n", run.stdout)
                self.assertIn("answered status 01: refused: the sign cannot take the request's data", run.stderr)
                continue
            self.assertIn("frame 0: status 00\n", run.stdout, line)
            self.check(built, line)
            shown.add(built)
        self.assertEqual(shown, {"INST", "VRAM", "BRIG", "TIME", "PRAM", "PWON"})

        # Then the Python example puts its text in the place of the first.
        before = self.get("/panel.png")
        code = section_code(README)
        start = code.index("import signlink")
        script = "\n".join(code[start:]).replace("build/bin/libsignlink.so", LIBRARY)
        run = subprocess.run([sys.executable, "-c", script], env=self.env, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        after = self.get("/panel.png")
        self.assertNotEqual(after, before)
        self.assertGreater(lit_leds(after), 0)
        self.assertEqual(self.state()["running"], 1)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    SIGNSIM, CLI, LIBRARY, DATA, README = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:])
