"""Send named commands to LED message signs through libsignlink.

A thin, typed layer over the fourteen C exports of libsignlink.so.1:

    import signlink
    with signlink.Library() as lib:          # OpenSF ... CloseSF
        lib.cmd_set("VRAM", 4, "Hello")      # CmdSet
        lib.cmd2frame("VRAM")                # Cmd2Frame
        lib.send()                           # Send
        reply = lib.get_return_value(0)      # SF_GetReturnValue
        print(reply.frames_success, reply.frames, reply.data.hex(" "))

Every call that the library answers with a failure code raises SignlinkError, whose
`code` is a Result; send() also raises when a frame got no reply or the sign answered
it with a status other than 00 (`frame` and `status` say which), and the message
names the sign's port or address and the reason. Texts (command names, values) may be str, sent in the signs'
GBK character set, or bytes, sent as they are. A value the module refuses before the
library sees it (a character GBK cannot hold, a HEX value shorter than its field, an
address that is not four numbers 0 to 255) raises ValueRefused, a SignlinkError
and a ValueError with code PARAM_VALUE. A library that cannot be loaded raises
LibraryNotFoundError, an OSError that says how to name it. The library keeps its
files in one folder: $SIGNLINK_DIR, else its own folder when writable, else
$XDG_CONFIG_HOME/signlink seeded from the installed samples.
"""

import ctypes
import enum
import os
from dataclasses import dataclass
from typing import Optional, Sequence, Tuple, Union

__all__ = ["Result", "Link", "SignlinkError", "ValueRefused", "LibraryNotFoundError", "ComPort", "Reply",
           "Library", "REPLY_BYTES", "status_meaning"]

REPLY_BYTES = 20480
"""The most bytes of one reply that the library delivers."""

Text = Union[str, bytes]


class Result(enum.IntEnum):
    """The result codes of libsignlink (SfResult in signlink.h)."""

    OK = 0
    CMD_NOT_BUILT = 1
    NOT_OPEN = 1000
    ALREADY_OPEN = 1001
    CLOSE_NOT_OPEN = 1002
    FILES_MISSING = 1010
    PARAM_INCOMPLETE = 1011
    PARAM_VALUE = 1012
    SERIAL_SETTINGS = 1020
    FILE_WRITE = 1030
    INTERNAL = -1
    BAD_ARGUMENT = -2
    FRAME_INPUT = -3
    PORT_OPEN = -4
    NO_REPLY = -5
    REPLY_CHECK = -6
    REPLY_FRAME = -7
    NET_STARTUP = -8
    NET_SOCKET = -9
    NET_CONNECT = -10
    NET_SEND = -11


_MEANINGS = {
    Result.OK: "success",
    Result.CMD_NOT_BUILT: "the command definition is missing, incomplete, too large or names an unreadable file",
    Result.NOT_OPEN: "the library is not open",
    Result.ALREADY_OPEN: "the library is already open",
    Result.CLOSE_NOT_OPEN: "the library is not open",
    Result.FILES_MISSING: "CmdSet.cfg or SendFrame.cfg is missing from the library's folder",
    Result.PARAM_INCOMPLETE: "the parameter's definition is incomplete",
    Result.PARAM_VALUE: "parameter number over 99, a value that is not hexadecimal text, or an address part "
                        "outside 0..255",
    Result.SERIAL_SETTINGS: "COM is 0 or absent, or ScreenID is over 65535",
    Result.FILE_WRITE: "a file in the library's folder cannot be written, or another host has the folder open",
    Result.INTERNAL: "the system refused a resource",
    Result.BAD_ARGUMENT: "a bad argument",
    Result.FRAME_INPUT: "FrameInput.dat holds no usable frames",
    Result.PORT_OPEN: "the serial port cannot be opened",
    Result.NO_REPLY: "no reply byte received",
    Result.REPLY_CHECK: "the reply's check field is wrong",
    Result.REPLY_FRAME: "the reply is not framed",
    Result.NET_STARTUP: "the socket layer cannot be started",
    Result.NET_SOCKET: "no socket can be created",
    Result.NET_CONNECT: "the connection cannot be made: is the sign (or signsim) running and listening at that "
                        "address and port?",
    Result.NET_SEND: "the sign did not answer within about a second (or closed the connection), so the frame "
                     "could not be sent again",
}

