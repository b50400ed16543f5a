#!/usr/bin/env python3
"""Writes the map data files of data/map/ from freely licensed Debian packages.

    bash scripts/install-deps.sh generate
    /usr/bin/python3 tools/make_map_data.py [--out data/map] [--gshhs c,l,i,h,f] [--preview DIR]

- bdta1.dat: continents by class and lakes, from the GSHHG shorelines of
  gmt + gmt-gshhg-low (low resolution), each polygon classed by the Natural
  Earth country nearest to it (r-cran-rnaturalearthdata).
- bdta2.dat: the 32 European countries of COUNTRIES from Natural Earth's
  1:50m countries.
- gshhs_<r>.b: every GSHHG shoreline of resolution r (levels 1-4) in the
  GSHHS polygon format; by default c and l. i comes with gmt-gshhg-low,
  h needs gmt-gshhg-high and f gmt-gshhg-full.

Every file is read back by the same rules as the library's reader and the
counts are printed. --preview writes PostScript pictures of the polygons.
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

try:
    from shapely.geometry import LineString, Polygon, box
    from shapely.ops import unary_union
    from shapely.prepared import prep
except ImportError:
    sys.exit("make_map_data: needs shapely (apt-get install python3-shapely; run Debian's /usr/bin/python3)")

# Classes of bdta1, in file order.
ANTARCTICA, AFRICA, ASIA, AUSTRALIA, EUROPE, NORTH_AMERICA, SOUTH_AMERICA, LAKES = range(1, 9)
CLASS_OF_CONTINENT = {
    "Antarctica": ANTARCTICA, "Africa": AFRICA, "Asia": ASIA, "Oceania": AUSTRALIA,
    "Europe": EUROPE, "North America": NORTH_AMERICA, "South America": SOUTH_AMERICA,
    "Seven seas (open ocean)": AFRICA,
}

# bdta2: number, name, the Natural Earth units (adm0_a3) that form the country.
COUNTRIES = [
    (1, "Albania", ["ALB"]), (2, "Austria", ["AUT"]), (3, "Belarus", ["BLR"]),
    (4, "Belgium", ["BEL"]), (5, "Bosnia and Herzegovina", ["BIH"]), (6, "Bulgaria", ["BGR"]),
    (7, "Croatia", ["HRV"]), (8, "Czechia", ["CZE"]), (9, "Denmark", ["DNK", "FRO"]),
    (10, "Estonia", ["EST"]), (11, "Finland", ["FIN", "ALD"]), (12, "France", ["FRA"]),
    (13, "Germany", ["DEU"]), (14, "Greece", ["GRC"]), (15, "Hungary", ["HUN"]),
    (16, "Ireland", ["IRL"]), (17, "Italy", ["ITA"]), (18, "Latvia", ["LVA"]),
    (19, "Lithuania", ["LTU"]), (20, "Netherlands", ["NLD"]), (21, "Norway", ["NOR"]),
    (22, "Poland", ["POL"]), (23, "Portugal", ["PRT"]), (24, "Romania", ["ROU"]),
    (25, "Serbia", ["SRB"]), (26, "Slovakia", ["SVK"]), (27, "Slovenia", ["SVN"]),
    (28, "Spain", ["ESP"]), (29, "Sweden", ["SWE"]), (30, "Switzerland", ["CHE"]),
    (31, "Ukraine", ["UKR"]), (32, "United Kingdom", ["GBR", "IMN", "GGY", "JEY"]),
]
# Overseas parts outside this box are left out of bdta2.
EUROPE_BOX = box(-32, 27, 45, 82)

SHORE_AREA_KM2 = 1000  # smallest island of bdta1
LAKE_AREA_KM2 = 3000   # smallest lake of bdta1
MAX_POINTS = 2000      # the drawing routines' polygon buffer
EARTH_RADIUS_KM = 6371.0

R_EXPORT = r'''
suppressMessages(library(sp))
e <- new.env(); data(countries50, package = "rnaturalearthdata", envir = e)
x <- e$countries50; d <- x@data
out <- file(commandArgs(TRUE)[1], "w")
for (i in seq_len(nrow(d))) {
  cat("F", as.character(d$adm0_a3[i]), as.character(d$continent[i]), sep = "\t", file = out)
  cat("\n", file = out)
  for (p in x@polygons[[i]]@Polygons) {
    cc <- p@coords
    cat("R", as.integer(p@hole), nrow(cc), sep = "\t", file = out); cat("\n", file = out)
    write(sprintf("%.6f %.6f", cc[, 1], cc[, 2]), file = out)
  }
}
close(out)
'''


def run(command, **kw):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kw).stdout


# ---- Natural Earth ---------------------------------------------------------

def natural_earth_countries(work):
    """{adm0_a3: (continent, geometry)} of Natural Earth's 1:50m countries."""
    path = os.path.join(work, "countries50.txt")
    script = os.path.join(work, "export.R")
    with open(script, "w") as f:
        f.write(R_EXPORT)
    run(["Rscript", script, path])
    units, rings, current = {}, {}, None
    lines = open(path).read().split("\n")
    i = 0
    while i < len(lines):
        fields = lines[i].split("\t")
        if fields[0] == "F":
            current = fields[1]
            units[current] = fields[2]
            rings[current] = []
            i += 1
        elif fields[0] == "R":
            n = int(fields[2])
            points = [tuple(map(float, p.split())) for p in lines[i + 1:i + 1 + n]]
            rings[current].append((fields[1] == "1", points))
            i += 1 + n
        else:
            i += 1
    out = {}
    for code, continent in units.items():
        shells = [Polygon(p) for hole, p in rings[code] if not hole]
        geometry = unary_union([s.buffer(0) for s in shells])
        for hole, p in rings[code]:
            if hole:
                geometry = geometry.difference(Polygon(p))
        out[code] = (continent, geometry)
    return out


