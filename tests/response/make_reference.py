#!/usr/bin/python3
"""Writes response_reference.inc: frequency-response rows computed independently
of the application's code, with SciPy's filter design and frequency-response
routines, on the same 241-point axis. Run once with Debian's python3-scipy:

    /usr/bin/python3 tests/response/make_reference.py > tests/response/response_reference.inc

The tests read the committed output; they never run Python.
"""
from decimal import Decimal, ROUND_HALF_EVEN, getcontext
import math

import numpy as np
from scipy import signal

FS = 192000.0

getcontext().prec = 50
AXIS = [int((Decimal(200) * Decimal(2) ** (Decimal(i) / 24)).to_integral_value(ROUND_HALF_EVEN)) / 10.0
        for i in range(240)] + [20000.0]


def db_of_sos(sos, multiplicity=1.0):
    _, h = signal.sosfreqz(np.atleast_2d(sos), worN=AXIS, fs=FS)
    return multiplicity * 20.0 * np.log10(np.abs(h))


def db_of_ba(b, a):
    _, h = signal.freqz(b, a, worN=AXIS, fs=FS)
    return 20.0 * np.log10(np.abs(h))


# ---- crossover designs from SciPy's own classical filter designs -----------
def butter(order, fc, btype):
    return signal.butter(order, fc, btype=btype, fs=FS, output='sos')


def cheby(ripple, fc, btype, order=2):
    return signal.cheby1(order, ripple, fc, btype=btype, fs=FS, output='sos')