_STATUS_MEANINGS = {
    0x00: "done",
    0x01: "refused: the sign cannot take the request's data (a field out of range or the wrong length)",
    0x02: "not found: no such program or variable, or nothing left to list",
    0x03: "out of order: not the page the sign asked for",
}


def status_meaning(status: int) -> str:
    """What a sign means by the status of its reply (offset 10 on the wire)."""
    return _STATUS_MEANINGS.get(status, "a status the sign's commands do not name")


class Link(enum.IntEnum):
    """The link of SF_RetComSelect and SF_SetComSelect."""

    SERIAL = 0
    NETWORK = 1


class SignlinkError(Exception):
    """An export answered with a failure code, or a sign refused a frame.

    code: the export's Result (OK when Send went well but the sign answered a frame
    with a status other than 00); function: the export; detail: what failed and
    where (the port or address, a file); frame and status: the frame of the run that
    got no reply (status None) or a status other than 00, else None."""

    def __init__(self, function: str, code: int, detail: str = "", frame: Optional[int] = None,
                 status: Optional[int] = None):
        try:
            self.code: Union[Result, int] = Result(code)
        except ValueError:
            self.code = code
        self.function = function
        self.detail = detail
        self.frame = frame
        self.status = status
        meaning = _MEANINGS.get(self.code, "unknown code")
        super().__init__(f"{function}: {int(code)} ({meaning})" + (f": {detail}" if detail else ""))


class ValueRefused(SignlinkError, ValueError):
    """A value the module refuses before the library sees it; code is PARAM_VALUE."""

    def __init__(self, function: str, detail: str):
        super().__init__(function, Result.PARAM_VALUE, detail)


class LibraryNotFoundError(OSError):
    """The library file cannot be loaded; the message says how to name it."""


@dataclass(frozen=True)
class ComPort:
    """[Argv] COM, [ComPort] BaudRate and WaitTimeMs (0 when absent)."""

    com: int
    baud_rate: int
    wait_time_ms: int


@dataclass(frozen=True)
class Reply:
    """What SF_GetReturnValue delivers for one frame of the last run."""

    frames_success: int  # one more than the number of the last frame answered correctly
    frames: int  # the number of frames of the run
    data: bytes  # the stored reply of the asked frame


class _ComPortRecord(ctypes.Structure):
    _fields_ = [("com", ctypes.c_int32), ("baudRate", ctypes.c_int32), ("waitTimeMs", ctypes.c_int32),
                ("reserved", ctypes.c_int32)]


class _ComSelectRecord(ctypes.Structure):
    _fields_ = [("link", ctypes.c_int32), ("reserved", ctypes.c_int32)]


class _IpRecord(ctypes.Structure):
    _fields_ = [("part", ctypes.c_int32 * 4)]


_I32 = ctypes.c_int32
_P_I32 = ctypes.POINTER(ctypes.c_int32)
_SIGNATURES = {
    "OpenSF": [],
    "CloseSF": [],
    "SF_RetComPort": [ctypes.POINTER(_ComPortRecord)],
    "SF_SetComPort": [_I32, _I32, _I32],
    "SF_RetComSelect": [ctypes.POINTER(_ComSelectRecord)],
    "SF_SetComSelect": [_I32],
    "SF_RetBroadcastIp": [ctypes.POINTER(_IpRecord)],
    "SF_SetBroadcastIp": [ctypes.POINTER(_IpRecord)],
    "SF_RetScreenId": [_P_I32],
    "SF_SetScreenId": [_I32],
    "Cmd2Frame": [ctypes.c_char_p],
    "CmdSet": [ctypes.c_char_p, _I32, ctypes.c_char_p, _I32],
    "Send": [_I32, _I32],
    "SF_GetReturnValue": [_P_I32, _P_I32, ctypes.POINTER(ctypes.c_uint8)],
}


def _bytes(text: Text, function: str = "", what: str = "") -> bytes:
    """The text in GBK; a character GBK cannot hold is named as signlink-cli names it."""
    if not isinstance(text, str):
        return bytes(text)
    try:
        return text.encode("gbk")
    except UnicodeEncodeError as error:
        character = text[error.start]
        offset = len(text[:error.start].encode("utf-8", "surrogatepass"))
        raise ValueRefused(function, f"{what}: the character \"{character}\" (U+{ord(character):04X}) at character "
                                     f"{error.start + 1} (byte {offset}) has no GBK code") from None


