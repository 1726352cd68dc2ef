#!/usr/bin/env python3
"""Draws every picture of the programs as an SVG file, in one visual language.

Each small picture is drawn in a 64 x 64 box (a strip tile too) with the same dark outline,
the same flat colours and the same soft highlight, then scaled to the pixel size the windows
expect.  The script also writes the manifest that make_images.sh reads (name, size and
colour count of each picture) and the Qt resource file that compiles the PNGs in.

Run make_images.sh rather than this script alone: it renders and quantises the PNGs too.
"""

import math
import os
import sys

OUT = "#22313f"  # outline of every shape
W = 2.2  # outline width in the 64-unit box (about one pixel at 32 x 32)
GREEN, GREEN_D, GREEN_L = "#3e9b3a", "#27702a", "#8fd16b"
BLUE, BLUE_D, BLUE_L = "#2f6fb5", "#1d4a80", "#8dbbea"
RED, RED_D = "#d8392b", "#962015"
YELLOW, YELLOW_D = "#f5c842", "#c8951a"
TEAL, TEAL_D = "#368798", "#1f5a66"
GREY, GREY_D, GREY_L = "#9aa3a8", "#646d73", "#d5dadd"
WOOD, WOOD_D = "#b57a43", "#7c4d24"
SKIN, SKIN_D = "#f2c29b", "#c98b61"
PAPER = "#fbfbf6"
BLACK = "#1b1b1b"
PINK = "#f08fb4"
OLIVE = "#b5a22a"


def attrs(fill=None, stroke=OUT, width=W, extra=""):
    parts = [f'fill="{fill or "none"}"']
    if stroke:
        parts.append(f'stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"')
    if extra:
        parts.append(extra)
    return " ".join(parts)


def rect(x, y, w, h, fill, r=0, stroke=OUT, width=W, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" {attrs(fill, stroke, width, extra)}/>'


def circle(cx, cy, r, fill, stroke=OUT, width=W, extra=""):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(fill, stroke, width, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=OUT, width=W, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(fill, stroke, width, extra)}/>'


def path(d, fill=None, stroke=OUT, width=W, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, width, extra)}/>'


def poly(points, fill=None, stroke=OUT, width=W, closed=True, extra=""):
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, width, extra)


def line(x1, y1, x2, y2, stroke=OUT, width=W):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" {attrs(None, stroke, width)}/>'


def group(body, transform):
    return f'<g transform="{transform}">{body}</g>'


def shine(x, y, w, h):
    """The soft highlight every rounded surface carries at its top left."""
    return ellipse(x, y, w, h, "#ffffff", stroke=None, extra='fill-opacity="0.45"')


# Capitals drawn as strokes on a 4 x 6 grid, so that no font is needed to render the lettering.
LETTERS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(1, 4), (3, 4)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.3, 2.9), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
}


def lettering(text, x, y, height, colour, width=None):
    """Text in stroke capitals; x, y is the top left, height the cap height."""
    s = height / 6.0
    width = width or max(1.0, height / 5.5)
    out = []
    cx = x
    for ch in text:
        if ch == " ":
            cx += 3 * s
            continue
        for stroke in LETTERS[ch]:
            pts = [(cx + px * s, y + py * s) for px, py in stroke]
            out.append(poly(pts, None, colour, width, closed=False))
        cx += 6 * s
    return "".join(out)


def lettering_width(text, height):
    s = height / 6.0
    return sum(3 * s if ch == " " else 6 * s for ch in text) - 2 * s


# ---- Drawings in the 64 x 64 box -------------------------------------------------------------


def door_with_arrow(scale=1.0):
    body = [
        rect(8, 6, 30, 52, GREY_L, r=2),
        poly([(12, 10), (30, 14), (30, 58), (12, 54)], WOOD),
        poly([(15, 16), (27, 19), (27, 33), (15, 31)], WOOD_D, width=1.2),
        circle(26, 38, 1.8, YELLOW),
        poly([(34, 26), (48, 26), (48, 18), (61, 32), (48, 46), (48, 38), (34, 38)], GREEN),
        poly([(36, 28), (50, 28), (50, 23)], None, "#ffffff", 1.5, closed=False, extra='stroke-opacity="0.6"'),
    ]
    return "".join(body)


def card_index():
    return "".join([
        poly([(6, 34), (46, 34), (52, 58), (12, 58)], WOOD),
        rect(10, 14, 34, 26, PAPER, r=2),
        rect(13, 10, 34, 26, PAPER, r=2),
        rect(30, 6, 12, 6, YELLOW, r=1.5),
        line(17, 18, 40, 18, GREY_D, 1.5),
        line(17, 23, 40, 23, GREY_D, 1.5),
        line(17, 28, 34, 28, GREY_D, 1.5),
        poly([(6, 34), (46, 34), (52, 58), (12, 58)], None),
        # the hand leafing through the cards
        path("M40,30 C44,24 52,22 58,26 L60,40 C56,46 48,46 44,42 L38,36 C36,34 38,31 40,30 Z", SKIN),
        path("M46,28 L40,20 C39,18 41,16 43,18 L50,26", SKIN),
        line(47, 36, 54, 34, SKIN_D, 1.4),
    ])