# ---- cookbook biquads, typed in from the cookbook's own formulas -----------
def cookbook(kind, fc, q=None, gain_db=0.0, slope=None, bw=None):
    w0 = 2 * math.pi * fc / FS
    c, s = math.cos(w0), math.sin(w0)
    A = 10 ** (gain_db / 40)
    if bw is not None:
        alpha = s * math.sinh(math.log(2) / 2 * bw * w0 / s)
    elif slope is not None:
        alpha = s / 2 * math.sqrt((A + 1 / A) * (1 / slope - 1) + 2)
    else:
        alpha = s / (2 * q)
    sa = 2 * math.sqrt(A) * alpha
    if kind == 'lpf':
        b, a = [(1 - c) / 2, 1 - c, (1 - c) / 2], [1 + alpha, -2 * c, 1 - alpha]
    elif kind == 'hpf':
        b, a = [(1 + c) / 2, -(1 + c), (1 + c) / 2], [1 + alpha, -2 * c, 1 - alpha]
    elif kind == 'bpf':
        b, a = [alpha, 0, -alpha], [1 + alpha, -2 * c, 1 - alpha]
    elif kind == 'notch':
        b, a = [1, -2 * c, 1], [1 + alpha, -2 * c, 1 - alpha]
    elif kind == 'apf':
        b, a = [1 - alpha, -2 * c, 1 + alpha], [1 + alpha, -2 * c, 1 - alpha]
    elif kind == 'peak':
        b, a = [1 + alpha * A, -2 * c, 1 - alpha * A], [1 + alpha / A, -2 * c, 1 - alpha / A]
    elif kind == 'lowshelf':
        b = [A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - sa)]
        a = [(A + 1) + (A - 1) * c + sa, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - sa]
    elif kind == 'highshelf':
        b = [A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - sa)]
        a = [(A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - sa]
    return np.array(b), np.array(a)


def with_level(ba, level_db=0.0, factor_db=None):
    b, a = ba
    g = 10 ** ((level_db if factor_db is None else factor_db) / 20)
    return db_of_ba(b * g, a)


def tone_control(fl, gl_db, fh, gh_db):
    # Two analogue first-order shelves on the prewarped scale (s = tan(w/2)
    # units), each taken to z by SciPy's bilinear transform with fs = 1/2.
    gl, gh = 10 ** (gl_db / 20), 10 ** (gh_db / 20)
    kl, kh = math.tan(math.pi * fl / FS), math.tan(math.pi * fh / FS)
    pole_l = 2 * kl / (gl + 1)            # low shelf: DC gain gl, unity at the top
    bl, al = signal.bilinear([1, gl * pole_l], [1, pole_l], fs=0.5)
    pole_h = kh * (gh + 1) / 2            # high shelf: unity at DC, gh at the top
    zero_h = kh * (1 / gh + 1) / 2
    bh, ah = signal.bilinear([gh, gh * zero_h], [1, pole_h], fs=0.5)
    return db_of_ba(np.polymul(bl, bh), np.polymul(al, ah))


def notch(fc, q, level_db):
    b, a = signal.iirnotch(fc, q, fs=FS)
    return db_of_ba(b * 10 ** (level_db / 20), a)


CASES = [
    # name, row
    ('Ref_ButterWorth_12dB_LC_1000', db_of_sos(butter(2, 1000, 'highpass'))),
    ('Ref_ButterWorth_12dB_HC_1000', db_of_sos(butter(2, 1000, 'lowpass'))),
    ('Ref_ButterWorth_24dB_LC_250', db_of_sos(butter(4, 250, 'highpass'))),
    ('Ref_ButterWorth_24dB_HC_8000', db_of_sos(butter(4, 8000, 'lowpass'))),
    ('Ref_ChebyShev_12dB_LC_2000', db_of_sos(cheby(1.0, 2000, 'highpass'))),
    ('Ref_ChebyShev_12dB_HC_2000', db_of_sos(cheby(1.0, 2000, 'lowpass'))),
    ('Ref_ButterWorth_48dB_LC_200', db_of_sos(butter(8, 200, 'highpass'))),
    ('Ref_ButterWorth_48dB_HC_12000', db_of_sos(butter(8, 12000, 'lowpass'))),
    ('Ref_ChebyShev_24dB_LC_80', db_of_sos(cheby(1.0, 80, 'highpass', 4))),
    ('Ref_ChebyShev_24dB_HC_5000', db_of_sos(cheby(1.0, 5000, 'lowpass', 4))),
    ('Ref_ChebyShev_48dB_LC_1000', db_of_sos(cheby(1.0, 1000, 'highpass', 8))),
    ('Ref_ChebyShev_48dB_HC_300', db_of_sos(cheby(1.0, 300, 'lowpass', 8))),
    ('Ref_Linkwitz_Riley_12dB_LC_3000', db_of_sos(butter(1, 3000, 'highpass'), 2.0)),
    ('Ref_Linkwitz_Riley_12dB_HC_3000', db_of_sos(butter(1, 3000, 'lowpass'), 2.0)),
    ('Ref_Linkwitz_Riley_24dB_LC_120', db_of_sos(butter(2, 120, 'highpass'), 2.0)),
    ('Ref_Linkwitz_Riley_48dB_HC_20', db_of_sos(butter(4, 20, 'lowpass'), 2.0)),
    ('Ref_Linkwitz_Riley_48dB_LC_15000', db_of_sos(butter(4, 15000, 'highpass'), 2.0)),
    ('Ref_All_Pass_m4_700_2', with_level(cookbook('apf', 700, q=2.0), factor_db=-4.0)),
    ('Ref_Parametric_9_1200_4_m1', with_level(cookbook('peak', 1200, q=4.0, gain_db=9.0), -1.0)),
    ('Ref_Low_Shelf_m8_300_0p5_2', with_level(cookbook('lowshelf', 300, gain_db=-8.0, slope=0.5), 2.0)),
    ('Ref_High_Shelf_10_4000_2_0', with_level(cookbook('highshelf', 4000, gain_db=10.0, slope=2.0), 0.0)),
    ('Ref_General_LP_900_3_1', with_level(cookbook('lpf', 900, q=3.0), 1.0)),
    ('Ref_General_HP_150_0p3_m2', with_level(cookbook('hpf', 150, q=0.3), -2.0)),
    ('Ref_General_BP_2500_0p7_0', with_level(cookbook('bpf', 2500, bw=0.7), 0.0)),
    ('Ref_General_BS_477_2_3', with_level(cookbook('notch', 477, bw=2.0), 3.0)),
    ('Ref_Bessel_LP_10000_0', with_level(cookbook('lpf', 10000, q=1 / math.sqrt(3)), 0.0)),
    ('Ref_ChebyShev_2nd_HP_500_3_0', db_of_sos(cheby(3.0, 500, 'highpass'))),
    ('Ref_ChebyShev_2nd_LP_12000_0p5_1', db_of_sos(cheby(0.5, 12000, 'lowpass')) + 1.0),
    ('Ref_Tone_Control_100_6_5000_m6', tone_control(100, 6, 5000, -6)),
    ('Ref_Tone_Control_300_m9_2000_4', tone_control(300, -9, 2000, 4)),
    ('Ref_Notch_1000_5_m2', notch(1000, 5, -2)),
]


def c_array(name, values):
    body = ',\n'.join('    ' + ', '.join(repr(float(v)) for v in values[k:k + 6])
                      for k in range(0, len(values), 6))
    return f'const double {name}[241] = {{\n{body}\n}};\n'


def main():
    print('// Generated by make_reference.py from SciPy designs; do not edit.')
    print('#pragma once\n')
    print(c_array('Ref_Freq_Axis', AXIS))
    for name, row in CASES:
        assert len(row) == 241 and np.all(np.isfinite(row)), name
        print(c_array(name, row))


if __name__ == '__main__':
    main()
