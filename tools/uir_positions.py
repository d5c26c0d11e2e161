#!/usr/bin/env python3
"""Writes the slider position lists of ui/VX46R.uir.

A slider's positions are listed in the resource, one `item "label" value=x` per
position, between a "# positions: <scale>" line and a "# end positions" line. The
scales are the ones the editors index the sliders by:

  frequency  241 points of the frequency axis, 20 * 2^(i/24) Hz to 0.1 Hz, 20 kHz last
  volume     501 positions, +12 dB at position 0 down to -90 dB at position 500
  ratio      381 positions, 1:1 to 100:1

Run after changing a scale:  python3 tools/uir_positions.py
"""
import os
import re
import sys


def frequency_positions():
    out = []
    for i in range(241):
        hz = 20000.0 if i == 240 else round(20.0 * 2 ** (i / 24.0), 1)
        label = f"{hz / 1000:.2f} kHz" if hz >= 1000 else f"{hz:.1f} Hz"
        out.append((label, f"{hz:.1f}"))
    return out


def volume_positions():
    out = []
    for i in range(501):
        if i <= 220:
            db = (220 - i) * 0.1 - 10
        elif i <= 420:
            db = (420 - i) * 0.2 - 50
        else:
            db = (500 - i) * 0.5 - 90
        db = round(db, 1) + 0.0   # -0.0 reads as 0.0
        out.append((f"{db:+.1f} dB", f"{db:.1f}"))
    return out


def ratio_positions():
    out = []
    for i in range(381):
        if i <= 180:
            r = 1.0 + i * 0.05
        elif i <= 280:
            r = 10.0 + (i - 180) * 0.1
        else:
            r = 20.0 + (i - 280) * 0.8
        r = round(r, 2)
        out.append((f"{r:.2f}:1", f"{r:.2f}"))
    return out


SCALES = {
    "frequency": frequency_positions,
    "volume": volume_positions,
    "ratio": ratio_positions,
}

BEGIN = re.compile(r"^(\s*)# positions: (\w+)\s*$")
END = re.compile(r"^\s*# end positions\s*$")


def rewrite(text):
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        m = BEGIN.match(lines[i])
        if not m:
            out.append(lines[i])
            i += 1
            continue
        indent, scale = m.group(1), m.group(2)
        if scale not in SCALES:
            raise SystemExit(f"line {i + 1}: unknown scale '{scale}'")
        out.append(lines[i])
        out += [f'{indent}item "{label}" value={value}' for label, value in SCALES[scale]()]
        i += 1
        while i < len(lines) and not END.match(lines[i]):
            i += 1
        if i == len(lines):
            raise SystemExit(f"'# positions: {scale}' without '# end positions'")
        out.append(lines[i])
        i += 1
    return "\n".join(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "ui", "VX46R.uir")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new = rewrite(text)
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