def _hex_value_bytes(value: bytes) -> int:
    """The bytes CmdSet makes of a HEX value without padding: a byte per two digits
    from the right, a blank ending a byte early."""
    count = digits = 0
    for c in reversed(value):
        if c == 0x20:
            count, digits = count + (1 if digits else 0), 0
            continue
        digits += 1
        if digits == 2:
            count, digits = count + 1, 0
    return count + (1 if digits else 0)


def _is_hex_text(value: bytes) -> bool:
    return all(c in b"0123456789ABCDEFabcdef " for c in value)


_ALL_SIGNS_ID = 65278
_STATUS_AT = 8  # in a stored reply: sign id, length, command letters, then the status


def _section_name(line: bytes) -> Optional[bytes]:
    text = line.strip(b" \t")
    if not text.startswith(b"[") or b"]" not in text:
        return None
    return text[1:text.index(b"]")].strip(b" \t").lower()


def _read_section(path: str, section: str) -> Optional[dict]:
    """The keys of the first section of that name, read as the library reads them
    (names without regard to case, the first key wins); None without that section."""
    try:
        with open(path, "rb") as file:
            content = file.read()
    except OSError:
        return None
    wanted = section.encode("gbk").strip(b" \t").lower()
    keys = None
    lines = content.split(b"\n")
    for number, line in enumerate(lines):
        # A CR is part of the line end only before LF.
        line = line[:-1] if line.endswith(b"\r") and number + 1 < len(lines) else line
        name = _section_name(line)
        if name is not None:
            if keys is not None:
                break
            if name == wanted:
                keys = {}
            continue
        text = line.strip(b" \t")
        if keys is None or not text or text[:1] in (b";", b"#", b"[") or b"=" not in line:
            continue
        key, value = line.split(b"=", 1)
        keys.setdefault(key.strip(b" \t").lower().decode("latin-1"), value)
    return keys


def _value(keys: dict, key: str) -> Optional[str]:
    """A value by the library's rules: trimmed, unquoted, "@" absent."""
    raw = keys.get(key.lower())
    if raw is None:
        return None
    text = raw.strip(b" \t")
    if len(text) >= 2 and text.startswith(b'"') and text.endswith(b'"'):
        text = text[1:-1]
    return None if text == b"@" else text.decode("gbk", "replace")


def _number(keys: dict, key: str, default: int) -> int:
    text = _value(keys, key)
    try:
        return int(text.strip(" \t"), 10) if text is not None else default
    except ValueError:
        return default


# Windows (the zip) names the library file signlink.dll.
_DEFAULT_LIBRARY = "signlink.dll" if os.name == "nt" else "libsignlink.so.1"


def _load_library(path: str) -> ctypes.CDLL:
    """The library file loaded; 32-bit Windows exports are __stdcall (WinDLL)."""
    if os.name == "nt" and ctypes.sizeof(ctypes.c_void_p) == 4:
        return ctypes.WinDLL(path)
    return ctypes.CDLL(path)


def _not_found_message(path: str, given: Optional[str], error: OSError) -> str:
    how = ("the path given" if given else "SIGNLINK_LIBRARY" if os.environ.get("SIGNLINK_LIBRARY")
           else "the default name, as the system's loader finds it")
    file = "signlink.dll" if os.name == "nt" else "libsignlink.so"
    text = (f"cannot load the signlink library {path} ({how}): {error}. Name the library file with "
            f"Library(path) or SIGNLINK_LIBRARY=/path/to/{file}")
    module = os.path.abspath(__file__)
    # The module of a source tree (library/python/signlink.py) beside its build folder.
    source = os.path.dirname(os.path.dirname(os.path.dirname(module)))
    built = os.path.join(source, "build", "bin", file)
    if os.path.isfile(built):
        text += f"; this module is {module}, and its build tree holds {built}"
    else:
        text += f"; this module is {module} (in a build tree the library is build/bin/{file})"
    return text