def calculator(x=12, y=4, w=40, h=56, body=TEAL, keys=None):
    out = [rect(x, y, w, h, body, r=5), shine(x + 10, y + 6, 7, 3)]
    out.append(rect(x + 5, y + 6, w - 10, 12, "#e9f6e4", r=1.5))
    kw, kh = (w - 10 - 6) / 4.0, (h - 26 - 6) / 3.0
    colours = keys or [[PAPER, PAPER, PAPER, YELLOW], [PAPER, PAPER, PAPER, YELLOW], [PAPER, PAPER, PAPER, RED]]
    for row in range(3):
        for col in range(4):
            kx = x + 5 + col * (kw + 2)
            ky = y + 22 + row * (kh + 2)
            out.append(rect(kx, ky, kw, kh, colours[row][col], r=1.2, width=1.2))
    return "".join(out)


def text_sheet(x=10, y=4, w=38, h=54):
    out = [path(f"M{x},{y} L{x + w - 10},{y} L{x + w},{y + 10} L{x + w},{y + h} L{x},{y + h} Z", PAPER),
           path(f"M{x + w - 10},{y} L{x + w - 10},{y + 10} L{x + w},{y + 10}", GREY_L)]
    for i in range(7):
        ly = y + 16 + i * 5.5
        out.append(line(x + 5, ly, x + w - (5 if i % 3 else 12), ly, GREY, 1.6))
    return "".join(out)


def lightning(dx=0, dy=0, s=1.0):
    pts = [(30, 22), (44, 22), (38, 36), (48, 36), (26, 62), (32, 42), (22, 42)]
    return poly([(dx + px * s, dy + py * s) for px, py in pts], YELLOW)


def letter_and_mailbox():
    return "".join([
        rect(22, 30, 16, 28, WOOD),
        path("M8,30 L40,30 L40,24 C40,14 32,10 24,10 C16,10 8,14 8,24 Z", BLUE),
        shine(18, 17, 6, 3),
        rect(40, 16, 3, 20, GREY_D, width=1.2),
        rect(43, 16, 12, 8, RED, r=1),
        # the letter above the box
        group(rect(26, 2, 30, 18, PAPER, r=1.5) + poly([(26, 2), (41, 13), (56, 2)], None, OUT, 1.6, closed=False),
              "rotate(-10 41 11)"),
    ])


def panel_with_finger():
    return "".join([
        rect(4, 10, 56, 44, GREY_L, r=4),
        circle(16, 22, 5, GREEN),
        shine(14.5, 20.5, 2, 1.2),
        circle(48, 22, 5, RED),
        shine(46.5, 20.5, 2, 1.2),
        ellipse(32, 40, 10, 7, "#4b5660"),
        ellipse(32, 38, 8, 5, YELLOW),
        # the pressing finger from above
        path("M28,36 L28,6 C28,2 36,2 36,6 L36,36 C34,38 30,38 28,36 Z", SKIN),
        path("M29.5,10 L34.5,10", None, SKIN_D, 1.2),
        ellipse(32, 6.5, 2.6, 2.2, "#fbe4d2", stroke=SKIN_D, width=0.8),
    ])


def bulb_with_question():
    return "".join([
        path("M32,4 C18,4 10,14 10,25 C10,34 17,39 21,45 L43,45 C47,39 54,34 54,25 C54,14 46,4 32,4 Z", "#fff3a6"),
        shine(24, 14, 6, 4),
        poly([(24, 8), (28, 18), (24, 24), (29, 31)], None, "#5f6a72", 1.4, closed=False),
        rect(21, 45, 22, 5, GREY, r=1.5),
        rect(22, 50, 20, 4, GREY_D, r=1.5),
        rect(24, 54, 16, 4, GREY, r=1.5),
        path("M27,58 L37,58 L34,62 L30,62 Z", OUT),
        path("M26,20 C26,13 40,12 40,20 C40,26 33,26 33,32 L33,34", None, RED, 5.5),
        circle(33, 40, 3.2, RED, stroke=None),
    ])


def key(x=0, y=0, s=1.0, colour=YELLOW, dark=YELLOW_D):
    body = "".join([
        circle(18, 32, 12, colour),
        circle(14, 32, 4, "#ffffff", stroke=OUT, width=1.6),
        path("M29,28 L58,28 L58,36 L54,36 L54,41 L49,41 L49,36 L44,36 L44,40 L40,40 L40,36 L29,36 Z", colour),
        line(32, 32, 56, 32, dark, 1.4),
        shine(14, 25, 5, 2.5),
    ])
    return group(body, f"translate({x} {y}) scale({s})")


