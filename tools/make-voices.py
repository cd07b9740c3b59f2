#!/usr/bin/env python3
"""Cuts the game's animal voices and water sounds out of Debian's game data packages.

    tools/make-voices.py UNPACKED_DIR SOUNDS_DIR

UNPACKED_DIR holds the packages unpacked by tools/make-voices.sh (`dpkg-deb -x`, one over the
other); SOUNDS_DIR gets the WAV files. Each recording is taken from its package's own container
(OpenSFX's opensfx.cat, OpenClonk's Sound.ocg, 0 A.D.'s public.zip), its licence checked against
the package's own credit text, then cut, trimmed of silence, faded, and brought to one loudness:
an RMS of TARGET_RMS_DB over the whole file, with peaks held under PEAK_CEILING_DB by sox's limiter.
The output is the game's format: 44.1 kHz, 16 bit, mono PCM WAV, the same bytes every run.
"""

import array
import gzip
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

TARGET_RMS_DB = -20.0     # where the game's synthesised one-shots sit (piano keys, chime, clink)
PEAK_CEILING_DB = -1.0
SILENCE_BELOW_PEAK_DB = 40.0  # a trimmed sound starts and ends where it comes within this of its peak
RATE = 44100

OPENSFX = 'usr/share/games/openttd/baseset/opensfx/opensfx.cat'
OPENCLONK = 'usr/share/games/openclonk/Sound.ocg'
ZERO_AD = 'usr/share/games/0ad/mods/public/public.zip'

# out: the game's file; src: (container, member); licence: a pattern the package's credit text must
# match for that member; cut: (start s, length s or None for the rest); fade: (in s, out s);
# exact: a length in seconds the file must have (scene data that states it), else silence-trimmed.
VOICES = [
    dict(out='moo.wav', src=('opensfx', '"Cow".'),
         licence=r'License: Creative Commons Zero 1\.0\.$', cut=(0.0, None), fade=(0.03, 0.15)),
    dict(out='neigh.wav', src=('opensfx', '"Horse".'),
         licence=r'License: Creative Commons Attribution 3\.0 Unported\.$', cut=(0.0, None), fade=(0.02, 0.25)),
    dict(out='baa.wav', src=('opensfx', '"Sheep".'),
         licence=r'License: Creative Commons Zero 1\.0\.$', cut=(0.10, 1.15), fade=(0.04, 0.2)),
    dict(out='cluck.wav', src=('0ad', 'audio/actor/fauna/animal/chicken_13.ogg'),
         licence=r'licensed under the Creative Commons Attribution-Share Alike 3\.0', cut=(0.40, 1.12), fade=(0.02, 0.08)),
    dict(out='splash.wav', src=('openclonk', 'Liquids.ocg/Splash3.wav'),
         licence=r'^CGEffex\s+- Splash1-3 ', cut=(0.0, 1.2), fade=(0.005, 0.45)),
    dict(out='bucket_dip.wav', src=('openclonk', 'Liquids.ocg/Splash2.wav'),
         licence=r'^CGEffex\s+- Splash1-3 ', cut=(0.0, 0.85), fade=(0.005, 0.35)),
    dict(out='birds_ambient.wav', src=('openclonk', 'Environment.ocg/BirdsLoop.ogg'),
         licence=r'^dobroide\s+- BirdsLoop ', cut=(12.5, 3.0), fade=(0.3, 0.4), exact=3.0),
]

# The credit texts the licence patterns are matched against. OpenClonk's authors.txt lists the
# CC-BY 3.0 sounds first ("If not stated otherwise") and the CC0 ones after OPENCLONK_CC0, so a
# CC-BY credit is looked for above that line only.
OPENCLONK_CREDITS = 'authors.txt'
OPENCLONK_CC_BY = 'If not stated otherwise, the sound effects are licensed under the\nCC Attribution 3.0 license'
OPENCLONK_CC0 = 'The following sound effects are licensed under the CC 0 license'
ZERO_AD_CREDITS = 'audio/LICENSE.txt'