# ---- GSHHG shorelines ------------------------------------------------------

def shoreline_pieces(resolution, level, area_option):
    """The per-bin pieces of one level that gmt coast dumps."""
    text = run(["gmt", "coast", "-Rd", "-D" + resolution, "-W%d/0.5p" % level] + area_option + ["-M"])
    pieces, current = [], None
    for line in text.split("\n"):
        if line.startswith(">"):
            current = []
            pieces.append(current)
        elif line.strip():
            lon, lat = map(float, line.split()[:2])
            current.append((180.0 if lon == -180.0 else lon, lat))
    return [p for p in pieces if len(p) >= 2]


def chain(pieces):
    """Joins pieces whose end is the next one's start into closed rings."""
    by_start = {}
    for i, p in enumerate(pieces):
        by_start.setdefault(p[0], []).append(i)
    used = [False] * len(pieces)
    rings, open_chains = [], 0
    for i, p in enumerate(pieces):
        if used[i]:
            continue
        used[i] = True
        ring = list(p)
        while ring[-1] != ring[0]:
            following = [j for j in by_start.get(ring[-1], []) if not used[j]]
            if not following:
                break
            used[following[0]] = True
            ring.extend(pieces[following[0]][1:])
        if ring[-1] != ring[0]:
            open_chains += 1
        elif len(ring) >= 4:  # not a sliver that goes out and back along a bin edge
            rings.append(ring)
    if open_chains:
        sys.exit("make_map_data: %d shoreline pieces do not close into rings" % open_chains)
    return rings


def unwrap(ring):
    """Longitudes made continuous (steps under 180 degrees); the total turn."""
    out = [ring[0]]
    for lon, lat in ring[1:]:
        previous = out[-1][0]
        lon += 360.0 * round((previous - lon) / 360.0)
        out.append((lon, lat))
    return out, out[-1][0] - out[0][0]


def polar_ring(ring):
    """A ring round the south pole, cut at the date line and closed along
    the south border: from -180 to 180 along the coast, then (180, -90)
    and (-180, -90) as the last two points."""
    points = ring[:-1]
    unwrapped, turn = unwrap(ring)
    if turn < 0:
        points = points[::-1]
    n = len(points)
    for i in range(n):
        (lon0, lat0), (lon1, lat1) = points[i], points[(i + 1) % n]
        if lon1 - lon0 < -180:  # eastwards over the date line
            t = (180.0 - lon0) / (lon1 + 360.0 - lon0)
            lat = lat0 + t * (lat1 - lat0)
            coast = [points[(i + 1 + k) % n] for k in range(n)]
            return [(-180.0, lat)] + coast + [(180.0, lat), (180.0, -90.0), (-180.0, -90.0)]
    sys.exit("make_map_data: the polar ring does not cross the date line")