def product_drop(cx, cy, s, fill=BLUE):
    """The water drop of the product's logo, its tip at (cx, cy - 24 s)."""
    d = (f"M{cx},{cy - 24 * s} C{cx + 4 * s},{cy - 14 * s} {cx + 16 * s},{cy - 4 * s} {cx + 16 * s},{cy + 6 * s} "
         f"C{cx + 16 * s},{cy + 16 * s} {cx + 8 * s},{cy + 22 * s} {cx},{cy + 22 * s} "
         f"C{cx - 8 * s},{cy + 22 * s} {cx - 16 * s},{cy + 16 * s} {cx - 16 * s},{cy + 6 * s} "
         f"C{cx - 16 * s},{cy - 4 * s} {cx - 4 * s},{cy - 14 * s} {cx},{cy - 24 * s} Z")
    return path(d, fill, width=W * max(s, 0.6)) + ellipse(cx - 7 * s, cy + 4 * s, 3 * s, 6 * s, "#ffffff", stroke=None,
                                                       extra='fill-opacity="0.5"')


def leaf(cx, cy, s, angle):
    d = f"M0,0 C{6 * s},{-6 * s} {16 * s},{-6 * s} {22 * s},0 C{16 * s},{6 * s} {6 * s},{6 * s} 0,0 Z"
    return group(path(d, GREEN_L, width=W * s) + line(0, 0, 18 * s, 0, GREEN_D, 1.0 * s),
                 f"translate({cx} {cy}) rotate({angle})")


def lamp(colour, glow=True):
    out = [rect(0, 0, 64, 64, "#b6bcc0", stroke=None), rect(3, 3, 58, 58, None, r=6, stroke="#8a9298", width=3)]
    out.append(circle(32, 32, 24, colour, width=3))
    if glow:
        out.append(shine(24, 22, 9, 6))
    else:
        out.append(ellipse(25, 23, 7, 4, "#ffffff", stroke=None, extra='fill-opacity="0.12"'))
    return "".join(out)


