#!/usr/bin/env python3
"""The Python module signlink against a copy of the library and a virtual sign.
Usage (through examples/run_with_sim.py): python_module_test.py LIBRARY HEADER"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

import signlink

LIBRARY = ""
HEADER = ""


class ResultCodes(unittest.TestCase):
    def test_the_enum_is_the_header_table(self):
        with open(HEADER, encoding="utf-8") as header:
            table = {re.sub(r"^SF_(ERR_)?", "", name): int(value)
                     for name, value in re.findall(r"^\s*(SF_\w+) = (-?\d+)", header.read(), re.M)}
        self.assertEqual(table, {code.name: code.value for code in signlink.Result})


class Module(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = signlink.Library(LIBRARY)
        cls.folder = os.path.dirname(LIBRARY)

    def tearDown(self):
        try:
            self.lib.close()
        except signlink.SignlinkError:
            pass

    def test_a_closed_library_raises_with_the_code(self):
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.screen_id()
        self.assertIs(caught.exception.code, signlink.Result.NOT_OPEN)
        self.assertEqual(caught.exception.function, "SF_RetScreenId")
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.close()
        self.assertIs(caught.exception.code, signlink.Result.CLOSE_NOT_OPEN)
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.get_return_value(0)
        self.assertIs(caught.exception.code, signlink.Result.NOT_OPEN)

    def test_opening_twice_raises_and_keeps_the_first(self):
        self.lib.open()
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.open()
        self.assertIs(caught.exception.code, signlink.Result.ALREADY_OPEN)
        self.assertIn("1001", str(caught.exception))
        self.assertEqual(self.lib.screen_id(), 65278)

    def test_sends_and_reads_the_reply(self):
        with signlink.Library(LIBRARY) as lib:
            self.assertIs(lib.link(), signlink.Link.NETWORK)
            lib.cmd2frame("NONE")
            lib.send()
            reply = lib.get_return_value(0)
        self.assertEqual((reply.frames_success, reply.frames), (1, 1))
        self.assertEqual(reply.data[:2], b"\xfe\xfe")  # the sign id, after the start marker
        self.assertEqual(reply.data[4:8], b"NONE")
        self.assertEqual(reply.data[8], 0)

    def test_an_unknown_command_raises(self):
        self.lib.open()
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.cmd2frame("NO_SUCH_COMMAND")
        self.assertIs(caught.exception.code, signlink.Result.CMD_NOT_BUILT)
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.cmd_set("VRAM", 100, "00")
        self.assertIs(caught.exception.code, signlink.Result.PARAM_VALUE)

    def test_text_goes_to_the_library_in_gbk(self):
        self.lib.open()
        self.lib.cmd_set("VRAM", 4, "你好")
        with open(os.path.join(self.folder, "CmdSet.cfg"), "rb") as definitions:
            self.assertIn("你好".encode("gbk"), definitions.read())

    def test_a_character_gbk_cannot_hold_is_named(self):
        self.lib.open()
        with self.assertRaises(signlink.ValueRefused) as caught:
            self.lib.cmd_set("VRAM", 4, "smile \U0001F600")
        self.assertIs(caught.exception.code, signlink.Result.PARAM_VALUE)
        self.assertIn('the value: the character "\U0001F600" (U+1F600) at character 7 (byte 6) has no GBK code',
                      str(caught.exception))

    def test_a_file_path_keeps_the_systems_encoding(self):
        self.lib.open()
        path = os.path.join(self.folder, "字.bin")
        with open(path, "wb") as file:
            file.write(b"ABC")
        self.lib.cmd_set("MWRD", 3, path)
        self.lib.cmd2frame("MWRD")
        with open(os.path.join(self.folder, "FrameInput.dat"), "rb") as frames:
            self.assertIn(b"_DATA=4D 57 52 44 55 10 00 00 41 42 43 \n", frames.read())

    def test_parameters_are_refused_with_their_reason(self):
        self.lib.open()
        path = os.path.join(self.folder, "CmdSet.cfg")
        with open(path, "rb") as file:
            before = file.read()
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.cmd_set("VRAM", 9, "x")
        self.assertIs(caught.exception.code, signlink.Result.PARAM_INCOMPLETE)
        self.assertIn("command VRAM has 4 parameters (PARANUMB=4): there is no parameter 9", str(caught.exception))
        with self.assertRaises(signlink.ValueRefused) as caught:
            self.lib.cmd_set("VRAM", 2, "")
        self.assertIn("parameter 2 of VRAM (P02) is HEX of 1 byte, and '' gives 0 bytes", str(caught.exception))
        with open(path, "rb") as file:
            self.assertEqual(file.read(), before)

    def test_an_impossible_broadcast_address_is_refused_and_nothing_written(self):
        self.lib.open()
        path = os.path.join(self.folder, "SendFrame.cfg")
        with open(path, "rb") as file:
            before = file.read()
        for address in ("999.1.1.1", "1.1.1.256", "1.2.3", "1.2.3.4.5", "1.2.3.x", "-1.2.3.4", " 1.2.3.4",
                        (300, 1, 2, 3), (1, 2, 3), (1, 2, 3, -1)):
            with self.assertRaises(signlink.ValueRefused, msg=address) as caught:
                self.lib.set_broadcast_ip(address)
            self.assertIs(caught.exception.code, signlink.Result.PARAM_VALUE)
            with open(path, "rb") as file:
                self.assertEqual(file.read(), before, address)

    def test_a_library_that_cannot_be_loaded_says_how_to_name_it(self):
        missing = os.path.join(self.folder, "no-such-dir", "libsignlink.so")
        with self.assertRaises(signlink.LibraryNotFoundError) as caught:
            signlink.Library(missing)
        self.assertIsInstance(caught.exception, OSError)
        self.assertIn(missing, str(caught.exception))
        self.assertIn("SIGNLINK_LIBRARY", str(caught.exception))
        self.assertIn(os.path.abspath(signlink.__file__), str(caught.exception))

    def test_settings_read_back_as_written(self):
        self.lib.open()
        before = (self.lib.com_port(), self.lib.link(), self.lib.broadcast_ip(), self.lib.screen_id())
        try:
            self.lib.set_com_port(3, 57600, 250)
            self.lib.set_link(signlink.Link.SERIAL)
            self.lib.set_broadcast_ip("127.0.0.9")
            self.lib.set_screen_id(12)
            self.assertEqual(self.lib.com_port(), signlink.ComPort(3, 57600, 250))
            self.assertIs(self.lib.link(), signlink.Link.SERIAL)
            self.assertEqual(self.lib.broadcast_ip(), (127, 0, 0, 9))
            self.assertEqual(self.lib.screen_id(), 12)
            with self.assertRaises(ValueError):
                self.lib.set_broadcast_ip("127.0.0")
        finally:
            com, link, ip, screen = before
            self.lib.set_com_port(com.com, com.baud_rate, com.wait_time_ms)
            self.lib.set_link(link)
            self.lib.set_broadcast_ip(ip)
            self.lib.set_screen_id(screen)


class Signs(unittest.TestCase):
    """A copy of the library of its own, sending to a signsim of its own (SIGNSIM)."""

    def start(self, *faults):
        env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}  # the host's runtime, not signsim's
        self.sim = subprocess.Popen([os.environ["SIGNSIM"], "--tcp", "127.0.0.1:0", *faults],
                                    stdout=subprocess.PIPE, text=True, env=env)
        self.addCleanup(self.sim.wait)
        self.addCleanup(self.sim.terminate)
        tcp = next(w[4:] for w in self.sim.stdout.readline().split() if w.startswith("tcp="))
        self.place = tcp
        host, port = tcp.rsplit(":", 1)
        folder = tempfile.mkdtemp(prefix="signlink-python-")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copy(os.path.realpath(LIBRARY), os.path.join(folder, "libsignlink.so"))
        shutil.copy(os.path.join(os.path.dirname(LIBRARY), "CmdSet.cfg"), folder)
        with open(os.path.join(folder, "SendFrame.cfg"), "w") as settings:
            settings.write(f"[Setup]\nCommuPort=TCP\n[Argv]\nScreenID=65278\nBroadCastId={host}\nPort={port}\n")
        self.folder = folder
        self.lib = signlink.Library(os.path.join(folder, "libsignlink.so"))
        return self.lib

    def test_a_refused_frame_raises_with_its_number_status_and_address(self):
        with self.start("--fault", "status:01") as lib:
            lib.cmd2frame("NONE")
            with self.assertRaises(signlink.SignlinkError) as caught:
                lib.send()
        self.assertEqual((caught.exception.frame, caught.exception.status), (0, 1))
        self.assertIs(caught.exception.code, signlink.Result.OK)
        self.assertIn("status 01", str(caught.exception))
        self.assertIn(self.place, str(caught.exception))

    def test_a_silent_sign_raises_with_the_frame_and_address(self):
        with self.start("--fault", "silent") as lib:
            lib.cmd2frame("NONE")
            with self.assertRaises(signlink.SignlinkError) as caught:
                lib.send()
        self.assertEqual((caught.exception.frame, caught.exception.status), (0, None))
        self.assertNotEqual(caught.exception.code, signlink.Result.OK)
        self.assertIn("no reply", str(caught.exception))
        self.assertIn("did not answer within about a second", str(caught.exception))
        self.assertIn(self.place, str(caught.exception))

    def test_a_run_with_the_sign_down_shows_no_reply_of_the_run_before(self):
        with self.start() as lib:
            lib.cmd2frame("NONE")
            lib.send()
            with socket.socket() as probe:  # a loopback port where nothing listens
                probe.bind(("127.0.0.1", 0))
                closed = probe.getsockname()[1]
            with open(os.path.join(self.folder, "SendFrame.cfg"), "w") as settings:
                settings.write(f"[Setup]\nCommuPort=TCP\n[Argv]\nScreenID=65278\nBroadCastId=127.0.0.1\n"
                               f"Port={closed}\n")
            with self.assertRaises(signlink.SignlinkError) as caught:
                lib.send()
            reply = lib.get_return_value(0)
        self.assertIs(caught.exception.code, signlink.Result.NET_CONNECT)
        self.assertIsNone(caught.exception.frame)
        self.assertIn(f"signsim --tcp 127.0.0.1:{closed}", str(caught.exception))
        self.assertEqual((reply.frames_success, reply.frames, reply.data), (0, 1, b""))

    def test_a_good_sign_raises_nothing(self):
        with self.start() as lib:
            lib.cmd2frame("NONE")
            lib.send()

    def test_an_unknown_command_and_a_missing_file_are_named(self):
        with self.start() as lib:
            with self.assertRaises(signlink.SignlinkError) as caught:
                lib.cmd2frame("NOPE")
            self.assertIn("no command NOPE in CmdSet.cfg", str(caught.exception))
        os.remove(os.path.join(self.folder, "CmdSet.cfg"))
        with self.assertRaises(signlink.SignlinkError) as caught:
            self.lib.open()
        self.assertIs(caught.exception.code, signlink.Result.FILES_MISSING)
        self.assertIn(os.path.join(self.folder, "CmdSet.cfg"), str(caught.exception))
        self.assertIn(f"looked for its files in {self.folder}; set SIGNLINK_DIR", str(caught.exception))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    LIBRARY, HEADER = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
