#!/usr/bin/env python3
"""Draws the fifteen panel icons (filter shapes and output polarity) into ui/ICO/.

Each filter icon is the magnitude response of a textbook section of that kind,
plotted on a log-frequency axis over a 0 dB guide line, so the picture beside a
band's type ring reads like the curve the band draws on the graph. The polarity
icons show one cycle of a sine, upright or inverted, with its sign.

Drawn large and scaled down with ImageMagick, so the strokes stay smooth at the
48 x 48 pixels the panel shows them. Run from anywhere:
    python3 tools/make_icons.py
"""
import math
import os
import subprocess
import sys
import tempfile

CANVAS = 256                     # drawing size; the .ico holds 64, 48 and 32
SIZES = (64, 48, 32)
MARGIN = 22
PLOT_W = CANVAS - 2 * MARGIN
TOP, BOTTOM = 40, 216            # y range of the plot area
DB_TOP, DB_BOTTOM = 15.0, -30.0  # dB shown over that range
F_LO, F_HI = 20.0, 20000.0

BACKGROUND = "#1d2430"
FRAME = "#5a6a80"
GUIDE = "#7f8ea3"
CURVE = "#ffd23f"
FILL = "#ffd23f40"
ALT = "#59c3ff"


def freq(i, n):
    return F_LO * (F_HI / F_LO) ** (i / (n - 1))


def x_of(i, n):
    return MARGIN + PLOT_W * i / (n - 1)


def y_of(db):
    db = max(DB_BOTTOM, min(DB_TOP, db))
    return TOP + (DB_TOP - db) / (DB_TOP - DB_BOTTOM) * (BOTTOM - TOP)


def db(mag):
    return 20.0 * math.log10(max(mag, 1e-6))


# Analog second-order sections, s = j f / f0: magnitude in dB at f.
def lowpass(f, f0, q=0.707):
    w = f / f0
    return db(1.0 / math.hypot(1 - w * w, w / q))


def highpass(f, f0, q=0.707):
    w = f / f0
    return db(w * w / math.hypot(1 - w * w, w / q))


def bandpass(f, f0, q):
    w = f / f0
    return db((w / q) / math.hypot(1 - w * w, w / q))


def bandstop(f, f0, q):
    w = f / f0
    return db(abs(1 - w * w) / math.hypot(1 - w * w, w / q))


def peak(f, f0, q, gain_db):
    a = 10 ** (gain_db / 40.0)
    w = f / f0
    num = math.hypot(1 - w * w, w * a / q)
    den = math.hypot(1 - w * w, w / (a * q))
    return db(num / den)


def low_shelf(f, f0, gain_db):
    # first-order shelf: gain below f0, 0 dB above
    g = 10 ** (gain_db / 20.0)
    w = f / f0
    return db(math.hypot(g, w) / math.hypot(1, w))


def high_shelf(f, f0, gain_db):
    g = 10 ** (gain_db / 20.0)
    w = f / f0
    return db(math.hypot(1, g * w) / math.hypot(1, w))


def curve_points(fn, n=160):
    return [(x_of(i, n), y_of(fn(freq(i, n)))) for i in range(n)]