def cloud_rain():
    out = []
    for i, x in enumerate([14, 24, 34, 44, 19, 29, 39, 49]):
        y = 40 + (i // 4) * 10
        out.append(line(x, y, x - 4, y + 8, BLUE, 3))
    out.append(path("M12,36 C4,36 4,24 12,24 C12,14 24,10 30,16 C34,6 52,8 52,20 C60,20 62,36 52,36 Z", GREY))
    out.append(shine(28, 20, 8, 3))
    return "".join(out)


def thermometer():
    return "".join([
        rect(22, 2, 20, 52, PAPER, r=10, width=1.6),
        rect(27, 6, 10, 42, "#ffffff", r=5),
        rect(29, 20, 6, 32, RED, stroke=None),
        circle(32, 52, 10, RED),
        shine(29, 49, 3, 2),
        *[line(37, 10 + 4 * i, 41 if i % 2 else 43, 10 + 4 * i, OUT, 1.3) for i in range(9)],
    ])


def watering_can():
    return "".join([
        path("M40,26 L58,12 L61,16 L44,34 Z", RED),
        rect(54, 8, 8, 10, RED_D, r=2, extra='transform="rotate(-38 58 13)"'),
        path("M14,22 C14,12 30,10 30,20", None, OUT, 4),
        path("M14,22 C14,12 30,10 30,20", None, RED_D, 2),
        path("M10,24 L44,24 L46,56 L8,56 Z", RED),
        path("M6,30 C-2,34 0,48 8,48", None, OUT, 4),
        path("M6,30 C-2,34 0,48 8,48", None, RED_D, 2),
        shine(18, 30, 5, 3),
        *[line(58 + i, 22 + 3 * i, 56 + 2 * i, 30 + 4 * i, BLUE, 1.6) for i in range(3)],
    ])


def spade_in_soil():
    return "".join([
        rect(0, 30, 64, 34, "#8a5a2b", stroke=None),
        rect(0, 46, 64, 8, "#6b4420", stroke=None),
        rect(0, 56, 64, 8, "#4aa3d8", stroke=None),
        *[circle(8 + 11 * i, 38 + (i % 2) * 3, 1.4, "#5b3a1a", stroke=None) for i in range(6)],
        line(0, 30, 64, 30, OUT, 1.6),
        line(0, 56, 64, 56, BLUE_D, 1.4),
        path("M24,4 L40,4 L40,10 L35,10 L35,26 L29,26 L29,10 L24,10 Z", WOOD),
        path("M22,26 L42,26 L42,44 C42,50 36,54 32,54 C28,54 22,50 22,44 Z", GREY_L),
        shine(28, 32, 3, 5),
    ])


def adding_machine_question():
    return "".join([
        rect(0, 0, 64, 64, YELLOW, stroke=None),
        rect(16, 2, 26, 22, PAPER, width=1.6),
        *[line(20, 7 + 4 * i, 36, 7 + 4 * i, GREY, 1.3) for i in range(4)],
        path("M6,24 L52,24 L58,58 L2,58 Z", GREY_L),
        *[rect(9 + 9 * c, 30 + 8 * r, 7, 5, [PAPER, PAPER, PAPER, BLUE_L, RED][c], r=1, width=1.1)
          for r in range(3) for c in range(5)],
        path("M42,16 C42,6 60,6 60,16 C60,24 51,24 51,32 L51,34", None, OUT, 8),
        path("M42,16 C42,6 60,6 60,16 C60,24 51,24 51,32 L51,34", None, RED, 5),
        circle(51, 42, 4, RED),
    ])


def calculator_with_roll():
    out = [
        rect(14, 2, 28, 24, PAPER, width=1.6),
        *[line(18, 7 + 4 * i, 36, 7 + 4 * i, GREY, 1.3) for i in range(4)],
        rect(8, 20, 48, 42, TEAL, r=5),
        rect(13, 25, 38, 8, "#e9f6e4", r=1.5),
    ]
    signs = [("÷", 18), ("+", 32), ("×", 46)]
    for sign, cx in signs:
        out.append(rect(cx - 6, 37, 12, 10, YELLOW, r=1.5, width=1.2))
        if sign == "+":
            out += [line(cx - 3, 42, cx + 3, 42, OUT, 1.6), line(cx, 39, cx, 45, OUT, 1.6)]
        elif sign == "×":
            out += [line(cx - 2.5, 39.5, cx + 2.5, 44.5, OUT, 1.6), line(cx + 2.5, 39.5, cx - 2.5, 44.5, OUT, 1.6)]
        else:
            out += [line(cx - 3, 42, cx + 3, 42, OUT, 1.6), circle(cx, 39.5, 0.9, OUT, stroke=None),
                    circle(cx, 44.5, 0.9, OUT, stroke=None)]
    for c in range(3):
        out.append(rect(12 + c * 14, 50, 12, 8, PAPER, r=1.5, width=1.2))
    return "".join(out)


def explorer_e():
    return "".join([
        path("M52,34 L18,34 C18,44 24,50 33,50 C40,50 45,47 48,42 L58,42 C54,54 44,60 33,60 C18,60 8,48 8,32 "
             "C8,16 19,6 33,6 C48,6 58,16 58,30 L58,34 Z M18,26 L48,26 C47,19 41,14 33,14 C25,14 20,19 18,26 Z",
             BLUE),
        shine(22, 16, 6, 3),
        group(ellipse(0, 0, 30, 10, None, YELLOW_D, 3.2), "translate(33 32) rotate(-25)"),
    ])


def maker_logo(background=True):
    out = [rect(0, 0, 64, 64, TEAL, stroke=None)] if background else []
    out.append(lettering("VESK", 8, 14, 14, "#ffffff", 3))
    out.append(poly([(32, 36), (46, 58), (18, 58)], YELLOW))
    out.append(line(8, 32, 56, 32, "#ffffff", 1.6))
    return "".join(out)


def product_lettering_blue():
    return "".join([
        lettering("TV", 5, 8, 30, BLUE_D, 8.5),
        lettering("TV", 5, 8, 30, BLUE, 5),
        product_drop(48, 50, 0.5),
    ])


def product_logo_disc():
    return "".join([
        circle(32, 32, 29, GREEN, width=2.5),
        shine(22, 14, 10, 5),
        poly([(32, 8), (55, 48), (9, 48)], YELLOW),
        product_drop(32, 36, 0.55),
    ])


def excel_emblem(x=0, y=0, s=1.0):
    body = rect(4, 4, 56, 56, "#1f7a3d", r=7, width=2.5) + path(
        "M16,14 L26,14 L32,26 L38,14 L48,14 L37,32 L48,50 L38,50 L32,38 L26,50 L16,50 L27,32 Z", "#ffffff",
        stroke=None)
    return group(body, f"translate({x} {y}) scale({s})")


def small_floppy():
    return "".join([
        rect(0, 0, 64, 64, "#ffffff", stroke=None),
        path("M6,6 L50,6 L58,14 L58,58 L6,58 Z", BLUE, width=4),
        rect(16, 6, 28, 18, "#ffffff", width=3),
        rect(14, 36, 36, 22, RED, width=3),
    ])


# ---- Strip tiles ---------------------------------------------------------------------------


def tile_frame(colour):
    return rect(2, 2, 60, 60, "#fdfdfb", r=5, stroke=colour, width=4)


def hand(pose):
    """A right hand: 'write' holding a pen, 'up' or 'down' pointing."""
    if pose == "up":
        return "".join([
            path("M26,58 L24,36 C22,32 24,28 28,30 L28,12 C28,7 35,7 35,12 L35,28 L44,29 C48,30 48,34 47,36 "
                 "L46,50 C45,55 42,58 38,58 Z", SKIN),
            line(35, 33, 46, 34, SKIN_D, 1.3),
            line(35, 40, 46, 41, SKIN_D, 1.3),
            rect(24, 56, 18, 6, BLUE, r=1),
        ])
    if pose == "down":
        return group(hand("up"), "rotate(180 32 32)")
    return ""


def pen_hand(pen_colour, frame, close=False, eraser=False):
    s = 1.25 if close else 1.0
    body = [
        path("M20,46 L46,14 L52,20 L26,52 L18,54 Z", pen_colour),
        path("M46,14 L50,10 L56,16 L52,20", PINK if eraser else GREY_D),
        path("M20,46 L18,54 L26,52", PAPER, width=1.4),
        path("M10,60 C8,50 14,42 22,40 L34,36 C40,36 42,42 38,46 L30,48 C34,52 32,58 26,60 Z", SKIN),
        line(22, 44, 30, 43, SKIN_D, 1.2),
    ]
    inner = "".join(body)
    if close:
        inner = group(inner, f"translate(32 32) scale({s}) translate(-30 -34)")
    return tile_frame(frame) + inner + (line(8, 58, 22, 58, pen_colour, 2.5) if not eraser else "")


def printer():
    return "".join([
        rect(18, 8, 28, 18, PAPER),
        rect(8, 24, 48, 22, GREY_L, r=4),
        circle(48, 31, 2, GREEN, width=1),
        rect(16, 38, 32, 18, PAPER),
        line(20, 44, 44, 44, GREY, 1.4),
        line(20, 49, 38, 49, GREY, 1.4),
    ])


def notepad():
    return "".join([
        rect(12, 8, 40, 50, "#fff08a", r=2),
        *[line(16, 22 + 6 * i, 48, 22 + 6 * i, "#9fb8cf", 1.4) for i in range(6)],
        rect(10, 4, 44, 10, GREY, r=2),
        *[circle(18 + 7 * i, 9, 1.6, GREY_D, stroke=None) for i in range(5)],
    ])


def clipped_line(x1, y1, x2, y2, box):
    """The part of a segment inside box (x, y, w, h), by Liang-Barsky; the renderer has no clip paths."""
    bx, by, bw, bh = box
    dx, dy = x2 - x1, y2 - y1
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x1 - bx), (dx, bx + bw - x1), (-dy, y1 - by), (dy, by + bh - y1)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return (x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy)


