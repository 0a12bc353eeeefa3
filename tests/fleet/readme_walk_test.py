#!/usr/bin/env python3
"""The README's fleet walk, run as written on a smaller fleet.

Usage: readme_walk_test.py BIN_DIR DATA_DIR README
Takes the indented lines of the README's "## Fleet" section, changes only what
makes them fit a test (8 signs instead of 50, a 1 s poll, a free port for the
server, a temporary folder for /tmp, the build's programs and the source's data),
runs them in one bash and checks what they print: every sign registered and
confirmed, the hand-made change acknowledged, found by a poll, corrected and read
back."""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

BIN = DATA = README = ""
SECTION = "## Fleet\n"


def walk_lines(readme):
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    body = text[text.index(SECTION) + len(SECTION):]
    body = body[:re.search(r"^## ", body, re.M).start()]
    return [line[4:] for line in body.splitlines() if line.startswith("    ")]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ReadmeWalk(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="signfleet-readme-")
        self.addCleanup(shutil.rmtree, self.folder)

    def script(self, port):
        script = "\n".join(walk_lines(README)) + "\n"
        # Each change must find its text exactly as often as stated, so a README
        # that drifts from the walk fails here rather than running something else.
        changes = [
            ("build/bin/", BIN + "/", 5),
            ("data/CmdSet.cfg", DATA + "/CmdSet.cfg", 1),
            ("/tmp/", self.folder + "/", 8),
            ("--signs 50", "--signs 8", 1),
            ("seq 0 49", "seq 0 7", 1),
            ("--poll-seconds 5", "--poll-seconds 1", 1),
            ("sleep 6", "sleep 3", 1),
            ("127.0.0.1:8015", f"127.0.0.1:{port}", 8),
        ]
        for old, new, count in changes:
            self.assertEqual(script.count(old), count, old)
            script = script.replace(old, new)
        # Whatever fails, neither program outlives the walk.
        return "trap 'kill $fleet $sim 2> /dev/null' EXIT\n" + script

    def test_the_walk_registers_confirms_and_corrects_a_sign_changed_by_hand(self):
        port = free_port()
        run = subprocess.run(["bash", "-c", self.script(port)], cwd=self.folder, capture_output=True,
                             text=True, timeout=120)
        out = run.stdout
        self.assertEqual(run.returncode, 0, out + run.stderr)
        self.assertRegex(out, r"signsim ready tcp=127\.0\.0\.1:\d+-\d+ http=127\.0\.0\.1:\d+\n")
        self.assertIn(f"signfleet ready http=127.0.0.1:{port}\n", out)
        self.assertIn("201 " * 8 + "\n", out)
        self.assertIn('{"revision":1,"signs":8}\n', out)
        self.assertIn('signfleet_signs{state="confirmed"} 8\n', out)
        self.assertIn("frame 0: status 00\n", out)
        self.assertIn("signfleet_drift_corrections_total 1\n", out)
        signs = [json.loads(line) for line in out.splitlines() if line.startswith('{"address"')]
        self.assertEqual(len(signs), 2, out)
        for sign in signs:
            self.assertEqual(sign["name"], "sign-7")
            self.assertEqual(sign["state"], "confirmed")
            self.assertEqual(sign["shows"]["alias"], sign["desired"]["alias"])
        # The second read-back is a later one than the first: a poll found the change.
        self.assertGreater(signs[1]["last_seen"], signs[0]["last_seen"])


if __name__ == "__main__":
    if shutil.which("curl") is None:
        print("readme_walk_test: skipped: the walk uses curl, which is not installed (scripts/install-deps)")
        sys.exit(77)
    BIN, DATA, README = (os.path.abspath(arg) for arg in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main()
