#!/usr/bin/env python3
"""Writes ra.csv: one radiation formula per latitude, 36.0 to 47.0 N by 0.1.

Each formula is a three-harmonic Fourier series in NPROG that follows the
extraterrestrial radiation of FAO-56 (Eq. 21-25), expressed as equivalent
evaporation in mm/day (divided by lambda = 2.45 MJ/kg). The exact form needs
about 230 characters for one latitude, more than the table's 200, so the
series is fitted by discrete projection on the days 1..365 and its
coefficients are printed with three decimals and an explicit sign (no "+-",
no blanks, no commas). The script refuses to write a row whose error against
the exact equations exceeds 0.02 mm/day on any day 1..366.

Usage: make_ra_formulas.py > ra.csv   (standard library only)
"""
import math
import sys

GSC = 0.0820          # solar constant, MJ m-2 min-1
LAMBDA = 2.45         # latent heat of vaporisation, MJ kg-1
HARMONICS = 3
# 2*pi/365 and its multiples, with enough digits for a phase error under 1e-4 rad.
OMEGA = ["0.0172142", "0.0344284", "0.0516426"]
MAX_ERROR = 0.02


def ra_exact_mm(lat_deg, day):
    phi = math.radians(lat_deg)
    dr = 1 + 0.033 * math.cos(2 * math.pi * day / 365)
    delta = 0.409 * math.sin(2 * math.pi * day / 365 - 1.39)
    ws = math.acos(-math.tan(phi) * math.tan(delta))
    ra = (24 * 60 / math.pi) * GSC * dr * (
        ws * math.sin(phi) * math.sin(delta) + math.cos(phi) * math.cos(delta) * math.sin(ws))
    return ra / LAMBDA


def coefficient(value):
    text = "%+.3f" % value
    return "+0.000" if text == "-0.000" else text


def formula(lat):
    days = range(1, 366)
    values = [ra_exact_mm(lat, d) for d in days]
    c0 = sum(values) / 365
    text = "%.3f" % c0
    for k in range(1, HARMONICS + 1):
        w = 2 * math.pi * k / 365
        a = 2 / 365 * sum(v * math.cos(w * d) for v, d in zip(values, days))
        b = 2 / 365 * sum(v * math.sin(w * d) for v, d in zip(values, days))
        text += "%s*COS(%s*NPROG)%s*SIN(%s*NPROG)" % (
            coefficient(a), OMEGA[k - 1], coefficient(b), OMEGA[k - 1])
    return text


def evaluate(text, nprog):
    # The text is plain arithmetic over COS/SIN; Python reads it as it stands.
    return eval(text, {"COS": math.cos, "SIN": math.sin, "NPROG": nprog})


def main():
    out = sys.stdout
    out.write("LATITUDINE,FORMULA\n")
    for tenth in range(360, 471):
        lat = tenth / 10
        text = formula(lat)
        assert len(text) <= 200 and " " not in text and "," not in text, text
        worst = max(abs(evaluate(text, d) - ra_exact_mm(lat, d)) for d in range(1, 367))
        if worst > MAX_ERROR:
            sys.exit("latitude %.1f: error %.4f mm/day" % (lat, worst))
        out.write("%04.1f,%s\n" % (lat, text))


if __name__ == "__main__":
    main()