def hatched_sheet():
    out = [rect(12, 6, 40, 52, PAPER, r=1.5)]
    for i in range(-10, 10):
        seg = clipped_line(12 + i * 6, 58, 52 + i * 6, 6, (13, 7, 38, 50))
        if seg:
            out.append(line(*(round(v, 2) for v in seg), GREY_L, 1.4))
    out.append(rect(12, 6, 40, 52, None, r=1.5))
    out.append(line(16, 40, 48, 22, RED, 3))
    return "".join(out)


def folder_with_card(arrow_up):
    out = [
        path("M6,20 L6,56 L58,56 L58,24 L30,24 L26,18 L8,18 Z", YELLOW_D),
        rect(16, 10, 30, 24, PAPER, width=1.6),
        poly([(20, 28), (27, 19), (32, 25), (36, 21), (42, 28)], GREEN, width=1.2),
        circle(38, 15, 2.5, YELLOW, width=1),
        path("M4,30 L54,30 L60,56 L8,56 Z", YELLOW),
    ]
    arrow = [(44, 46), (52, 46), (52, 38), (58, 38), (48, 26), (38, 38), (44, 38)]
    if not arrow_up:
        arrow = [(x, 84 - y) for x, y in arrow]
        arrow = [(x, y - 22) for x, y in arrow]
    out.append(poly(arrow, GREEN if arrow_up else BLUE))
    return "".join(out)


def basket():
    out = [
        circle(24, 18, 8, PAPER, width=1.6), circle(36, 14, 8, "#f5f5ea", width=1.6), circle(44, 22, 7, PAPER, width=1.6),
        line(20, 16, 28, 20, GREY, 1.2), line(33, 11, 39, 17, GREY, 1.2),
        path("M10,24 L54,24 L48,58 L16,58 Z", PINK),
    ]
    for i in range(5):
        out.append(line(17 + 7.5 * i, 28, 20 + 6 * i, 54, "#b84d7d", 1.3))
    out.append(line(12, 34, 52, 34, "#b84d7d", 1.3))
    out.append(line(14, 46, 50, 46, "#b84d7d", 1.3))
    return "".join(out)


def info_book():
    return "".join([
        path("M12,8 L48,8 L52,12 L52,60 L16,60 L12,56 Z", BLUE_D),
        rect(12, 8, 36, 48, BLUE),
        path("M12,56 L16,60 L52,60", None, OUT),
        rect(16, 56, 34, 2, PAPER, stroke=None),
        shine(22, 14, 6, 2),
        lettering("INFO", 15, 26, 8, "#ffffff", 2),
    ])


def key_on_burst():
    pts = []
    for i in range(24):
        r = 30 if i % 2 == 0 else 20
        a = math.pi * 2 * i / 24
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    return poly(pts, BLUE_L, BLUE, 1.6) + key(4, 6, 0.88, "#e7b526", YELLOW_D)


def rmain_tiles():
    return [key_on_burst(), notepad(), hatched_sheet(), folder_with_card(True), folder_with_card(False), basket(),
            door_with_arrow(), info_book()]


