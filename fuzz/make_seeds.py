#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

Each seed is a small valid input of its reader, built byte by byte here so
that the corpus holds nothing from outside. Run it again after changing a
format; the files it writes are committed.
"""
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- pictures

def pixel(x, y):
    return (x * 40) & 255, (y * 60) & 255, (x + y) * 20 & 255, 128 + x * 10 & 255  # r g b a


def tga(w, h, bits, rle, top_down):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10 if rle else 2, 0, 0, 0, 0, 0, w, h, bits,
                         (8 if bits == 32 else 0) | (0x20 if top_down else 0))
    rows = range(h) if top_down else range(h - 1, -1, -1)
    out = bytearray()
    for y in rows:
        row = [pixel(x, y) for x in range(w)]
        px = [bytes((b, g, r, a))[: bits // 8] for r, g, b, a in row]
        if not rle:
            out += b"".join(px)
            continue
        # A run of the first two pixels (they are made equal), then raw packets.
        px[1] = px[0]
        out += bytes((0x80 | 1,)) + px[0]
        out += bytes((len(px) - 3,)) + b"".join(px[2:])
    return header + bytes(out)


def bmp(w, h, bits, bitfields=False, top_down=False):
    stride = (w * bits + 31) // 32 * 4
    palette = b""
    if bits == 8:
        palette = b"".join(bytes((i, 255 - i, i // 2, 0)) for i in range(256))
    masks = struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF) if bitfields else b""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b, a = pixel(x, y)
            if bits == 8:
                row.append((x * 7 + y * 3) & 255)
            elif bits == 24:
                row += bytes((b, g, r))
            else:
                row += bytes((b, g, r, a))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    if not top_down:
        rows.reverse()
    pixels = b"".join(rows)
    info_size = 40
    offset = 14 + info_size + len(masks) + len(palette)
    file_header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", info_size, w, -h if top_down else h, 1, bits, 3 if bitfields else 0,
                       len(pixels), 2835, 2835, 256 if bits == 8 else 0, 0)
    return file_header + info + masks + palette + pixels


def pictures():
    # The first byte of each picture input is the pattern size the caller asks for.
    put("tga", "rgb24_bottom_up.tga", b"\x04" + tga(5, 3, 24, False, False))
    put("tga", "rgba32_top_down.tga", b"\x00" + tga(4, 4, 32, False, True))
    put("tga", "rle24.tga", b"\x02" + tga(6, 2, 24, True, False))
    put("tga", "rle32_top_down.tga", b"\x03" + tga(5, 3, 32, True, True))
    put("bmp", "pal8.bmp", b"\x02" + bmp(5, 3, 8))
    put("bmp", "rgb24.bmp", b"\x00" + bmp(3, 2, 24))
    put("bmp", "rgba32_top_down.bmp", b"\x03" + bmp(4, 3, 32, top_down=True))
    put("bmp", "bitfields32.bmp", b"\x01" + bmp(2, 2, 32, bitfields=True))


# ---------------------------------------------------------------- text files

FONT = (
    'info face="seed" size=10\n'
    "common lineHeight=12 base=10 scaleW=64 scaleH=32 pages=1\n"
    'page id=0 file="page.tga"\n'
    "chars count=3\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0\n"
    "char id=66 x=8 y=0 width=8 height=10 xoffset=-1 yoffset=0 xadvance=8 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
)


def config(frames=1):
    lines = ["255", "200", "0", "fonts", "f.fnt", "f.fnt", "tiles"]
    for k in range(10):
        lines.append(str(frames))
        lines += ["t.tga"] * frames
        lines += [str(k), "-"]
    lines += ["b.tga", "banners"] + ["t.tga"] * 8 + ["arrow", "b.tga", "previews"] + ["t.tga"] * 7
    return "\r\n".join(lines) + "\r\n"


def text_files():
    put("font", "font.fnt", FONT)
    put("font", "crlf.fnt", FONT.replace("\n", "\r\n"))
    put("gfx_config", "one_frame.txt", config(1))
    put("gfx_config", "two_frames.txt", config(2).replace("\r\n", "\n"))
    put("keys_dat", "keys.dat", "1\nESCAPE\n2\n1\n200\nUP\n208\nDOWN\nJOYPAD\n1\nButton 1\n200\nUp\n")
    put("keys_dat", "crlf.dat", "57\r\nSPACE\r\nJOYPAD\r\n210\r\nDown\r\n")
    put("keys_cfg", "defaults.cfg", struct.pack(">8H", 200, 208, 203, 205, 184, 157, 25, 49))
    put("keys_cfg", "pads.cfg", struct.pack(">8H", 0x0100, 0x01C8, 0x02D2, 0x03DC, 0x03E6, 0x0105, 0x0419, 49))
    put("keys_cfg", "short.cfg", b"\x00\xc8\x00")
    scores = b""
    for m in range(3):
        for p in range(5):
            scores += struct.pack(">I", 20000 - 5000 * p + m) + b"AB" + bytes((ord("C") + p,)) + b"\0"
    put("hiscores", "hiscores.dat", scores + struct.pack(">HHH", 12, 0, 340))
    put("hiscores", "short.dat", scores[:50])
    put("hostname", "name.dat", "localhost\r\n")
    put("hostname", "v6.dat", "::1\n")
    put("hostname", "v4.dat", "192.168.1.20")


# ---------------------------------------------------------------- sound

def wav(rate, channels, bits, frames):
    data = bytearray()
    for i in range(frames * channels):
        v = (i * 3000) % 30000 - 15000
        data += struct.pack("<h", v) if bits == 16 else bytes(((v >> 8) + 128 & 255,))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def mod():
    words = 16
    b = bytearray(b"seed".ljust(20, b"\0"))
    for s in range(31):
        b += (b"square" if s == 0 else b"").ljust(22, b"\0")
        b += struct.pack(">HBBHH", words if s == 0 else 0, 0, 64 if s == 0 else 0, 0, words if s == 0 else 1)
    b += bytes((1, 127)) + bytes(128) + b"M.K."
    for row in range(64):
        for ch in range(4):
            cell = {(0, 0): (1, 428, 0xF, 3), (4, 1): (1, 214, 0, 0), (15, 3): (0, 0, 0xD, 0)}.get((row, ch),
                                                                                                 (0, 0, 0, 0))
            sample, period, effect, param = cell
            b += bytes(((sample & 0xF0) | (period >> 8), period & 0xFF, ((sample & 0xF) << 4) | effect, param))
    b += bytes([100] * words + [156] * words)
    return bytes(b)


def sounds():
    put("wav", "mono16.wav", wav(22050, 1, 16, 16))
    put("wav", "stereo8.wav", wav(8000, 2, 8, 10))
    put("module", "square.mod", mod())


# ---------------------------------------------------------------- battle

def battle():
    multistones = "multistones" + "".join(str(1 + i % 7) for i in range(1000))
    game = ["attackl21", "attackq3", "attackl94", "opphigh12x0", "opphigh07", "message hello", "kaputt", "none"]
    # Byte 0: mode | host << 2 | waiting << 3; byte 1: slice length.
    put("battle_game", "mode_a_host.bin", b"\x04\x00" + ";".join(game).encode() + b";")
    put("battle_game", "mode_c_joiner_sliced.bin", b"\x02\x07" + b"attackl32;opphigh05;attackq1;kaputt;")
    put("battle_game", "modes.bin", b"\x05\x0c" + b"modec;attackl21;modea;opphigh1111;")
    put("battle_options", "joiner_start.bin", b"\x00\x00" + ("dobegin;" + multistones + ";").encode())
    put("battle_options", "host_waiting.bin", b"\x0c\x00" + b"message hi there;dobegin;opphigh0000;")
    put("battle_options", "chat_sliced.bin", b"\x04\x05" + b"messageABC;message;none;dobegin;")
    put("messages", "mixed.txt", ";".join(game + [multistones]) + ";")
    put("messages", "flood.txt", "dobegin;" * 25 + "tail")


def discovery():
    def text(s):
        return bytes([len(s)]) + s.encode()
    header = b"VXD\x01"
    put("discovery", "query.bin", header + b"Q")
    # instance, position 47, TCP port 47047, mode A, waiting, name, version
    game = b"G" + b"\x12\x34\x56\x78" + bytes([47]) + struct.pack(">H", 47047) + b"\x00\x01"
    put("discovery", "waiting.bin", header + game + text("pc-one") + text("1.0.0"))
    put("discovery", "long_name.bin", header + game[:-1] + b"\x02" + text("n" * 63) + text("1.0.0-rc.12345"))


# ---------------------------------------------------------------- long battles

def long_battle():
    # Kilobytes of what a peer sends in a game, so that the fuzzer starts
    # from inputs that send the host much more than a hundred bytes.
    game = []
    for i in range(400):
        game.append(["attackl%d%d" % (1 + i % 3, 1 + i % 4), "opphigh%d%d%d%d" % (i % 10, (i + 3) % 10, 9, 0),
                     "attackq%d%d" % ((2, 3, 4, 6)[i % 4], 1 + (i + 1) % 4), "none", "message line %d" % i][i % 5])
    game.append("kaputt")
    text = (";".join(game) + ";").encode()
    put("battle_game", "long_mode_a_host.bin", b"\x04\x00" + text)
    put("battle_game", "long_mode_c_joiner_sliced.bin", b"\x02\x1f" + text)
    multistones = "multistones" + "".join(str(1 + (i * 5) % 7) for i in range(1000))
    put("battle_options", "long_chat_start.bin",
        b"\x0c\x40" + (";".join(["message hello %d" % i for i in range(200)] + ["dobegin", multistones]) + ";").encode())


# ---------------------------------------------------------------- watching

def varint(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


class Reader:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def u(self):
        n, shift = 0, 0
        while True:
            b = self.data[self.at]
            self.at += 1
            n |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return n

    def s(self):
        n = self.u()
        return (n >> 1) ^ -(n & 1)

    def text(self):
        n = self.u()
        self.at += n

    def skip(self, n):
        self.at += n


def replay_parts(data):
    """A replay file cut into its head, its events (as bytes, one slice per
    event) and its end, the parts a live stream sends (REPLAY.md)."""
    r = Reader(data, 8)
    r.u()                                   # version
    r.text(); r.u(); r.u(); r.s(); r.text()  # program, generators, set
    values = [r.s() for _ in range(11)]     # mode .. tick count
    battle = values[8]
    for _ in range(9):
        r.u()                               # bindings and escape
    cells = 0
    while cells < 1024:
        cells += r.u()
        r.skip(2)
    r.s(); r.text()                         # soft drops, clear kind
    for _ in range(10):
        r.s()                               # counters, dim falling
    if battle:
        r.skip(1000); r.s()
        for _ in range(23):
            r.text()
        for _ in range(6):
            r.s()
    head = data[:r.at]
    count = r.u()
    events = []
    for _ in range(count):
        start = r.at
        r.u()
        kind = r.data[r.at]
        r.skip(1)
        if kind in (1, 2, 3):
            r.u()
        elif kind == 4:
            r.u(); r.s()
        elif kind == 5:
            r.text()
        elif kind == 6:
            r.s(); r.s()
        events.append(data[start:r.at])
    end = data[r.at:len(data) - 4]
    return head, events, end


def record(side, kind, payload):
    return bytes([side, ord(kind)]) + struct.pack("<I", len(payload)) + payload


def stream(side, name, data, per_record=6):
    head, events, end = replay_parts(data)
    out = record(side, "N", name) + record(side, "G", head)
    for i in range(0, len(events), per_record):
        part = events[i:i + per_record]
        out += record(side, "E", varint(len(part)) + b"".join(part))
        if i % (per_record * 4) == 0:
            out += record(side, "T", varint(i))
    return out + record(side, "F", end)


def watching():
    here = os.path.join(ROOT, "replay")
    host = open(os.path.join(here, "battle_host_lost.vxr"), "rb").read()
    joiner = open(os.path.join(here, "battle_joiner_won.vxr"), "rb").read()
    solo = open(os.path.join(here, "solo_mode_a_cut.vxr"), "rb").read()
    both = stream(0, b"host-pc", host) + stream(1, b"joiner-pc", joiner) + record(0, "Q", b"joiner")
    put("watch_stream", "battle.bin", b"\x00" + both)
    put("watch_stream", "battle_sliced.bin", b"\x0d" + both)
    put("watch_stream", "solo_abandoned.bin", b"\x00" + stream(0, b"solo", solo)[:-20] + record(0, "A", b""))
    feed = stream(1, b"joiner-pc", joiner)
    # Byte 0: feed | watcher << 1 | the host's pieces are the feed's << 2; byte 1: slice.
    put("watch_server", "feed_watched.bin", b"\x07\x00" + feed)
    put("watch_server", "feed_sliced_other_pieces.bin", b"\x03\x40" + feed)
    put("watch_server", "watcher_hello.bin", b"\x02\x00" + b"VENDRIX-WATCH-01\n" + b"chatter")
    put("watch_server", "stranger.bin", b"\x00\x05" + b"VENDRIX-FEED-01\n" + feed[:200])
    # Byte 0: slice length; then what the host sends.
    greeting, start = b"VENDRIX-HOST-01", b"Initialize"
    put("battle_handshake", "host.bin", b"\x00" + greeting * 3 + start + b"none;dobegin;")
    put("battle_handshake", "host_sliced.bin", b"\x04" + greeting * 2 + start + b"opphigh1234;attackl21;none;")
    put("battle_handshake", "rubbish.bin", b"\x07" + b"VENDRIX-HOST-0" + b"x" * 40 + greeting + start)


def discovery_list():
    def text(s):
        return bytes([len(s)]) + s.encode()

    def game(instance, position, name):
        return (b"VXD\x01G" + struct.pack(">IBHBB", instance, position, 47000 + position, 0, 1)
                + text(name) + text("1.0.0"))

    def datagram(sender, step, packet):
        return bytes([sender, step, len(packet)]) + packet

    query = b"VXD\x01Q"
    first = game(0x1234, 47, "pc-one")
    spoof = game(0x1234, 12, "pc-one")
    put("discovery_list", "spoofed.bin", datagram(0, 0, first) + datagram(4, 1, first) + datagram(1, 1, spoof)
        + datagram(5, 2, spoof) + datagram(0, 150, first))
    put("discovery_list", "queries.bin", b"".join(datagram(i % 3, i % 4, query) for i in range(60)))
    put("discovery_list", "many.bin", b"".join(datagram(i % 8, 1, game(i, 1 + i % 99, "n%d##x" % i))
                                               for i in range(80)))


def main():
    pictures()
    text_files()
    sounds()
    battle()
    long_battle()
    discovery()
    watching()
    discovery_list()
    return 0


if __name__ == "__main__":
    sys.exit(main())