def inside_world(ring):
    """The parts of a ring inside -180..180, land over the date line cut
    there and closed along the meridian."""
    unwrapped, turn = unwrap(ring)
    west = min(p[0] for p in unwrapped)
    east = max(p[0] for p in unwrapped)
    polygon = Polygon(unwrapped).buffer(0)
    if west >= -180 and east <= 180:
        return [polygon]
    parts = []
    for shift in (-360, 0, 360):
        piece = polygon.intersection(box(-180 + shift, -90, 180 + shift, 90))
        for p in polygons_of(piece):
            parts.append(Polygon([(x - shift, y) for x, y in p.exterior.coords]))
    return parts


def polygons_of(geometry):
    if geometry.is_empty:
        return []
    if isinstance(geometry, Polygon):
        return [geometry]
    return [g for g in getattr(geometry, "geoms", []) if isinstance(g, Polygon) and not g.is_empty]


def simplified(points, tolerance):
    """Douglas-Peucker on a closed ring; the tolerance grows until the ring
    fits the drawing routines' buffer."""
    while True:
        ring = Polygon(points).simplify(tolerance, preserve_topology=True)
        coords = list(ring.exterior.coords)
        if len(coords) <= MAX_POINTS:
            return coords
        tolerance *= 1.3


def simplified_polar(points, tolerance):
    """The polar ring keeps its first point and its two border points last."""
    coast = points[:-2]
    while True:
        kept = list(LineString(coast).simplify(tolerance, preserve_topology=False).coords)
        if len(kept) + 2 <= MAX_POINTS:
            return kept + points[-2:]
        tolerance *= 1.3


# ---- Classification --------------------------------------------------------

class Classifier:
    def __init__(self, countries):
        self.units = [(code, continent, geometry, prep(geometry))
                      for code, (continent, geometry) in countries.items()]

    def __call__(self, polygon):
        if polygon.bounds[3] < -60:
            return ANTARCTICA
        point = polygon.representative_point()
        match = next((u for u in self.units if u[3].contains(point)), None)
        if match is None:
            match = min(self.units, key=lambda u: u[2].distance(point))
        code, continent = match[0], match[1]
        if code == "RUS":  # European Russia ends at the Urals
            return EUROPE if -30 < point.x < 66 else ASIA
        return CLASS_OF_CONTINENT[continent]


def bdta1_polygons(countries, resolution="l"):
    classify = Classifier(countries)
    out = []
    shores = chain(shoreline_pieces(resolution, 1, ["-A%d" % SHORE_AREA_KM2]))
    mainland = max(shores, key=lambda r: Polygon(unwrap(r)[0]).area if abs(unwrap(r)[1]) < 1 else 0)
    for ring in shores:
        if abs(unwrap(ring)[1]) > 1:  # round the pole: Antarctica
            out.append((ANTARCTICA, simplified_polar(polar_ring(ring), 0.05)))
            continue
        for part in inside_world(ring):
            if part.area < 1e-6:
                continue
            # Eurasia is one ring: it stays whole in Asia (a cut would
            # draw a false coastline), European islands are Europe.
            cls = ASIA if ring is mainland else classify(part)
            out.append((cls, simplified(list(part.exterior.coords), 0.05)))
    for ring in chain(shoreline_pieces(resolution, 2, ["-A%d+l" % LAKE_AREA_KM2])):
        for part in inside_world(ring):
            out.append((LAKES, simplified(list(part.exterior.coords), 0.05)))
    out.sort(key=lambda c: c[0])  # stable: within a class the order of GSHHG
    return out


def bdta2_polygons(countries):
    out = []
    for number, name, codes in COUNTRIES:
        geometry = unary_union([countries[c][1] for c in codes]).intersection(EUROPE_BOX)
        parts = [p for p in polygons_of(geometry) if p.area >= 0.005]
        if not parts:
            sys.exit("make_map_data: no outline for %s" % name)
        for part in parts:
            out.append((number, simplified(list(part.exterior.coords), 0.02)))
    return out