def rprincipale_tiles():
    return [
        pen_hand(BLUE, GREEN),
        pen_hand(RED, RED),
        pen_hand(RED, RED, close=True, eraser=True),
        tile_frame(BLUE) + hand("up"),
        tile_frame(BLUE) + hand("down"),
        tile_frame(GREEN) + excel_emblem(12, 12, 0.625),
        tile_frame(BLACK) + group(door_with_arrow(), "translate(9 9) scale(0.72)"),
        tile_frame("#e08a1e") + group(bulb_with_question(), "translate(10 8) scale(0.72)"),
        tile_frame(OLIVE) + group(printer(), "translate(8 8) scale(0.75)"),
        tile_frame(TEAL) + group(calculator_with_roll(), "translate(9 8) scale(0.72)"),
    ]


# ---- Large pictures ------------------------------------------------------------------------


def irriga():
    """Tall: sprinklers throwing water over a crop, fading into green downwards."""
    out = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#7fb8e6"/><stop offset="0.45" stop-color="#cfe8f5"/>'
           '<stop offset="0.6" stop-color="#7cc35a"/><stop offset="1" stop-color="#2f7d2b"/></linearGradient>'
           '<linearGradient id="fade" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0.55" stop-color="#3e9b3a" stop-opacity="0"/>'
           '<stop offset="1" stop-color="#3e9b3a" stop-opacity="1"/></linearGradient></defs>',
           rect(0, 0, 157, 435, "url(#sky)", stroke=None)]
    for row, (y0, s) in enumerate([(250, 1.0), (215, 0.7), (195, 0.45)]):
        for i in range(-1, 6):
            x = i * 34 * s + (row % 2) * 15 + 8
            out.append(path(f"M{x},{y0} C{x + 10 * s},{y0 - 30 * s} {x + 20 * s},{y0 - 30 * s} {x + 28 * s},{y0}",
                            "#3e9b3a", GREEN_D, 1.2))
    for cx, cy, s in [(45, 235, 1.0), (118, 205, 0.75)]:
        out.append(rect(cx - 2 * s, cy - 70 * s, 4 * s, 70 * s, GREY_D, stroke=None))
        out.append(rect(cx - 6 * s, cy - 76 * s, 12 * s, 8 * s, GREY, r=2, width=1))
        for k in range(9):
            a = math.radians(-170 + k * 20)
            ex, ey = cx + math.cos(a) * 60 * s, cy - 72 * s + math.sin(a) * 30 * s + 60 * s
            out.append(path(f"M{cx},{cy - 76 * s} Q{(cx + ex) / 2},{cy - 130 * s} {ex},{ey}", None, "#ffffff",
                            2.2 * s, extra='stroke-opacity="0.8" stroke-dasharray="3 4"'))
    out.append(rect(0, 0, 157, 435, "url(#fade)", stroke=None))
    for i in range(14):
        x = 6 + i * 11
        out.append(path(f"M{x},435 C{x - 4},400 {x + 6},380 {x + 2},{360 - (i % 3) * 12}", None, GREEN_D, 2.2))
    return "".join(out)


def irrigabis():
    """Wide: an irrigation boom on its wheels spraying over rows of a crop."""
    out = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#6faedf"/><stop offset="1" stop-color="#d9eef8"/></linearGradient>'
           '<linearGradient id="field" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#8cc96a"/><stop offset="1" stop-color="#2f7d2b"/></linearGradient></defs>',
           rect(0, 0, 605, 151, "url(#sky)", stroke=None),
           path("M0,70 C120,60 220,74 330,66 C430,58 520,70 605,64 L605,151 L0,151 Z", "url(#field)", stroke=None)]
    for i in range(-20, 40):
        x = 302 + i * 18
        out.append(line(302 + i * 4, 70, x, 151, "#2c6e29", 1.6))
    out.append(circle(520, 26, 14, "#fff6b0", stroke=None))
    # the boom: a truss on two towers, with the spray falling below it
    towers = [60, 300, 545]
    for k in range(0, 540, 6):
        x = 40 + k
        out.append(line(x, 60, x + 3, 100, "#ffffff", 1.0).replace("/>", ' stroke-opacity="0.55" stroke-dasharray="2 5"/>'))
    out.append(line(30, 54, 590, 54, GREY_D, 4))
    out.append(line(30, 44, 590, 44, GREY_D, 2))
    for k in range(30, 590, 20):
        out.append(line(k, 44, k + 10, 54, GREY, 1.5))
        out.append(line(k + 10, 54, k + 20, 44, GREY, 1.5))
    for x in towers:
        out.append(poly([(x - 14, 120), (x, 50), (x + 14, 120)], None, GREY_D, 3, closed=False))
        out.append(circle(x - 14, 122, 8, "#333333", width=1.5))
        out.append(circle(x + 14, 122, 8, "#333333", width=1.5))
    return "".join(out)


def logo():
    """The maker's logo: the name with its triangle."""
    return "".join([
        rect(0, 0, 95, 59, "#ffffff", stroke=None),
        rect(2, 2, 91, 55, TEAL, r=6, width=2),
        lettering("VESK", 9, 13, 14, "#ffffff", 3),
        poly([(76, 13), (87, 31), (65, 31)], YELLOW, width=1.6),
        line(10, 40, 85, 40, "#ffffff", 1.6),
        rect(10, 44, 75, 6, GREEN, r=2, stroke=None),
    ])