def fail(message):
    sys.exit('make-voices: ' + message)


# ---------------------------------------------------------------- containers

def opensfx_sound(path, title):
    """OpenSFX's catalogue: a table of (offset | 1 << 31, size), then at each offset a length-
    prefixed description (which carries the sound's own licence) and the WAV of that size."""
    data = open(path, 'rb').read()
    count = (struct.unpack_from('<I', data, 0)[0] & 0x7fffffff) // 8
    if not 0 < count <= 1000:
        fail(f'{path}: not an OpenSFX catalogue')
    for i in range(count):
        offset, size = struct.unpack_from('<II', data, i * 8)
        offset &= 0x7fffffff
        name_length = data[offset]
        description = data[offset + 1:offset + 1 + name_length].rstrip(b'\0').decode('utf-8')
        if description.startswith(title):
            wav = data[offset + 1 + name_length:offset + 1 + name_length + size]
            if wav[:4] != b'RIFF' or len(wav) != size:
                fail(f'{path}: {title} is not a whole WAV')
            return wav, description
    fail(f'{path}: no sound {title}')


def c4group_unscramble(block):
    """A C4Group header is XORed with 0xED and has every third byte pair swapped."""
    b = bytearray(block)
    for i in range(0, len(b) - 2, 3):
        b[i], b[i + 2] = b[i + 2], b[i]
    return bytes(x ^ 0xED for x in b)


C4_HEADER, C4_ENTRY = 204, 316  # packed sizes of the group header and of one entry


def c4group_members(data, base=0, prefix='', depth=0):
    """Yields (path, offset, size) of every file in an OpenClonk group, child groups included."""
    if depth > 8:
        fail('OpenClonk group nested too deep')
    header = c4group_unscramble(data[base:base + C4_HEADER])
    if not header.startswith(b'RedWolf Design GrpFolder'):
        fail('not an OpenClonk group')
    entries = struct.unpack_from('<i', header, 36)[0]
    if not 0 <= entries <= 100000:
        fail('OpenClonk group with a bad entry count')
    contents = base + C4_HEADER + entries * C4_ENTRY
    for k in range(entries):
        entry = data[base + C4_HEADER + k * C4_ENTRY:base + C4_HEADER + (k + 1) * C4_ENTRY]
        name = entry[:260].split(b'\0')[0].decode('latin-1')
        _packed, child, size, _reserved, offset = struct.unpack_from('<iiiii', entry, 260)
        if child:
            yield from c4group_members(data, contents + offset, prefix + name + '/', depth + 1)
        else:
            yield prefix + name, contents + offset, size


def openclonk_group(path):
    """An .ocg file is a gzip stream whose first two magic bytes are changed (1E 8C)."""
    raw = bytearray(open(path, 'rb').read())
    if raw[:2] != b'\x1e\x8c':
        fail(f'{path}: not a packed OpenClonk group')
    raw[:2] = b'\x1f\x8b'
    data = gzip.decompress(bytes(raw))
    return {name: data[offset:offset + size] for name, offset, size in c4group_members(data)}


class Packages:
    def __init__(self, root):
        self.root = root
        self._clonk = None
        self._zip = None

    def take(self, container, member):
        """The member's bytes, its file name suffix and the credit text that licenses it."""
        if container == 'opensfx':
            wav, description = opensfx_sound(os.path.join(self.root, OPENSFX), member)
            return wav, '.wav', description
        if container == 'openclonk':
            if self._clonk is None:
                self._clonk = openclonk_group(os.path.join(self.root, OPENCLONK))
            if member not in self._clonk:
                fail(f'{OPENCLONK}: no {member}')
            credits = self._clonk[OPENCLONK_CREDITS].decode('utf-8')
            if not credits.startswith(OPENCLONK_CC_BY) or OPENCLONK_CC0 not in credits:
                fail(f'{OPENCLONK}: {OPENCLONK_CREDITS} no longer reads as expected')
            return self._clonk[member], os.path.splitext(member)[1], credits.split(OPENCLONK_CC0)[0]
        if container == '0ad':
            if self._zip is None:
                self._zip = zipfile.ZipFile(os.path.join(self.root, ZERO_AD))
            return (self._zip.read(member), os.path.splitext(member)[1],
                    self._zip.read(ZERO_AD_CREDITS).decode('utf-8'))
        fail(f'unknown container {container}')