# ---- bdta files ------------------------------------------------------------

def bdta_stream(polygons):
    """The integer stream: per polygon its identifier in thousandths and the
    marker -1, then longitude + 180 and latitude + 90 in thousandths; -9000
    at the end, padded with -1000 to whole blocks of 20."""
    values = []
    for ident, points in polygons:
        values += [ident * 1000, -1]
        for lon, lat in points:
            values += [round((lon + 180) * 1000), round((lat + 90) * 1000)]
    values.append(-9000)
    values += [-1000] * (-len(values) % 20)
    return struct.pack("<%di" % len(values), *values)


def read_bdta(data):
    """The reading rules of the library, for the check after writing."""
    values = struct.unpack("<%di" % (len(data) // 4), data)
    polygons, current, ident, last = [], [], 0, None
    for v in values:
        if v >= 0:
            current.append(v)
            last = v
        elif v == -1000:
            continue
        else:
            if v != -9000 and last is not None:
                current.pop()
            if current:
                polygons.append((ident, [(current[k] / 1000 - 180, current[k + 1] / 1000 - 90)
                                         for k in range(0, len(current), 2)]))
            current = []
            if v == -9000:
                break
            ident = round(last / 1000) if last is not None else 0
            last = None
    return polygons


# ---- GSHHS files -----------------------------------------------------------

def ring_area_km2(unwrapped, turn):
    """Spherical area of a ring (closed or round the south pole)."""
    total = 0.0
    for (lon0, lat0), (lon1, lat1) in zip(unwrapped, unwrapped[1:]):
        total += math.radians(lon1 - lon0) * (math.sin(math.radians(lat0)) + math.sin(math.radians(lat1))) / 2
    return abs(total + math.radians(turn)) * EARTH_RADIUS_KM ** 2


def gshhs_file(resolution):
    """Every ring of levels 1-4, shifted by whole turns so that its west
    bound lies in -180..180, as big-endian polygon headers and points."""
    out, polygons, points = bytearray(), 0, 0
    for level in (1, 2, 3, 4):
        for ring in chain(shoreline_pieces(resolution, level, [])):
            unwrapped, turn = unwrap(ring)
            west = min(p[0] for p in unwrapped)
            shift = -360.0 * math.floor((west + 180.0) / 360.0)
            coords = [(round((lon + shift) * 1e6), round(lat * 1e6)) for lon, lat in unwrapped]
            if abs(turn) < 1:
                coords[-1] = coords[0]
            xs, ys = [c[0] for c in coords], [c[1] for c in coords]
            area = round(ring_area_km2(unwrapped, turn) * 10)
            polygons += 1
            points += len(coords)
            out += struct.pack(">8i2h", polygons, len(coords), level, min(xs), max(xs), min(ys),
                               max(ys), min(area, 2**31 - 1), 1 if min(xs) < 0 < max(xs) else 0, 1)
            out += struct.pack(">%di" % (2 * len(coords)), *[v for c in coords for v in c])
    return bytes(out), polygons, points


def read_gshhs(data):
    polygons, at = [], 0
    while at < len(data):
        header = struct.unpack_from(">8i2h", data, at)
        at += 36
        n = header[1]
        flat = struct.unpack_from(">%di" % (2 * n), data, at)
        at += 8 * n
        polygons.append((header[0], header[2], n, flat))
    return polygons


# ---- Checks and pictures ---------------------------------------------------

def check_bdta1(data, polygons):
    back = read_bdta(data)
    assert [(i, len(p)) for i, p in back] == [(i, len(p)) for i, p in polygons], "bdta1 read-back"
    classes = [i for i, _ in back]
    assert classes == sorted(classes) and set(classes) == set(range(1, 9)), "bdta1 classes"
    assert all(len(p) <= MAX_POINTS for _, p in back), "bdta1 polygon too long"
    antarctica = max((p for i, p in back if i == ANTARCTICA), key=len)
    assert len(antarctica) > 500 and antarctica[-2:] == [(180.0, -90.0), (-180.0, -90.0)]
    return back


def check_bdta2(data, polygons):
    back = read_bdta(data)
    assert [(i, len(p)) for i, p in back] == [(i, len(p)) for i, p in polygons], "bdta2 read-back"
    assert sorted(set(i for i, _ in back)) == list(range(1, 33)), "bdta2 countries"
    return back


def write_bdta(path, polygons, check):
    data = bdta_stream(polygons)
    check(data, polygons)
    with open(path, "wb") as f:
        f.write(data)
    print("%s: %d polygons, %d points, %d bytes" %
          (os.path.basename(path), len(polygons), sum(len(p) for _, p in polygons), len(data)))


def preview(path, polygons, colour_of, window):
    """A PostScript picture of polygons in longitude/latitude as x/y."""
    x0, y0, x1, y1 = window
    scale = min(760 / (x1 - x0), 560 / (y1 - y0))
    with open(path, "w") as f:
        f.write("%!PS\n<< /PageSize [800 600] >> setpagedevice 0.3 setlinewidth 1 setlinejoin\n")
        for ident, points in polygons:
            f.write("%.3f %.3f %.3f setrgbcolor newpath\n" % colour_of(ident))
            for k, (lon, lat) in enumerate(points):
                f.write("%.2f %.2f %s\n" % (20 + (lon - x0) * scale, 20 + (lat - y0) * scale,
                                            "moveto" if k == 0 else "lineto"))
            f.write("stroke\n")
        f.write("showpage\n")


COLOURS = [(0.4, 0.4, 0.4), (0.8, 0.1, 0.1), (0.9, 0.6, 0.0), (0.1, 0.6, 0.1), (0.0, 0.6, 0.6),
           (0.1, 0.1, 0.8), (0.6, 0.1, 0.7), (0.2, 0.7, 1.0)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(here, "data", "map"))
    parser.add_argument("--gshhs", default="c,l", help="GSHHS resolutions to write, e.g. c,l or l,i,h,f")
    parser.add_argument("--no-bdta", action="store_true", help="write only the GSHHS files")
    parser.add_argument("--preview", help="folder for PostScript pictures of bdta1 and bdta2")
    args = parser.parse_args()
    for tool in ("gmt", "Rscript"):
        if not shutil.which(tool):
            sys.exit("make_map_data: %s is missing (bash scripts/install-deps.sh generate)" % tool)
    args.out = os.path.abspath(args.out)
    args.preview = args.preview and os.path.abspath(args.preview)
    os.makedirs(args.out, exist_ok=True)
    started = time.time()
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)  # gmt leaves its history file in the working folder
        if not args.no_bdta:
            countries = natural_earth_countries(work)
            bdta1 = bdta1_polygons(countries)
            write_bdta(os.path.join(args.out, "bdta1.dat"), bdta1, check_bdta1)
            for cls in range(1, 9):
                sizes = [len(p) for i, p in bdta1 if i == cls]
                print("  class %d: %d polygons, %d points, largest %d" % (cls, len(sizes), sum(sizes), max(sizes)))
            bdta2 = bdta2_polygons(countries)
            write_bdta(os.path.join(args.out, "bdta2.dat"), bdta2, check_bdta2)
            if args.preview:
                os.makedirs(args.preview, exist_ok=True)
                preview(os.path.join(args.preview, "bdta1.ps"), bdta1, lambda c: COLOURS[c - 1],
                        (-180, -90, 180, 90))
                preview(os.path.join(args.preview, "bdta2.ps"), bdta2, lambda c: COLOURS[c % 8],
                        (-32, 27, 45, 82))
        for resolution in filter(None, args.gshhs.split(",")):
            try:
                data, polygons, points = gshhs_file(resolution)
            except subprocess.CalledProcessError as error:
                sys.exit("make_map_data: gmt has no %s shorelines (gmt-gshhg-high has h, gmt-gshhg-full f): %s"
                         % (resolution, error.stderr.strip()))
            back = read_gshhs(data)
            assert len(back) == polygons and [p[0] for p in back] == list(range(1, polygons + 1))
            name = "gshhs_%s.b" % resolution
            open(os.path.join(args.out, name), "wb").write(data)
            print("%s: %d polygons, %d points, %d bytes" % (name, polygons, points, len(data)))
    print("make_map_data: %.1f s" % (time.time() - started))


if __name__ == "__main__":
    main()