def logoqz():
    """The product's logo: a water drop with a leaf and the product's name."""
    return "".join([
        rect(0, 0, 260, 102, "#ffffff", stroke=None),
        product_drop(50, 54, 1.6),
        leaf(50, 70, 1.0, -35),
        lettering("TERVANOLA", 96, 32, 17, BLUE_D, 4),
        line(96, 66, 250, 66, GREEN, 3),
        lettering("VESK", 96, 74, 12, TEAL, 2.4),
    ])


# ---- Control-library buttons ---------------------------------------------------------------


def button_face(w, h, pressed):
    light, dark = ("#6b6b6b", "#ffffff") if pressed else ("#ffffff", "#6b6b6b")
    return "".join([
        rect(0, 0, w, h, "#d4d0c8", stroke=None),
        poly([(0.5, h - 0.5), (0.5, 0.5), (w - 0.5, 0.5)], None, light, 1, closed=False),
        poly([(0.5, h - 0.5), (w - 0.5, h - 0.5), (w - 0.5, 0.5)], None, dark, 1, closed=False),
    ])


def month_sheet(w, h, pressed):
    d = 1 if pressed else 0
    out = [button_face(w, h, pressed), rect(4 + d, 3 + d, w - 8, h - 6, "#ffffff", stroke="#333333", width=0.8),
           rect(5 + d, 4 + d, w - 10, 3, "#1d4a80", stroke=None)]
    for r in range(3):
        for c in range(4):
            colour = "#ffd23c" if (r + c) % 3 == 0 else "#4fd0e6"
            out.append(rect(6 + d + c * 4, 9 + d + r * 3.2, 3, 2.4, colour, stroke=None))
    return "".join(out)


def folder_button(w, h, pressed):
    d = 1 if pressed else 0
    return button_face(w, h, pressed) + group(
        path("M4,6 L9,6 L11,8 L18,8 L18,16 L4,16 Z", "#ffe680", "#000000", 1)
        + path("M4,16 L6,10 L20,10 L18,16", "#f5c842", "#000000", 1, extra='stroke-dasharray="1 1"'),
        f"translate({d} {d})")


def magnifier_button(w, h, pressed):
    d = 1 if pressed else 0
    return button_face(w, h, pressed) + group(
        circle(9, 8.5, 4.5, "#e8f4fb", "#000000", 1.6) + line(12.5, 12, 17, 16.5, "#000000", 2.6),
        f"translate({d} {d})")


def calc_button(w, h, pressed):
    light, dark = ("#0e3d47", "#8cd0dc") if pressed else ("#8cd0dc", "#0e3d47")
    out = [rect(0, 0, w, h, TEAL, stroke=None), rect(5, 3, w - 10, 4, "#ffffff", stroke="#0e3d47", width=0.6)]
    for r in range(3):
        for c in range(5):
            out.append(rect(5 + c * 4.2, 9 + r * 3.4, 3, 2.4, "#ffffff" if c < 4 else YELLOW, stroke=None))
    out.append(poly([(0.5, h - 0.5), (0.5, 0.5), (w - 0.5, 0.5)], None, light, 1, closed=False))
    out.append(poly([(0.5, h - 0.5), (w - 0.5, h - 0.5), (w - 0.5, 0.5)], None, dark, 1, closed=False))
    return "".join(out)


# ---- Application icons ---------------------------------------------------------------------


def app_tervanola():
    return "".join([
        circle(32, 32, 30, GREEN, width=2),
        shine(22, 14, 11, 5),
        product_drop(32, 34, 0.95),
        leaf(34, 48, 0.9, -30),
    ])


def app_pravello():
    return "".join([
        rect(4, 8, 50, 50, PAPER, r=4),
        rect(4, 8, 50, 10, TEAL, r=4),
        *[line(4, 26 + 8 * i, 54, 26 + 8 * i, GREY, 1.3) for i in range(4)],
        line(20, 18, 20, 58, GREY, 1.3),
        line(37, 18, 37, 58, GREY, 1.3),
        group(thermometer(), "translate(25 8) scale(0.85)"),
    ])


# ---- Catalogue ------------------------------------------------------------------------------

BOX = 64


def svg(width, height, body, view=None):
    view = view or f"0 0 {BOX} {BOX}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{view}">'
            f"{body}</svg>\n")


def strip(tiles):
    body = "".join(group(t, f"translate({BOX * i} 0)") for i, t in enumerate(tiles))
    n = len(tiles)
    return svg(49 * n, 49, body, f"0 0 {BOX * n} {BOX}")