def _incomplete_reason(keys: dict, name: str, number: int) -> Optional[str]:
    """Why CmdSet answers 1011 for parameter `number`, as signlink-cli says it."""
    count = _number(keys, "PARANUMB", -1)
    if count >= 0 and not 1 <= number <= count:
        return (f"command {name} has {count} parameter{'s' if count != 1 else ''} (PARANUMB={count}): there is no "
                f"parameter {number}")
    prefix = f"P{number // 10}{number % 10}"
    absent = [prefix + key for key in ("_TYPE", "_BYTE", "_VALU") if _value(keys, prefix + key) is None]
    if absent:
        reason = f"parameter {number} of {name} lacks {', '.join(absent)}"
        if number > 9:
            frame_prefix = f"P{chr(48 + number // 16)}{chr(48 + number % 16)}"
            reason += (f" (CmdSet writes parameter {number} as {prefix}, while Cmd2Frame reads it as "
                       f"{frame_prefix})")
        return reason
    return None


class Library:
    """libsignlink loaded into this process.

    path: the library file; else $SIGNLINK_LIBRARY; else libsignlink.so.1 as the
    system's loader finds it. The library's state is shared by the whole process:
    two Library objects on the same file are the same library. Used in a `with`
    block it is opened at the start and closed at the end.
    """

    def __init__(self, path: Optional[str] = None):
        self.path = path or os.environ.get("SIGNLINK_LIBRARY") or _DEFAULT_LIBRARY
        try:
            self._lib = _load_library(self.path)
        except OSError as error:
            raise LibraryNotFoundError(_not_found_message(self.path, path, error)) from None
        self._open = False
        for name, argtypes in _SIGNATURES.items():
            function = getattr(self._lib, name)
            function.argtypes = argtypes
            function.restype = ctypes.c_int32

    def __enter__(self) -> "Library":
        self.open()
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def _call(self, name: str, *args) -> int:
        code = getattr(self._lib, name)(*args)
        if code != Result.OK:
            raise SignlinkError(name, code)
        return code

    def _loaded_path(self) -> str:
        """The file the system loaded (the path given may have been a bare name)."""
        address = ctypes.cast(self._lib.OpenSF, ctypes.c_void_p).value or 0
        try:
            with open("/proc/self/maps") as maps:
                for line in maps:
                    fields = line.split(None, 5)
                    low, high = (int(part, 16) for part in fields[0].split("-"))
                    if low <= address < high and len(fields) == 6:
                        return fields[5].strip()
        except OSError:
            pass
        return os.path.abspath(self.path)

    def folder(self) -> str:
        """The folder of the library's four files, by the library's own rule."""
        if os.environ.get("SIGNLINK_DIR"):
            return os.environ["SIGNLINK_DIR"]
        beside = os.path.dirname(self._loaded_path())
        if os.access(beside, os.W_OK):
            return beside
        config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
        return os.path.join(config, "signlink")

    def sign_place(self) -> str:
        """Where Send reaches the sign: "COM1 (/dev/ttyS0)" or "127.0.0.1:2015"."""
        path = os.path.join(self.folder(), "SendFrame.cfg")
        setup = _read_section(path, "Setup") or {}
        argv = _read_section(path, "Argv") or {}
        if (_value(setup, "CommuPort") or "RS232").upper() == "RS232":
            com = _number(argv, "COM", 0)
            ports = _read_section(path, "SERIALPORTS") or {}
            device = (_value(ports, f"COM{com}") or "").strip(" \t") or f"/dev/ttyS{com - 1}"
            return f"COM{com} ({device})" if com > 0 else f"COM{com}"
        screen = _number(argv, "ScreenID", 0)
        if screen == _ALL_SIGNS_ID:
            address = _value(argv, "BroadCastId") or "192.168.1.250"
        else:
            high = int(screen / 256)
            address = f"{_value(argv, 'IPHead') or '192.168'}.{high}.{screen - high * 256}"
        return f"{address}:{_number(argv, 'Port', 2015)}"

    def _explain_definition(self, function: str, code: int, command: Text, number: int = 0) -> None:
        path = os.path.join(self.folder(), "CmdSet.cfg")
        name = command if isinstance(command, str) else command.decode("gbk", "replace")
        keys = _read_section(path, name)
        if os.path.isfile(path) and keys is None:
            raise SignlinkError(function, code, f"no command {name} in CmdSet.cfg ({path})")
        if code == Result.PARAM_INCOMPLETE and keys is not None:
            reason = _incomplete_reason(keys, name, number)
            if reason:
                raise SignlinkError(function, code, f"{reason} ({path})")
        raise SignlinkError(function, code, f"command {name} of {path}")

    def open(self) -> None:
        """OpenSF: choose the folder, check CmdSet.cfg and SendFrame.cfg."""
        code = self._lib.OpenSF()
        if code == Result.FILES_MISSING:
            folder = self.folder()
            missing = [os.path.join(folder, name) for name in ("CmdSet.cfg", "SendFrame.cfg")
                       if not os.path.isfile(os.path.join(folder, name))]
            raise SignlinkError("OpenSF", code, " and ".join(missing) + " missing: the library looked for its "
                                f"files in {folder}; set SIGNLINK_DIR to a folder that holds CmdSet.cfg and "
                                "SendFrame.cfg")
        if code == Result.FILE_WRITE:
            raise SignlinkError("OpenSF", code, f"cannot use the library's folder {self.folder()}")
        if code != Result.OK:
            raise SignlinkError("OpenSF", code)
        self._open = True

    def close(self) -> None:
        """CloseSF."""
        self._call("CloseSF")
        self._open = False

    def com_port(self) -> ComPort:
        """SF_RetComPort."""
        record = _ComPortRecord()
        self._call("SF_RetComPort", ctypes.byref(record))
        return ComPort(record.com, record.baudRate, record.waitTimeMs)

    def set_com_port(self, com: int, baud_rate: int, wait_time_ms: int) -> None:
        """SF_SetComPort."""
        self._call("SF_SetComPort", com, baud_rate, wait_time_ms)

    def link(self) -> Link:
        """SF_RetComSelect."""
        record = _ComSelectRecord()
        self._call("SF_RetComSelect", ctypes.byref(record))
        return Link(record.link)

    def set_link(self, link: Link) -> None:
        """SF_SetComSelect: SERIAL writes "RS232", NETWORK "TCP"."""
        self._call("SF_SetComSelect", int(link))

    def broadcast_ip(self) -> Tuple[int, int, int, int]:
        """SF_RetBroadcastIp: (0, 0, 0, 0) when absent, 255s when no address."""
        record = _IpRecord()
        self._call("SF_RetBroadcastIp", ctypes.byref(record))
        return tuple(record.part)

    def set_broadcast_ip(self, address: Union[str, Sequence[int]]) -> None:
        """SF_SetBroadcastIp, from "A.B.C.D" or four numbers, each 0 to 255; anything
        else raises ValueRefused and nothing is written."""
        if isinstance(address, str):
            texts = address.split(".")
            good = len(texts) == 4 and all(0 < len(t) <= 3 and t.isascii() and t.isdigit() for t in texts)
            parts = [int(t) for t in texts] if good else []
        else:
            parts = list(address)
            good = len(parts) == 4 and all(isinstance(p, int) for p in parts)
        if not good or not all(0 <= p <= 255 for p in parts):
            raise ValueRefused("SF_SetBroadcastIp", f"{address!r} is not an address of four numbers 0 to 255; "
                               "nothing was written")
        self._call("SF_SetBroadcastIp", ctypes.byref(_IpRecord((ctypes.c_int32 * 4)(*parts))))

    def screen_id(self) -> int:
        """SF_RetScreenId."""
        value = ctypes.c_int32(0)
        self._call("SF_RetScreenId", ctypes.byref(value))
        return value.value

    def set_screen_id(self, screen_id: int) -> None:
        """SF_SetScreenId."""
        self._call("SF_SetScreenId", screen_id)

    def cmd_set(self, command: Text, number: int, value: Text, is_address: bool = False) -> None:
        """CmdSet: parameter `number` of `command` in CmdSet.cfg. A HEX value must
        give all the bytes of its field (BYTE): it is refused, not padded."""
        name = _bytes(command, "CmdSet", "the command name")
        shown = command if isinstance(command, str) else command.decode("gbk", "replace")
        keys = _read_section(os.path.join(self.folder(), "CmdSet.cfg"), shown) if self._open else None
        prefix = f"P{number // 10}{number % 10}" if 0 <= number <= 99 else ""
        # A FILE value names a file of this system: it keeps the system's encoding.
        is_path = keys is not None and prefix and _value(keys, prefix + "_TYPE") == "FILE"
        data = os.fsencode(value) if is_path and isinstance(value, str) else _bytes(value, "CmdSet", "the value")
        if keys is not None and prefix and _value(keys, prefix + "_TYPE") == "HEX" and _is_hex_text(data):
            field = _number(keys, prefix + "_BYTE", 0)
            given = _hex_value_bytes(data)
            if 0 < field < 1024 and given < field:
                raise ValueRefused("CmdSet", f"parameter {number} of {shown} ({prefix}) is HEX of {field} "
                                   f"byte{'s' if field != 1 else ''}, and {data.decode('gbk', 'replace')!r} gives "
                                   f"{given} byte{'s' if given != 1 else ''}: write all {field} (a HEX value is "
                                   "not padded)")
        code = self._lib.CmdSet(name, number, data, 1 if is_address else 0)
        if code == Result.PARAM_INCOMPLETE:
            self._explain_definition("CmdSet", code, command, number)
        if code != Result.OK:
            raise SignlinkError("CmdSet", code)

    def cmd2frame(self, command: Text) -> None:
        """Cmd2Frame: the frames of `command` into FrameInput.dat."""
        code = self._lib.Cmd2Frame(_bytes(command, "Cmd2Frame", "the command name"))
        if code == Result.CMD_NOT_BUILT:
            self._explain_definition("Cmd2Frame", code, command)
        if code != Result.OK:
            raise SignlinkError("Cmd2Frame", code)

    def send(self, start_frame: int = 0, read_timeout_ms: int = 0) -> None:
        """Send: blocks until every frame from start_frame on is answered or one fails.

        Raises SignlinkError when Send fails, and also when a frame got no reply or a
        reply whose status is not 00 (its `frame` and `status` say which). Only the
        replies of this run are looked at."""
        code = self._lib.Send(start_frame, read_timeout_ms)
        if code in (Result.NOT_OPEN, Result.BAD_ARGUMENT, Result.FILE_WRITE, Result.INTERNAL):
            raise SignlinkError("Send", code)
        place = self.sign_place()
        answered = self.get_return_value(start_frame).frames_success
        for frame in range(start_frame, answered):
            data = self.get_return_value(frame).data
            if len(data) > _STATUS_AT and data[_STATUS_AT] != 0:
                status = data[_STATUS_AT]
                raise SignlinkError("Send", code, f"frame {frame}: the sign at {place} answered status "
                                    f"{status:02X}: {status_meaning(status)}", frame=frame, status=status)
        if code in (Result.NO_REPLY, Result.NET_SEND, Result.REPLY_CHECK, Result.REPLY_FRAME):
            frame = max(start_frame, answered)
            what = "no reply" if code in (Result.NO_REPLY, Result.NET_SEND) else "no valid reply"
            raise SignlinkError("Send", code, f"frame {frame}: {what} from the sign at {place}", frame=frame)
        if code == Result.NET_CONNECT:
            raise SignlinkError("Send", code, f"to the sign at {place} (start one with 'signsim --tcp {place}', or "
                                "set the address and Port in SendFrame.cfg: BroadCastId for ScreenID 65278, else "
                                "IPHead and ScreenID)")
        if code != Result.OK:
            raise SignlinkError("Send", code, f"to the sign at {place}")

    def get_return_value(self, frame: int) -> Reply:
        """SF_GetReturnValue for frame number `frame` of the last run.

        The export answers 1000 both when the library is not open and when frame
        999 was the last one answered; only a library this object did not open
        makes it an error."""
        frames = ctypes.c_int32(frame)
        length = ctypes.c_int32(0)
        buffer = (ctypes.c_uint8 * REPLY_BYTES)()
        success = self._lib.SF_GetReturnValue(ctypes.byref(frames), ctypes.byref(length), buffer)
        if success == Result.BAD_ARGUMENT or (success == Result.NOT_OPEN and not self._open):
            raise SignlinkError("SF_GetReturnValue", success)
        return Reply(success, frames.value, bytes(buffer[: length.value]))