def polyline(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def frame():
    return [
        f"fill {BACKGROUND} stroke {FRAME} stroke-width 6",
        f"roundrectangle 3,3 {CANVAS - 4},{CANVAS - 4} 28,28",
        f"stroke {GUIDE} stroke-width 4 fill none stroke-dasharray 14 10",
        f"line {MARGIN},{y_of(0):.1f} {CANVAS - MARGIN},{y_of(0):.1f}",
        "stroke-dasharray none",
    ]


def response(fn, colour=CURVE, fill=True):
    pts = curve_points(fn)
    cmds = []
    if fill:
        zero = y_of(0)
        area = [(pts[0][0], zero)] + pts + [(pts[-1][0], zero)]
        cmds += [f"stroke none fill {FILL}", f"polygon {polyline(area)}"]
    cmds += [f"fill none stroke {colour} stroke-width 14 stroke-linejoin round stroke-linecap round",
             f"polyline {polyline(pts)}"]
    return cmds


def label(text, x, y, size, colour=CURVE):
    return [f"stroke none fill {colour} font-size {size} font DejaVu-Sans-Bold",
            f"text {x},{y} '{text}'"]


def all_pass():
    # flat magnitude; the dashed sweep is the phase turning through the band
    n = 120
    phase = [(x_of(i, n), TOP + 20 + (BOTTOM - TOP - 40) * (0.5 + 0.5 * math.tanh(3.2 * (i / (n - 1) - 0.5))))
             for i in range(n)]
    return (frame()
            + [f"fill none stroke {ALT} stroke-width 8 stroke-dasharray 16 12", f"polyline {polyline(phase)}",
               "stroke-dasharray none"]
            + response(lambda f: 0.0, fill=False))


def parametric():
    # boost and cut of the same bell: gain, frequency and Q all adjustable
    return (frame()
            + response(lambda f: peak(f, 630, 1.0, -12), colour=ALT, fill=False)
            + response(lambda f: peak(f, 630, 1.0, 12)))


def peaking():
    return frame() + response(lambda f: peak(f, 630, 4.0, 13))


def shelf(low):
    fn = (lambda f: low_shelf(f, 300, 12)) if low else (lambda f: high_shelf(f, 3000, 12))
    return frame() + response(fn)


def pass_filter(kind):
    fns = {
        "lp": lambda f: lowpass(f, 1500),
        "hp": lambda f: highpass(f, 300),
        "bp": lambda f: bandpass(f, 700, 1.2),
        # a wide stop band with flat shoulders, so it never reads as a notch
        "bs": lambda f: db(10 ** (2 * lowpass(f, 180) / 20) + 10 ** (2 * highpass(f, 3200) / 20)),
    }
    return frame() + response(fns[kind])


def tone_control():
    # bass and treble shelves around a flat mid-band
    fn = lambda f: low_shelf(f, 120, 10) + high_shelf(f, 6000, 10)
    return frame() + response(fn)


def notch():
    return frame() + response(lambda f: bandstop(f, 700, 8.0))


def iir_coefficient():
    # a biquad given by its raw coefficients: the label names the section form
    fn = lambda f: peak(f, 200, 2.0, 6) + lowpass(f, 5000, 1.3)
    return frame() + response(fn, fill=False) + label("b/a", 58, 118, 84, ALT)


def fir_table():
    # the taps of a windowed-sinc impulse response, drawn as stems
    taps = 11
    mid = (taps - 1) / 2
    base = y_of(0) + 30
    cmds = frame()
    for k in range(taps):
        t = (k - mid) / 2.2
        h = 1.0 if t == 0 else math.sin(math.pi * t) / (math.pi * t)
        h *= 0.54 + 0.46 * math.cos(math.pi * (k - mid) / (mid + 1))
        x = MARGIN + 12 + (PLOT_W - 24) * k / (taps - 1)
        y = base - h * 120
        cmds += [f"fill none stroke {CURVE} stroke-width 9", f"line {x:.1f},{base:.1f} {x:.1f},{y:.1f}",
                 f"fill {CURVE} stroke none", f"circle {x:.1f},{y:.1f} {x + 10:.1f},{y:.1f}"]
    cmds += [f"fill none stroke {GUIDE} stroke-width 5", f"line {MARGIN},{base:.1f} {CANVAS - MARGIN},{base:.1f}"]
    return cmds


def polarity(sign):
    colour = "#5fd068" if sign > 0 else "#ff6b5b"
    n = 100
    mid = (TOP + BOTTOM) / 2 + 18
    pts = [(MARGIN + 10 + (PLOT_W - 20) * i / (n - 1), mid - sign * 62 * math.sin(2 * math.pi * i / (n - 1)))
           for i in range(n)]
    cmds = [f"fill {BACKGROUND} stroke {FRAME} stroke-width 6",
            f"roundrectangle 3,3 {CANVAS - 4},{CANVAS - 4} 28,28",
            f"stroke {GUIDE} stroke-width 4 fill none", f"line {MARGIN},{mid:.1f} {CANVAS - MARGIN},{mid:.1f}",
            f"fill none stroke {colour} stroke-width 16 stroke-linecap round stroke-linejoin round",
            f"polyline {polyline(pts)}",
            f"stroke {colour} stroke-width 18 stroke-linecap round"]
    # the sign in the top-left corner: a plus or a minus bar
    cx, cy, r = 62, 58, 30
    cmds.append(f"line {cx - r},{cy} {cx + r},{cy}")
    if sign > 0:
        cmds.append(f"line {cx},{cy - r} {cx},{cy + r}")
    return cmds


ICONS = {
    "All Pass": all_pass,
    "Parametric": parametric,
    "Peaking": peaking,
    "Low Shelf": lambda: shelf(True),
    "High Shelf": lambda: shelf(False),
    "Low Pass": lambda: pass_filter("lp"),
    "High Pass": lambda: pass_filter("hp"),
    "Band Pass": lambda: pass_filter("bp"),
    "Band Stop": lambda: pass_filter("bs"),
    "Tone Control": tone_control,
    "IIR Coefficient": iir_coefficient,
    "Notch": notch,
    "FIR Table": fir_table,
    "Output Positive": lambda: polarity(+1),
    "Output Negative": lambda: polarity(-1),
}


def render(name, cmds, out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "big.png")
        # the drawing goes inline: common ImageMagick policies refuse "@file" arguments
        subprocess.run(["convert", "-size", f"{CANVAS}x{CANVAS}", "xc:none", "-draw", "\n".join(cmds), big],
                       check=True)
        sized = []
        for s in SIZES:
            p = os.path.join(tmp, f"{s}.png")
            subprocess.run(["convert", big, "-filter", "Lanczos", "-resize", f"{s}x{s}", p], check=True)
            sized.append(p)
        target = os.path.join(out_dir, f"{name}.ico")
        subprocess.run(["convert", *sized, target], check=True)
        return target


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "ui", "ICO")
    os.makedirs(out_dir, exist_ok=True)
    for name, draw in ICONS.items():
        print(render(name, draw(), out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