def pictures():
    """name, svg text, colours of the base PNG (16, 256, or 0 for full colour), transparent."""
    square = lambda size, body: svg(size, size, body)  # noqa: E731
    yield "IUSCITA", square(32, door_with_arrow()), 16, True
    yield "ISFOGLIA", square(32, card_index()), 16, True
    yield "ICALCOLA", square(32, calculator()), 16, True
    yield "IGENERICA", square(32, text_sheet() + lightning(14, -6, 0.95)), 16, True
    yield "IEXCEL", square(16, excel_emblem()), 256, True
    yield "IEMAIL", square(32, letter_and_mailbox()), 16, True
    yield "IESEGUI", square(32, panel_with_finger()), 16, True
    yield "IHELP", square(62, bulb_with_question()), 256, True
    yield "IPASS", square(32, key()), 16, True
    yield "IVESK1", square(32, product_lettering_blue()), 256, True
    yield "IVESK", square(32, product_logo_disc()), 256, True
    yield "BSPENTO", square(32, lamp("#202020", glow=False)), 16, False
    yield "BROSSO", square(32, lamp("#e3241b")), 256, False
    yield "BGIALLO", square(32, lamp("#f7d21e")), 256, False
    yield "BVERDE", square(32, lamp("#0f7a1f")), 256, False
    yield "BPIOGGIA", square(62, rect(0, 0, 64, 64, "#e6f1f8", stroke=None) + cloud_rain()), 256, False
    yield "BTEMOM", square(61, rect(0, 0, 64, 64, "#e6f1f8", stroke=None) + thermometer()), 256, False
    yield "BIRRI", square(61, rect(0, 0, 64, 64, "#e6f1f8", stroke=None) + watering_can()), 256, False
    yield "BFALDA", square(61, rect(0, 0, 64, 64, "#cfe8f5", stroke=None) + spade_in_soil()), 256, False
    yield "BCALCOLA", square(62, adding_machine_question()), 256, False
    yield "BHELP64", square(62, rect(0, 0, 64, 64, "#e6f1f8", stroke=None) + bulb_with_question()), 256, False
    yield "BCALCOLATRICE", svg(57, 62, rect(0, 0, 64, 64, "#e6f1f8", stroke=None) + calculator_with_roll(),
                               "3.5 1 57 62"), 256, False
    yield "BEXPLORER", square(32, rect(0, 0, 64, 64, "#ffffff", stroke=None) + explorer_e()), 256, False
    yield "BVESK", square(50, maker_logo()), 256, False
    yield "BUSCITA16", square(16, rect(0, 0, 64, 64, "#ffffff", stroke=None) + door_with_arrow()), 256, False
    yield "BSALVA", square(15, small_floppy()), 256, False
    yield "RMAIN", strip([rect(0, 0, 64, 64, "#ece9e2", stroke=None) + t for t in rmain_tiles()]), 256, False
    yield "RPRINCIPALE", strip([rect(0, 0, 64, 64, "#ece9e2", stroke=None) + t for t in rprincipale_tiles()]), 256, False
    yield "IRRIGA", svg(157, 435, irriga(), "0 0 157 435"), 0, True
    yield "IRRIGABIS", svg(605, 151, irrigabis(), "0 0 605 151"), 0, False
    yield "LOGO", svg(95, 59, logo(), "0 0 95 59"), 0, False
    yield "LOGOQZ", svg(260, 102, logoqz(), "0 0 260 102"), 0, False
    for suffix, pressed in (("UP", False), ("DN", True)):
        yield f"IBM_CAL{suffix}", svg(26, 21, month_sheet(26, 21, pressed), "0 0 26 21"), 16, False
        yield f"IBM_FOLD{suffix}", svg(22, 21, folder_button(22, 21, pressed), "0 0 22 21"), 256, False
        yield f"IBM_MAGNIF{suffix}", svg(22, 21, magnifier_button(22, 21, pressed), "0 0 22 21"), 16, False
        yield f"CALC{suffix}", svg(30, 20, calc_button(30, 20, pressed), "0 0 30 20"), 16, False
    yield "POPUPCALCICO", square(32, calculator()), 16, True


def app_icons():
    yield "tervanola", app_tervanola()
    yield "pravello", app_pravello()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "images", "svg")
    os.makedirs(src, exist_ok=True)
    manifest = []
    for name, text, colours, transparent in pictures():
        with open(os.path.join(src, name.lower() + ".svg"), "w") as f:
            f.write(text)
        manifest.append(f"{name.lower()}\t{colours}\t{1 if transparent else 0}\n")
    with open(os.path.join(root, "images", "manifest.tsv"), "w") as f:
        f.write("# name\tcolours of the 1x PNG (0 = full colour)\ttransparent\n")
        f.writelines(manifest)
    with open(os.path.join(root, "images.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n')
        for line_ in manifest:
            name = line_.split("\t")[0]
            f.write(f"    <file>images/{name}.png</file>\n")
            f.write(f"    <file>images/{name}@2x.png</file>\n")
        f.write("</qresource>\n</RCC>\n")
    desk = os.path.join(root, "desktop")
    os.makedirs(desk, exist_ok=True)
    for name, body in app_icons():
        with open(os.path.join(desk, name + ".svg"), "w") as f:
            f.write(svg(256, 256, body))
    return 0


if __name__ == "__main__":
    sys.exit(main())
