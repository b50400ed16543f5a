"""Gallery SVG pages as a web browser shows them: headless Chromium takes a
screenshot of each page at its own physical size on a screen of 96 CSS
pixels an inch and two device pixels a CSS pixel (192 pixels an inch), and
pdftoppm renders the same page's PDF at the same size. Both are compared
by their ink (how far each pixel's darkest channel is from white, summed,
so anti-aliasing does not count as more ink):

- the page's ink differs by at most a fifth;
- in a grid of 20 x 14 cells (a cell is 14 mm), each cell's ink differs by
  at most 2 % of the cell plus 30 % of the cell's ink.

The readers draw thin lines differently: poppler widens lines of about a
pixel to whole pixels, Chromium anti-aliases them at their width (0.709
points, as in the PDF). At 96 pixels an inch a page of dense hatching has
a fifth less ink in Chromium than in poppler, at 192 a twentieth, at 288
three percent: the widths agree, the pixel grid differs. A missing or misplaced text, fill
or line, a wrong colour, or a line twice as wide moves far more. Chromium
and pdftoppm are needed: without them the test fails when CI=true and is
skipped otherwise. VELTRA_SCREENSHOTS=DIR keeps the screenshots.

Run by pytest (scripts/test.sh).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import python_test as environment  # noqa: E402

PAGES = ["example_curve", "example_pie_charts", "example_shaded_contours", "symbols", "colours_rainbow"]
COLUMNS, ROWS = 20, 14


def need(tool, package):
    if shutil.which(tool):
        return
    if environment.ON_CI:
        pytest.fail(f"{tool} is missing (scripts/install-deps.sh installs {package})")
    pytest.skip(f"{tool} is missing")


@pytest.fixture(scope="module")
def gallery():
    need("chromium", "chromium")
    need("pdftoppm", "poppler-utils")
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError as e:
        if environment.ON_CI:
            pytest.fail(f"{e.name} is missing (scripts/install-deps.sh installs python3-numpy, python3-pil)")
        pytest.skip(f"{e.name} is missing")
    program = os.path.join(os.path.dirname(environment.LIBRARY), "gallery")
    if not os.path.exists(program):
        pytest.fail(f"no gallery program beside {environment.LIBRARY}")
    folder = tempfile.mkdtemp(prefix="veltra_svg_browser_")
    subprocess.run([program, folder], capture_output=True, env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
    yield folder
    keep = os.environ.get("VELTRA_SCREENSHOTS")
    if keep:
        os.makedirs(keep, exist_ok=True)
        for name in os.listdir(folder):
            if name.endswith((".chromium.png", ".pdf.png")):
                shutil.copy(os.path.join(folder, name), keep)
    shutil.rmtree(folder)


def ink(path):
    import numpy as np
    from PIL import Image
    pixels = np.asarray(Image.open(path).convert("RGB")).astype(np.float64)
    return (255.0 - pixels.min(axis=2)) / 255.0


SCALE = 2  # device pixels per CSS pixel


def screenshot(svg, png, width, height, profile):
    """A screenshot of width x height CSS pixels, SCALE times as many device pixels."""
    run = subprocess.run(["chromium", "--headless", "--disable-gpu", "--no-sandbox", "--hide-scrollbars",
                          f"--force-device-scale-factor={SCALE}", f"--user-data-dir={profile}",
                          f"--screenshot={png}", f"--window-size={width},{height}", "file://" + svg],
                         capture_output=True, text=True, timeout=120)
    assert os.path.exists(png), run.stderr[-2000:]


def pdf_rendering(pdf, png_base, width, height):
    """pdftoppm at the screenshot's size; a landscape page that the PDF
    turns by /Rotate is scaled before it is turned, so the sizes swap."""
    for across, down in ((width, height), (height, width)):
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-scale-to-x", str(across), "-scale-to-y", str(down),
                        pdf, png_base], check=True, capture_output=True)
        from PIL import Image
        if Image.open(png_base + ".png").size == (width, height):
            return png_base + ".png"
    raise AssertionError(f"pdftoppm does not render {pdf} at {width} x {height}")


@pytest.mark.parametrize("page", PAGES)
def test_chromium_shows_the_svg_page_like_the_pdf_page(gallery, page):
    import numpy as np
    svg = os.path.join(gallery, page + ".svg")
    with open(svg, encoding="utf-8") as f:
        head = f.read(1000)
    size = re.search(r'width="([\d.]+)mm" height="([\d.]+)mm"', head)
    assert size, "the SVG page has no physical size"
    width, height = (round(float(v) / 25.4 * 96) for v in size.groups())
    shot = os.path.join(gallery, page + ".chromium.png")
    screenshot(svg, shot, width, height, os.path.join(gallery, "profile"))
    browser = ink(shot)
    width, height = SCALE * width, SCALE * height
    paper = ink(pdf_rendering(os.path.join(gallery, page + ".pdf"), os.path.join(gallery, page + ".pdf"),
                              width, height))
    assert browser.shape == paper.shape == (height, width)
    assert paper.sum() > 0
    assert abs(browser.sum() - paper.sum()) <= 0.20 * paper.sum(), \
        f"Chromium ink {browser.sum():.0f}, PDF ink {paper.sum():.0f}"
    columns, rows = (COLUMNS, ROWS) if width > height else (ROWS, COLUMNS)
    cell_y = np.arange(height) * rows // height
    cell_x = np.arange(width) * columns // width
    cells = (cell_y[:, None] * columns + cell_x[None, :]).ravel()
    count = np.bincount(cells, minlength=rows * columns)
    b = np.bincount(cells, weights=browser.ravel(), minlength=rows * columns)
    p = np.bincount(cells, weights=paper.ravel(), minlength=rows * columns)
    excess = np.abs(b - p) / (0.02 * count + 0.30 * np.maximum(b, p))
    worst = int(excess.argmax())
    assert excess[worst] <= 1.0, (f"cell {worst % columns},{worst // columns}: Chromium ink {b[worst]:.0f}, "
                                  f"PDF ink {p[worst]:.0f} of {count[worst]} pixels")
