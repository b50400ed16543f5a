#!/usr/bin/env python3
"""Generates the library's font tables under data/:

  data/font_tables.cpp  stroke words and glyph index tables of all glyph sets
  data/ps_widths.cpp    character widths of the standard PostScript fonts

Sources: the Hershey fonts (Debian package hershey-fonts-data) for the
large-grid sets, tools/small_font.py for the small-grid sets, and the AFM
metrics of the 35 standard PostScript fonts (Debian package fonts-urw-base35,
metric-compatible). Usage:

  python3 tools/make_tables.py [--preview FILE.ps]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import small_font  # noqa: E402

HERSHEY = "/usr/share/hershey-fonts"
AFM_DIR = "/usr/share/fonts/type1/urw-base35"


# ---------------------------------------------------------------- Hershey

def read_jhf(name):
    """The 96 glyphs of a .jhf file (codes 32..127) as lists of strokes in
    Hershey coordinates (x centred on 0, y downwards, base line at +9).
    Records are read by their vertex count, not by line."""
    text = open(os.path.join(HERSHEY, name), encoding="latin-1").read().replace("\n", "")
    glyphs, at = [], 0
    while at < len(text) and len(glyphs) < 96:
        count = int(text[at + 5:at + 8])
        body = text[at + 8:at + 8 + 2 * count]
        at += 8 + 2 * count
        strokes, current = [], []
        for i in range(1, count):
            pair = body[2 * i:2 * i + 2]
            if pair == " R":
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append((ord(pair[0]) - 82, ord(pair[1]) - 82))
        if current:
            strokes.append(current)
        glyphs.append(strokes)
    assert len(glyphs) == 96, name
    return glyphs


class Font:
    def __init__(self, name):
        self.glyphs = read_jhf(name)

    def __getitem__(self, ch):
        return [list(s) for s in self.glyphs[(ord(ch) if isinstance(ch, str) else ch) - 32]]


def moved(strokes, dx=0, dy=0):
    return [[(x + dx, y + dy) for x, y in s] for s in strokes]


def mirrored(strokes):
    return [[(-x, y) for x, y in s] for s in strokes]


def bottom_at(strokes, y0):
    """Moves an accent so that its lowest point (largest y) lies at y0."""
    low = max(y for s in strokes for _, y in s)
    return moved(strokes, 0, y0 - low)


DOT = [[(0, -2), (-1, -1), (0, 0), (1, -1), (0, -2)]]
GRAVE = [[(-2, -6), (3, 0)], [(-2, -6), (-3, -5), (3, 0)]]
ACUTE = mirrored(GRAVE)
CIRCUMFLEX = [[(-4, 0), (0, -4), (4, 0)], [(-4, 0), (0, -3), (4, 0)]]
RING = [[(-1, -5), (-2, -4), (-2, -1), (-1, 0), (1, 0), (2, -1), (2, -4), (1, -5), (-1, -5)]]
CEDILLA = [[(0, 9), (1, 11), (2, 12), (2, 13), (1, 14), (-2, 14)]]
SHARP_S = [
    [(-5, 9), (-5, -6), (-4, -9), (-2, -11), (1, -12), (3, -12), (5, -11), (6, -9), (6, -7),
     (5, -5), (3, -4), (1, -4)],
    [(-4, 9), (-4, -7), (-3, -10), (-1, -11), (1, -12)],
    [(1, -4), (4, -3), (6, -1), (7, 2), (7, 5), (6, 7), (4, 8), (2, 9), (0, 9), (-1, 8)],
    [(-8, 9), (-4, 9)],
]

CAP_ACCENT_Y, LOW_ACCENT_Y = -15, -8


def diaeresis(y0, spread, nudge=0):
    dot = bottom_at(DOT, y0)
    return moved(dot, -spread + nudge) + moved(dot, spread + nudge)


def accent(shape, y0, nudge=0):
    return moved(bottom_at(shape, y0), nudge)


def dotless(strokes, x_height=-5):
    return [s for s in strokes if not all(y < x_height for _, y in s)]


def sheared(strokes, slope):
    return [[(x + round((9 - y) * slope), y) for x, y in s] for s in strokes]


def compose_latin(roman, italic_nudge=0):
    """The 51 accented letters of codes 127..177 from a Roman font."""
    r = roman
    tilde = roman["~"]
    cap_tilde = [[(round(0.6 * x), y) for x, y in s] for s in tilde]
    i_body = dotless(r["i"])

    def cap(ch, mark, nudge=0):
        return r[ch] + accent(mark, CAP_ACCENT_Y, nudge)

    def low(ch, mark, nudge=0, body=None):
        return (body if body is not None else r[ch]) + accent(mark, LOW_ACCENT_Y, nudge)

    def nudge_of(ch):
        return 1 if ch in "Uu" else 0

    ae_left = [s for s in r["A"] if all(x <= 0 for x, _ in s)]
    glyphs = [
        r["A"] + diaeresis(CAP_ACCENT_Y, 4), r["O"] + diaeresis(CAP_ACCENT_Y, 4),
        r["U"] + diaeresis(CAP_ACCENT_Y, 4, 1),
        r["a"] + diaeresis(LOW_ACCENT_Y, 3), r["o"] + diaeresis(LOW_ACCENT_Y, 3),
        r["u"] + diaeresis(LOW_ACCENT_Y, 3, 1),
        SHARP_S,
        cap("A", RING), r["O"] + [[(-9, 11), (9, -14)]],
        ae_left + [[(-5, 3), (0, 3)]] + moved(r["E"], 6),
        low("a", RING), r["o"] + [[(-7, 10), (7, -6)]], r["a"] + moved(r["e"], 11),
        cap("N", cap_tilde), low("n", tilde),
        r["C"] + CEDILLA, r["c"] + CEDILLA,
        r["E"] + diaeresis(CAP_ACCENT_Y, 4), r["I"] + diaeresis(CAP_ACCENT_Y, 4),
        r["e"] + diaeresis(LOW_ACCENT_Y, 3), i_body + diaeresis(LOW_ACCENT_Y, 3),
    ]
    for mark in (ACUTE, GRAVE, CIRCUMFLEX):
        for ch in "AEIOU":
            glyphs.append(cap(ch, mark, nudge_of(ch)))
        for ch in "aeiou":
            glyphs.append(low(ch, mark, nudge_of(ch), i_body if ch == "i" else None))
    assert len(glyphs) == 51
    return glyphs


def to_grid(strokes):
    """Hershey coordinates to the stored grid: left edge 0, base line 0, y up."""
    if not strokes:
        return []
    min_x = min(x for s in strokes for x, _ in s)
    return [[(x - min_x, 9 - y) for x, y in s] for s in strokes]


# ------------------------------------------------------------ glyph sets

def complex_standard(timesr):
    glyphs = [timesr[c] for c in range(33, 127)] + compose_latin(timesr)
    return [to_grid(g) for g in glyphs]


def complex_greek(greekc, timesr):
    caps = [greekc[c] for c in "ABCDEFGHIJKLMNOPQRSTUVWX"] + [timesr["Y"], timesr["Z"]]
    lows = [greekc[c] for c in "abcdefghijklmnopqrstuvwx"] + [timesr["y"], timesr["z"]]
    return [to_grid(g) for g in caps + lows]


def complex_italic(timesi):
    lows = [timesi[c] for c in "abcdefghijklmnopqrstuvwxyz"]
    umlauts = [timesi[c] + diaeresis(LOW_ACCENT_Y, 3, 2 + (c == "u")) for c in "aou"]
    return [to_grid(g) for g in lows + umlauts]


def script_set(scriptc, timesr):
    caps = [scriptc[c] for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    lows = [scriptc[c] for c in "abcdefghijklmnopqrstuvwxyz"]
    # Script capitals lean right: the dots go further right; the script
    # x-height is at y = 0, so its accents sit higher than the Roman ones.
    umlauts = [scriptc[c] + diaeresis(CAP_ACCENT_Y, 4, 3) for c in "AOU"]
    umlauts += [scriptc[c] + diaeresis(-3, 3, 1) for c in "aou"]
    umlauts.append(sheared(SHARP_S, 0.25))
    return [to_grid(g) for g in caps + lows + umlauts]


def cyrillic_set(cyr, timesr):
    """Alphabetical: $ % & = Yu Ya Yo, < = > = yu ya yo, A..^ = A..E (30
    capitals), a..~ = a..e (30 small letters)."""
    breve = [s for s in cyr["e"] if all(y < -5 for _, y in s)]
    short_i_cap = [s for s in cyr["E"]] + moved(breve, 0, -7)
    yo_cap = cyr["["] + diaeresis(CAP_ACCENT_Y, 4)
    yo_low = cyr["{"] + diaeresis(LOW_ACCENT_Y, 3)
    e_low = mirrored(timesr["c"]) + [[(-3, 2), (6, 2)]]
    caps = [cyr[c] for c in "ABVGD[HZI"] + [short_i_cap] + [cyr[c] for c in "KLMNOPRSTYFX`JQW]$_C"]
    lows = [cyr[c] for c in "abvgd{hzie"] + [cyr[c] for c in "klmnoprstyfx%jqw|&~"] + [e_low]
    glyphs = [cyr["U"], cyr["^"], yo_cap, cyr["u"], cyr["}"], yo_low] + caps + lows
    assert len(glyphs) == 66, len(glyphs)
    return [to_grid(g) for g in glyphs]


def math_set(mathlow, mathupp):
    lows = [mathlow[c] for c in (105, 107, 106, 108, 104, 109, 110, 33, 34, 35, 36, 95, 38, 39,
                                 63, 64, 94, 98, 59, 58, 101, 112, 103, 100, 102, 120)]
    caps = [mathlow[c] for c in (124, 122, 121, 96, 118, 119, 126, 127, 113, 111, 114, 115,
                                 116, 117, 123, 125, 99)]
    tilde = mathlow[127]
    subset, superset = mathlow[100], mathlow[102]

    def with_bar(shape):
        low = max(y for s in shape for _, y in s)
        xs = [x for s in shape for x, _ in s]
        return moved(shape, 0, -3) + [[(min(xs), low + 1), (max(xs), low + 1)]]

    forall = [[(x, -3 - y) for x, y in s] for s in mathupp["A"]]
    caps += [
        moved(tilde, 0, -3) + moved(tilde, 0, 3),                     # R approximately equal
        forall,                                                       # S for all
        mathupp["O"] + [[(-9, 11), (9, -14)]],                        # T empty set
        [[(-8, 8), (0, -8), (8, 8)]],                                 # U logical and
        [[(-8, -8), (0, 8), (8, -8)]],                                # V logical or
        [[(-10, -3), (7, -3)], [(-10, 3), (7, 3)], [(4, -7), (11, 0), (4, 7)]],  # W implies
        [[(-7, -3), (7, -3)], [(-7, 3), (7, 3)], [(-4, -7), (-11, 0), (-4, 7)],
         [(4, -7), (11, 0), (4, 7)]],                                 # X equivalent
        with_bar(subset),                                             # Y subset or equal
        with_bar(superset),                                           # Z superset or equal
    ]
    return [to_grid(g) for g in caps + lows]


# ------------------------------------------------------ stroke encoding

def byte(v):
    assert -128 <= v <= 127, v
    return v & 0xFF


class Encoder:
    """Builds a stroke-word array and glyph index tables. Each stroke shape
    is stored once; a stroke found elsewhere is referenced with an offset
    in half grid units."""

    def __init__(self, words=None):
        self.words = words if words is not None else []
        self.shapes = {}  # relative points -> (first word, origin)

    def stroke_entry(self, points):
        x0, y0 = points[0]
        key = tuple((x - x0, y - y0) for x, y in points)
        found = self.shapes.get(key)
        if found:
            start, (sx, sy) = found
            dx, dy = x0 - sx, y0 - sy
            if dx == 0 and dy == 0:
                return [len(points), start]
            if abs(dx) <= 63 and abs(dy) <= 63:
                offset = byte(2 * dx) | byte(2 * dy) << 8
                return [-len(points), start, offset - 0x10000 if offset >= 0x8000 else offset]
        start = len(self.words) + 1
        for x, y in points:
            self.words.append(byte(x) | byte(y) << 8)
        self.shapes.setdefault(key, (start, (x0, y0)))
        return [len(points), start]

    def index(self, glyphs):
        table = []
        for strokes in glyphs:
            record = []
            for s in strokes:
                if len(s) >= 1:
                    record += self.stroke_entry(s)
            table += [1 + len(record)] + record
        return table


def decode(words, index):
    """The glyphs of an index table as absolute points (the renderer's view)."""
    glyphs, at = [], 0
    while at < len(index):
        length, end, strokes = index[at], at + index[at], []
        at += 1
        while at < end:
            c, s = index[at], index[at + 1]
            dx = dy = 0
            if c < 0:
                o = index[at + 2] & 0xFFFF
                dx, dy = (o & 0xFF ^ 0x80) - 0x80, (o >> 8 ^ 0x80) - 0x80
                c, at = -c, at + 3
            else:
                at += 2
            pts = []
            for w in words[s - 1:s - 1 + c]:
                x, y = (w & 0xFF ^ 0x80) - 0x80, (w >> 8 ^ 0x80) - 0x80
                pts.append((x + dx / 2, y + dy / 2))
            strokes.append(pts)
        glyphs.append(strokes)
    return glyphs


def check_round_trip(name, glyphs, words, index):
    back = decode(words, index)
    assert len(back) == len(glyphs), name
    for g, b in zip(glyphs, back):
        assert [[(float(x), float(y)) for x, y in s] for s in g] == b, name


# ------------------------------------------------------------- PostScript widths

FONT_FILES = {
    "Times-Roman": "NimbusRoman-Regular", "Times-Bold": "NimbusRoman-Bold",
    "Times-Italic": "NimbusRoman-Italic", "Times-BoldItalic": "NimbusRoman-BoldItalic",
    "Helvetica": "NimbusSans-Regular", "Helvetica-Bold": "NimbusSans-Bold",
    "Helvetica-Narrow": "NimbusSansNarrow-Regular", "Helvetica-Narrow-Bold": "NimbusSansNarrow-Bold",
    "NewCenturySchlbk-Roman": "C059-Roman", "NewCenturySchlbk-Italic": "C059-Italic",
    "NewCenturySchlbk-Bold": "C059-Bold", "NewCenturySchlbk-BoldItalic": "C059-BdIta",
    "ZapfChancery-MediumItalic": "Z003-MediumItalic", "ZapfDingbats": "D050000L",
    "AvantGarde-Book": "URWGothic-Book", "AvantGarde-Demi": "URWGothic-Demi",
    "Palatino-Roman": "P052-Roman", "Palatino-Italic": "P052-Italic",
    "Palatino-Bold": "P052-Bold", "Palatino-BoldItalic": "P052-BoldItalic",
    "Symbol": "StandardSymbolsPS", "Bookman-Light": "URWBookman-Light",
    "Bookman-LightItalic": "URWBookman-LightItalic", "Bookman-Demi": "URWBookman-Demi",
    "Bookman-DemiItalic": "URWBookman-DemiItalic",
}
# The 25 width families in their number order.
FAMILIES = ["Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic", "Helvetica",
            "Helvetica-Bold", "Helvetica-Narrow", "Helvetica-Narrow-Bold",
            "NewCenturySchlbk-Roman", "NewCenturySchlbk-Italic", "NewCenturySchlbk-Bold",
            "NewCenturySchlbk-BoldItalic", "ZapfChancery-MediumItalic", "ZapfDingbats",
            "AvantGarde-Book", "AvantGarde-Demi", "Palatino-Roman", "Palatino-Italic",
            "Palatino-Bold", "Palatino-BoldItalic", "Symbol", "Bookman-Light",
            "Bookman-LightItalic", "Bookman-Demi", "Bookman-DemiItalic"]
UMLAUTS = [("Adieresis", "A"), ("Odieresis", "O"), ("Udieresis", "U"), ("adieresis", "a"),
           ("odieresis", "o"), ("udieresis", "u"), ("germandbls", "s")]


def read_afm(name):
    by_code, by_name = {}, {}
    for line in open(os.path.join(AFM_DIR, name + ".afm"), encoding="latin-1"):
        if not line.startswith("C "):
            continue
        fields = dict(f.strip().split(" ", 1) for f in line.split(";") if f.strip())
        code, width, glyph = int(fields["C"]), int(fields["WX"]), fields.get("N", "")
        if code >= 0:
            by_code[code] = width
        by_name[glyph] = width
    return by_code, by_name


def scaled(width):
    return int(width * 9 / 64 + 0.5)


def family_widths(font):
    """102 widths: codes 32..126 in the font's own encoding, then the
    letters of codes 127..133 (their base letter where the font has none)."""
    by_code, by_name = read_afm(FONT_FILES[font])
    widths = [scaled(by_code.get(c, 0)) for c in range(32, 127)]
    for glyph, base in UMLAUTS:
        widths.append(scaled(by_name.get(glyph, by_code.get(ord(base), 0))))
    assert all(0 <= w <= 255 for w in widths)
    return widths


# ------------------------------------------------------------- output

def c_array(ctype, name, values, per_line=12):
    lines = [f"const {ctype} {name}[{len(values)}] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def hex_array(name, values, per_line=10):
    lines = [f"const std::uint16_t {name}[{len(values)}] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(f"0x{v:04X}" for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


HEADER = """// Generated by tools/make_tables.py; do not edit.
"""


def write_fonts(sets, path):
    out = [HEADER + "// " + "Stroke words (low byte x, high byte y, signed) and glyph index tables.",
           '#include "data/font_tables.h"', "", "namespace veltra {", ""]
    for name, words, index, records, _ in sets:
        if words is not None:
            out.append(hex_array(f"k{name}Words", words))
        out.append(c_array("std::int16_t", f"k{name}Index", index))
        out.append("")
    out.append("const GlyphSet kGlyphSets[kGlyphSetCount] = {")
    for name, words, index, records, word_owner in sets:
        out.append(f"    {{k{word_owner}Words, {len(sets_words[word_owner])}, k{name}Index, "
                   f"{len(index)}, {records}}},  // {name}")
    out.append("};")
    out += ["", "}  // namespace veltra", ""]
    open(path, "w").write("\n".join(out))


def write_widths(families, path):
    words = []
    for widths in families:
        for i in range(0, 102, 2):
            words.append(widths[i] << 8 | widths[i + 1])
    out = [HEADER + "// Widths of the PostScript width families: per family 102 widths of glyph",
           "// numbers 1..102, in 9/64 of the font's 1/1000 units, two per word, high byte first.",
           '#include "data/font_tables.h"', "", "namespace veltra {", "",
           hex_array("kPostScriptWidths", words, 12).replace(
               f"kPostScriptWidths[{len(words)}]", "kPostScriptWidths[kWidthFamilies * 51]"),
           "", "}  // namespace veltra", ""]
    open(path, "w").write("\n".join(out))


def write_preview(sets_glyphs, path):
    """A PostScript sheet of every glyph of every set, for looking at."""
    o = ["%!PS", "/Helvetica findfont 7 scalefont setfont 0.5 setlinewidth 1 setlinecap"]
    for title, glyphs, grid in sets_glyphs:
        o.append(f"30 800 moveto ({title}) show")
        cell = 50 if grid > 10 else 40
        scale = 1.4 if grid > 10 else 4.0
        for k, strokes in enumerate(glyphs):
            ox, oy = 30 + (k % 11) * cell, 740 - (k // 11) * 62
            o.append(f"{ox} {oy - 20} moveto ({k + 2}) show")
            for s in strokes:
                pts = " ".join(f"{ox + x * scale:.1f} {oy + y * scale:.1f} lineto" for x, y in s[1:])
                o.append(f"newpath {ox + s[0][0] * scale:.1f} {oy + s[0][1] * scale:.1f} moveto {pts} stroke")
                if len(s) == 1:
                    o.append(f"newpath {ox + s[0][0] * scale:.1f} {oy + s[0][1] * scale:.1f} 1 0 360 arc fill")
        o.append("showpage")
    open(path, "w").write("\n".join(o) + "\n")


sets_words = {}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", help="also write a PostScript sheet of all glyphs")
    args = parser.parse_args()

    timesr, timesi = Font("timesr.jhf"), Font("timesi.jhf")
    greekc, scriptc = Font("greekc.jhf"), Font("scriptc.jhf")
    cyr, mathlow, mathupp = Font("cyrillic.jhf"), Font("mathlow.jhf"), Font("mathupp.jhf")

    small_std = [small_font.strokes(g) for g in small_font.STANDARD]
    small_greek = [small_font.strokes(g) for g in small_font.GREEK]
    large = [
        ("Math", math_set(mathlow, mathupp), 52),
        ("Script", script_set(scriptc, timesr), 59),
        ("Cyrillic", cyrillic_set(cyr, timesr), 66),
        ("ComplexStandard", complex_standard(timesr), 145),
        ("ComplexGreek", complex_greek(greekc, timesr), 52),
        ("ComplexItalic", complex_italic(timesi), 29),
    ]

    sets = []
    # The small Greek set lives on the standard set's words.
    enc = Encoder()
    std_index = enc.index(small_std)
    greek_index = enc.index(small_greek)
    sets_words["StandardA"] = enc.words
    sets.append(("StandardA", enc.words, std_index, 101, "StandardA"))
    sets.append(("GreekB", None, greek_index, 52, "StandardA"))
    check_round_trip("StandardA", small_std, enc.words, std_index)
    check_round_trip("GreekB", small_greek, enc.words, greek_index)
    for name, glyphs, records in large:
        assert len(glyphs) == records, (name, len(glyphs))
        enc = Encoder()
        index = enc.index(glyphs)
        check_round_trip(name, glyphs, enc.words, index)
        sets_words[name] = enc.words
        sets.append((name, enc.words, index, records, name))

    write_fonts(sets, os.path.join(ROOT, "data", "font_tables.cpp"))
    write_widths([family_widths(f) for f in FAMILIES], os.path.join(ROOT, "data", "ps_widths.cpp"))
    for name, words, index, records, owner in sets:
        print(f"{name:16s} records {records:4d}  words {len(sets_words[owner]):5d}  index {len(index):5d}")
    if args.preview:
        write_preview([("Standard A", small_std, 6), ("Greek B", small_greek, 6)] +
                      [(n, g, 20) for n, g, _ in large], args.preview)


if __name__ == "__main__":
    main()