# ---------------------------------------------------------------- sound

def sox(*args):
    subprocess.run(['sox', '-R', *args], check=True)


def samples(path):
    raw = subprocess.run(['sox', path, '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1', '-'],
                         capture_output=True, check=True).stdout
    return array.array('h', raw)


def level_db(values):
    if not values:
        return -math.inf, -math.inf
    peak = max(abs(v) for v in values) / 32768
    rms = math.sqrt(sum(v * v for v in values) / len(values)) / 32768
    to_db = lambda x: 20 * math.log10(x) if x > 0 else -math.inf
    return to_db(peak), to_db(rms)


def sounding_span(values, window=220):
    """First and last sample of the 5 ms windows within SILENCE_BELOW_PEAK_DB of the loudest."""
    rms = []
    for i in range(0, len(values), window):
        part = values[i:i + window]
        rms.append(math.sqrt(sum(v * v for v in part) / len(part)))
    floor = max(rms) * 10 ** (-SILENCE_BELOW_PEAK_DB / 20)
    loud = [k for k, r in enumerate(rms) if r >= floor]
    margin = 2  # windows kept either side, so a soft start is not clipped
    first = max(0, loud[0] - margin) * window
    last = min(len(values), (loud[-1] + 1 + margin) * window)
    return first, last


def make(voice, packages, work, out_dir):
    data, suffix, credits = packages.take(*voice['src'])
    if not re.search(voice['licence'], credits, re.MULTILINE):
        fail(f"{voice['out']}: the package's credits no longer match '{voice['licence']}'")
    source = os.path.join(work, 'source' + suffix)
    open(source, 'wb').write(data)

    start, length = voice['cut']
    mono = os.path.join(work, 'mono.wav')
    trim = ['trim', str(start)] + ([str(length)] if length else [])
    sox(source, '-b', '16', '-c', '1', '-r', str(RATE), '-e', 'signed', mono, 'remix', '-', *trim)

    values = samples(mono)
    exact = voice.get('exact')
    first, last = (0, len(values)) if exact else sounding_span(values)
    fade_in, fade_out = voice['fade']
    shaped = os.path.join(work, 'shaped.wav')
    sox(mono, shaped, 'trim', f'{first}s', f'{last - first}s', 'fade', 'q', str(fade_in), f'{last - first}s', str(fade_out))
    if exact and last - first != round(exact * RATE):
        fail(f"{voice['out']}: the cut is {(last - first) / RATE} s, not {exact} s")

    out = os.path.join(out_dir, voice['out'])
    gain = TARGET_RMS_DB - level_db(samples(shaped))[1]
    for _ in range(6):  # the limiter takes a little off the RMS; a few rounds settle it
        sox(shaped, out, 'gain', '-l', f'{gain + (-PEAK_CEILING_DB):.3f}', 'gain', f'{PEAK_CEILING_DB:.3f}')
        rms = level_db(samples(out))[1]
        if abs(rms - TARGET_RMS_DB) < 0.05:
            break
        gain += TARGET_RMS_DB - rms
    return out


def report(path):
    peak, rms = level_db(samples(path))
    seconds = int(subprocess.run(['soxi', '-s', path], capture_output=True, check=True, text=True).stdout) / RATE
    return f'{os.path.basename(path):18} {seconds:6.3f} s  peak {peak:6.1f} dBFS  RMS {rms:6.1f} dBFS'


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    root, out_dir = argv[1], argv[2]
    packages = Packages(root)
    with tempfile.TemporaryDirectory() as work:
        for voice in VOICES:
            print(report(make(voice, packages, work, out_dir)))


if __name__ == '__main__':
    main(sys.argv)
