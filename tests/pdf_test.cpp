// The PDF driver: the file is parsed back (cross-reference offsets,
// objects, inflated content streams), the content is compared with a
// golden text, real readers check the files, and the rendering of every
// gallery page is compared with the rendering of its PostScript page.
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "draw/pen.h"
#include "drivers/deflate.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;
const fs::path kGolden = fs::path(VELTRA_SOURCE_DIR) / "tests/golden";

std::string inflate_text(const std::string& packed) {
  std::string out(1 << 16, '\0');
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(packed.data()));
  z.avail_in = unsigned(packed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    if (z.total_out == out.size()) out.resize(out.size() * 2);
    z.next_out = reinterpret_cast<unsigned char*>(out.data()) + z.total_out;
    z.avail_out = unsigned(out.size() - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
  }
  EXPECT_EQ(status, Z_STREAM_END);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

// A PDF file of the driver taken apart through its cross-reference table.
struct Pdf {
  std::string bytes;
  std::map<int, size_t> offsets;  // object number -> offset
  int size = 0;                   // /Size of the trailer
  std::string page;               // the page object's dictionary
  std::vector<int> content_objects;
  std::string content;  // all content streams inflated and joined

  // The text of object n up to its "endobj".
  std::string object(int n) const {
    const size_t at = offsets.at(n);
    return bytes.substr(at, bytes.find("endobj\n", at) + 7 - at);
  }
};

// The stream data of a stream object, inflated when it is compressed.
std::string stream_of(const std::string& object) {
  const size_t length_at = object.find("/Length ");
  const size_t length = std::stoul(object.substr(length_at + 8));
  const size_t data_at = object.find("stream\n") + 7;
  EXPECT_EQ(object.substr(data_at + length, 10), "endstream\n") << "exact /Length";
  const std::string data = object.substr(data_at, length);
  return object.find("/Filter /FlateDecode") != std::string::npos ? inflate_text(data) : data;
}

Pdf parse_pdf(const std::string& bytes) {
  Pdf pdf;
  pdf.bytes = bytes;
  EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.3\n");
  const size_t startxref = bytes.rfind("startxref\n");
  EXPECT_NE(startxref, std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");
  const size_t xref = std::stoul(bytes.substr(startxref + 10));
  EXPECT_EQ(bytes.substr(xref, 5), "xref\n");
  const size_t count_at = xref + 5;
  EXPECT_EQ(bytes.substr(count_at, 2), "0 ");
  const int count = std::stoi(bytes.substr(count_at + 2));
  size_t entry = bytes.find('\n', count_at) + 1;
  EXPECT_EQ(bytes.substr(entry, 20), "0000000000 65535 f \n");
  for (int n = 1; n < count; ++n) {
    const std::string line = bytes.substr(entry + 20 * size_t(n), 20);
    EXPECT_EQ(line.substr(10), " 00000 n \n") << n;
    const size_t offset = std::stoul(line.substr(0, 10));
    EXPECT_EQ(bytes.substr(offset, std::to_string(n).size() + 7), std::to_string(n) + " 0 obj\n")
        << "object " << n << " at " << offset;
    pdf.offsets[n] = offset;
  }
  const size_t trailer = entry + 20 * size_t(count);
  EXPECT_EQ(bytes.substr(trailer, 8), "trailer\n");
  pdf.size = std::stoi(bytes.substr(bytes.find("/Size ", trailer) + 6));
  EXPECT_EQ(pdf.size, count);
  EXPECT_NE(pdf.object(1).find("/Type /Catalog /Pages 2 0 R"), std::string::npos);
  const std::string tree = pdf.object(2);
  const int page = std::stoi(tree.substr(tree.find("/Kids [\n") + 8));
  pdf.page = pdf.object(page);
  const size_t contents = pdf.page.find("/Contents ");
  std::stringstream refs(pdf.page.substr(contents + 10));
  if (pdf.page[contents + 10] == '[') refs.ignore(2);
  for (int n; refs >> n;) {
    pdf.content_objects.push_back(n);
    std::string zero, r;
    refs >> zero >> r;
    if (pdf.page[contents + 10] != '[') break;
  }
  for (const int n : pdf.content_objects) pdf.content += stream_of(pdf.object(n));
  return pdf;
}

// The file with each stream replaced by its inflated text and the
// compressed lengths blanked, up to the cross-reference table: what a
// golden file can hold whatever the zlib build.
std::string readable(const std::string& bytes) {
  std::string out;
  size_t at = 0;
  for (size_t s; (s = bytes.find("stream\n", at)) != std::string::npos;) {
    if (s >= 3 && bytes.compare(s - 3, 3, "end") == 0) {
      out += bytes.substr(at, s + 7 - at);
      at = s + 7;
      continue;
    }
    const size_t start = bytes.rfind(" obj\n", s);
    std::string head = bytes.substr(at, s - at);
    const size_t length_at = head.find("/Length ", start - at);
    head.replace(length_at + 8, head.find_first_of("\n >", length_at + 8) - length_at - 8, "(packed)");
    const std::string object = bytes.substr(start, bytes.find("endobj\n", s) - start);
    out += head + "stream\n" + stream_of(object);
    at = bytes.find("endstream\n", s);
  }
  out += bytes.substr(at, bytes.find("xref\n", at) - at);
  return out;
}

class PdfTest : public VeltraTest {
 protected:
  Pdf run(const char* page, const std::function<void()>& draw, const char* file = "veltra.pdf") {
    metafl("pdf");
    setpag(page);
    setfil(file);
    stdout_of([&] {
      velini();
      draw();
      velfin();
    });
    return parse_pdf(read_file(file));
  }
  // The operators written after the stream's start-up lines.
  static std::string body(const Pdf& pdf) {
    const std::string start = "0.709 w\n2 J\n2 j\n";
    EXPECT_EQ(pdf.content.substr(0, start.size()), start);
    return pdf.content.substr(start.size());
  }
};

void character_at(int code, float x, float y, float angle) {
  active_device().driver->character({code, x, y, angle, text_state().ps_font_index, text_state().height});
}

// A page with every kind of operator the driver writes.
void sample_page() {
  pagera();
  line(100, 100, 2800, 1900);
  setclr(200);
  line(100, 1900, 2800, 100);
  point(1484, 1049, 400, 300, 50);
  fill_settings().pattern = 16;
  const float x[] = {500, 900, 700}, y[] = {500, 500, 900};
  device_fill_polygon(x, y, 3);
  setclr(30);
  psfont("helvetica-bold");
  const char* text = "A(b)\\";
  for (int i = 0; text[i]; ++i) character_at(text[i], 300.0f + 40 * i, 1500, 0);
  character_at(127, 500, 1500, 90);
  height(50);
  character_at('z', 600, 1500, 30);
  line(100, 1000, 200, 1000);
}

TEST_F(PdfTest, WholeFileMatchesTheGoldenFiles) {
  for (const char* page : {"da4l", "da4p"}) {
    SCOPED_TRACE(page);
    const Pdf pdf = run(page, sample_page);
    const std::string golden = std::string("sample-pdf-") + page + ".txt";
    const std::string text = readable(pdf.bytes);
    if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / golden) << text;
    EXPECT_EQ(text, read_file(kGolden / golden));
    TearDown();
    SetUp();
  }
}

TEST_F(PdfTest, ObjectsAndCrossReferenceTable) {
  const Pdf pdf = run("da4l", sample_page);
  // 3 content, 4 font, 5 page, then the page tree, catalog and information.
  EXPECT_EQ(pdf.content_objects, std::vector<int>{3});
  EXPECT_EQ(pdf.size, 7);
  EXPECT_EQ(pdf.object(4),
            "4 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica-Bold\n"
            "/Encoding /WinAnsiEncoding\n>>\nendobj\n");
  EXPECT_EQ(pdf.page,
            "5 0 obj\n<<\n/Type /Page\n/MediaBox [0 0 553 782]\n/Rotate 90\n/Parent 2 0 R\n"
            "/Resources << /ProcSet [/PDF /Text]\n/Font <<\n/F6 4 0 R\n>>\n>>\n"
            "/Contents 3 0 R\n>>\nendobj\n");
  EXPECT_EQ(pdf.object(2), "2 0 obj\n<< /Type /Pages /Kids [\n5 0 R\n] /Count 1\n>>\nendobj\n");
  EXPECT_EQ(pdf.object(6),
            "6 0 obj\n<< /CreationDate (D:20270115080000)\n/Producer (VELTRA 7.4)\n>>\nendobj\n");
  EXPECT_NE(pdf.bytes.find("trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R\n>>\nstartxref\n"),
            std::string::npos);
  // Objects are written in number order, the page tree and catalog last.
  EXPECT_LT(pdf.offsets.at(5), pdf.offsets.at(2));
  EXPECT_LT(pdf.offsets.at(2), pdf.offsets.at(1));
  EXPECT_LT(pdf.offsets.at(1), pdf.offsets.at(6));
}

TEST_F(PdfTest, LaterRunsOfTheProcessWriteTheSameBytes) {
  // The second run compresses with zlib tables left over from the first.
  run("da4l", sample_page, "first.pdf");
  run("da4l", [] { line(0, 0, 2969, 2099); }, "other.pdf");
  run("da4l", sample_page, "again.pdf");
  EXPECT_EQ(read_file("again.pdf"), read_file("first.pdf"));
}

TEST_F(PdfTest, PageWithoutTextHasNoFonts) {
  const Pdf pdf = run("da4p", [] { pagera(); });
  EXPECT_NE(pdf.page.find("/MediaBox [0 0 553 782]\n"), std::string::npos);
  EXPECT_NE(pdf.page.find("/Resources << /ProcSet [/PDF]\n>>\n"), std::string::npos);
  EXPECT_EQ(pdf.bytes.find("/Font"), std::string::npos);
  EXPECT_EQ(pdf.size, 6);
}

// More than 300000 bytes of operators go to several content streams,
// each within the bound, which together hold every point.
TEST_F(PdfTest, LargePageSplitsItsContentStreams) {
  const int points = 40000;
  const Pdf pdf = run("da4l", [&] {
    strtpt(100, 100);
    for (int i = 1; i < points; ++i)
      connpt(100.0f + float(i * 37 % 2700), 100.0f + float(i * 53 % 1900));
  });
  ASSERT_GE(pdf.content_objects.size(), 3u);
  EXPECT_NE(pdf.page.find("/Contents [\n3 0 R\n4 0 R\n"), std::string::npos) << pdf.page;
  for (const int n : pdf.content_objects) EXPECT_LE(stream_of(pdf.object(n)).size(), 300000u);
  EXPECT_EQ(count_of(pdf.content, " l\n"), points - 1);
  // Operators are never cut: every stream ends on a line end.
  for (const int n : pdf.content_objects) EXPECT_EQ(stream_of(pdf.object(n)).back(), '\n');
  // Streams compressed on worker threads hold exactly what one
  // compression of their text gives.
  for (const int n : pdf.content_objects) {
    const std::string object = pdf.object(n);
    const std::string text = stream_of(object);
    std::string packed(zlib_format_bound(text.size()), '\0');
    const size_t length = compress_zlib_format(reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size(),
                                               reinterpret_cast<unsigned char*>(packed.data()),
                                               packed.size(), nullptr);
    ASSERT_GT(length, 0u);
    const size_t data_at = object.find("stream\n") + 7;
    EXPECT_EQ(object.substr(data_at, length), packed.substr(0, length)) << "object " << n;
    EXPECT_EQ(object.substr(data_at + length, 10), "endstream\n") << "object " << n;
  }
}

TEST_F(PdfTest, CharactersAreEscapedAndMappedToWinAnsi) {
  struct Case {
    int code;
    const char* shown;
  };
  const Case cases[] = {{'A', "(A) Tj\n"},     {'(', "(\\50) Tj\n"},   {')', "(\\51) Tj\n"},
                        {'\\', "(\\134) Tj\n"}, {127, "(\\304) Tj\n"}, {133, "(\\337) Tj\n"},
                        {177, "(\\373) Tj\n"}, {200, "(\\310) Tj\n"},  {'~', "(~) Tj\n"}};
  const Pdf pdf = run("da4p", [&] {
    psfont("Times-Roman");
    for (const Case& c : cases) character_at(c.code, 100, 100, 0);
  });
  std::string expected = "BT\n/F1 16 Tf\n";
  for (const Case& c : cases) expected += std::string("1 0 0 1 26.33 755.53 Tm\n") + c.shown;
  expected += "ET\n";
  const std::string ops = body(pdf);
  EXPECT_NE(ops.find(expected), std::string::npos) << ops;
}

TEST_F(PdfTest, TextObjectsFollowFontSizeAndAngle) {
  const Pdf pdf = run("da4p", [] {
    psfont("Courier");
    character_at('a', 100, 100, 0);
    character_at('b', 100, 100, 90);
    character_at('c', 100, 100, 30);
    height(72);  // another size: a new text object
    character_at('d', 100, 100, -90);
    psfont("Symbol");
    character_at('e', 100, 100, 0);
    line(10, 10, 20, 20);  // a path ends the text object
  });
  const std::string ops = body(pdf);
  const std::string expected =
      "BT\n/F19 16 Tf\n1 0 0 1 26.33 755.53 Tm\n(a) Tj\n0 1 -1 0 26.33 755.53 Tm\n(b) Tj\n"
      "0.87 0.50 -0.50 0.87 26.33 755.53 Tm\n(c) Tj\nET\nBT\n/F19 33 Tf\n"
      "-0.00 -1.00 1.00 -0.00 26.33 755.53 Tm\n(d) Tj\nET\nBT\n/F35 33 Tf\n"
      "1 0 0 1 26.33 755.53 Tm\n(e) Tj\nET\n";
  EXPECT_NE(ops.find(expected), std::string::npos) << ops;
  EXPECT_NE(pdf.page.find("/Font <<\n/F19 4 0 R\n/F35 5 0 R\n>>\n"), std::string::npos) << pdf.page;
  // On a landscape page the sheet is turned: text at angle 0 runs upwards.
  const Pdf turned = run("da4l", [] {
    psfont("Courier");
    character_at('a', 100, 200, 0);
  }, "turned.pdf");
  EXPECT_NE(body(turned).find("0 1 -1 0 52.67 26.33 Tm\n(a) Tj\n"), std::string::npos)
      << body(turned);
}

TEST_F(PdfTest, ColoursFillsAndRectangles) {
  const Pdf pdf = run("da4p", [] {
    setclr(30);
    setclr(30);  // the stroke colour again, the fill colour skipped
    fill_settings().pattern = 16;
    const float x[] = {500, 900, 700}, y[] = {500, 500, 900};
    device_fill_polygon(x, y, 3);
    setclr(254);
    device_fill_rect(990, 995, 1010, 1005, 96);
    line(10, 10, 20, 10);
  });
  const std::string ops = body(pdf);
  const std::string expected =
      "0 0 1 RG\n0 0 1 rg\n0 0 1 RG\n"
      "131.67 650.19 m\n237.01 650.19 l\n184.34 544.86 l\nh\nf\n"  // no stroke after the fill
      "1 0 0 RG\n1 0 0 rg\n"
      "0 1 1 rg\n260.71 519.84 5.53 -2.90 re\nf\n"  // the rectangle covers both corners
      "1 0 0 rg\n2.63 779.23 m\n5.27 779.23 l\nS\n";  // the current colour back for paths
  EXPECT_NE(ops.find(expected), std::string::npos) << ops;
}

TEST_F(PdfTest, BlackPageUnlessScreenModeTwo) {
  const Pdf white = run("da4l", [] {});
  EXPECT_EQ(white.content.find(" re\n"), std::string::npos);
  screen_mode_state().requested = 0;
  const Pdf black = run("da4l", [] {}, "black.pdf");
  EXPECT_EQ(body(black).substr(0, 38), "0 0 0 rg\n0.00 0.00 552.76 781.86 re\nf\n");
}

TEST_F(PdfTest, FileFailuresAreReportedAndNeverCountedAsWritten) {
  metafl("pdf");
  setfil("no-such-folder/plot.pdf");
  std::string out = stdout_of([] {
    velini();
    pagera();
    velfin();
  });
  EXPECT_NE(out.find(" <<<< Warning  36: File error in velini!   (no-such-folder/plot.pdf)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Metafile:                                                   <<"),
            std::string::npos);

  // Writes that fail on the way are found when the file is closed.
  setfil("limited.pdf");
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 2000;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  out = stdout_of([] {
    velini();
    for (int i = 0; i < 20000; ++i) line(i % 2900, 0, 2900 - i % 2900, 2000);
    velfin();
  });
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_NE(out.find(" <<<< Warning  36: File error in velfin!   (limited.pdf)\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Metafile:                                                   <<"),
            std::string::npos);
}

TEST_F(PdfTest, RealReadersAcceptEveryFile) {
  VELTRA_NEED_VALIDATORS();
  if (std::system("command -v qpdf pdftoppm >/dev/null 2>&1") != 0)
    VELTRA_MISSING_READER("qpdf or pdftoppm is not installed");
  run("da4l", sample_page, "landscape.pdf");
  run("da4p", sample_page, "portrait.pdf");
  screen_mode_state().requested = 0;
  run("da4l", [] {
    strtpt(100, 100);
    for (int i = 1; i < 40000; ++i) connpt(100.0f + float(i * 37 % 2700), 100.0f + float(i * 53 % 1900));
  }, "large.pdf");
  const std::string command = "bash " VELTRA_CHECK_OUTPUT
                              " landscape.pdf portrait.pdf large.pdf > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}

// ---- Rendering of the gallery pages: PDF against PostScript ----

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
    const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
    return unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

// The sheet under a page that viewers show turned clockwise (/Rotate 90).
Image unturned(const Image& shown) {
  Image sheet;
  sheet.width = shown.height, sheet.height = shown.width;
  sheet.rgb.resize(shown.rgb.size());
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x)
      for (int c = 0; c < 3; ++c)
        sheet.rgb[3 * (size_t(y) * sheet.width + x) + c] =
            shown.rgb[3 * (size_t(x) * shown.width + size_t(shown.width - 1 - y)) + c];
  return sheet;
}

Image read_ppm(const std::string& path) {
  const std::string file = read_file(path);
  Image image;
  size_t at = 0;
  std::vector<long> numbers;
  auto skip_space = [&] {
    while (at < file.size() && (std::isspace((unsigned char)file[at]) || file[at] == '#')) {
      if (file[at] == '#') at = file.find('\n', at);
      ++at;
    }
  };
  if (file.compare(0, 2, "P6") != 0) return image;
  at = 2;
  for (int i = 0; i < 3; ++i) {
    skip_space();
    size_t used = 0;
    numbers.push_back(std::stol(file.substr(at, 12), &used));
    at += used;
  }
  ++at;
  image.width = int(numbers[0]);
  image.height = int(numbers[1]);
  image.rgb.assign(file.begin() + long(at), file.end());
  if (image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) image.width = image.height = 0;
  return image;
}

unsigned most_frequent(const std::vector<unsigned>& colours) {
  std::map<unsigned, int> counts;
  for (unsigned c : colours) ++counts[c];
  unsigned best = 0;
  int most = -1;
  for (const auto& [c, n] : counts)
    if (n > most) best = c, most = n;
  return best;
}

int channel_difference(unsigned a, unsigned b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return d;
}

// Each ink pixel of one mask that has no ink of the other mask within
// the radius, as a share of the mask's ink.
double unmatched_share(const std::vector<char>& ink, const std::vector<char>& other, int w, int h,
                       int radius) {
  std::vector<char> rows(other.size()), near(other.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      char any = 0;
      for (int d = -radius; d <= radius && !any; ++d)
        if (x + d >= 0 && x + d < w) any = other[size_t(y) * w + size_t(x + d)];
      rows[size_t(y) * w + size_t(x)] = any;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      char any = 0;
      for (int d = -radius; d <= radius && !any; ++d)
        if (y + d >= 0 && y + d < h) any = rows[size_t(y + d) * w + size_t(x)];
      near[size_t(y) * w + size_t(x)] = any;
    }
  long total = 0, missed = 0;
  for (size_t i = 0; i < ink.size(); ++i)
    if (ink[i]) ++total, missed += !near[i];
  return total ? double(missed) / double(total) : 0.0;
}

struct Comparison {
  long pdf_ink = 0, ps_ink = 0;
  double pdf_unmatched = 0, ps_unmatched = 0;  // shares of ink without a partner
  double colour_agreement = 1;  // where both have ink, share of equal colours
  bool colours_compared = false;
};

// Whether the PostScript rendering has the colour c at pixel k or one of
// its eight neighbours: the two readers place the edges between filled
// areas up to a pixel apart (Ghostscript fills every pixel a shape
// touches), which on pages of many small patches, such as shaded
// surfaces, is a large share of the pixels.
bool colour_nearby(unsigned c, const std::vector<unsigned>& ps, size_t k, int w, int h,
                   bool exchanged) {
  const int i = int(k % size_t(w)), j = int(k / size_t(w));
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const int x = i + di, y = j + dj;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      unsigned q = ps[size_t(y) * size_t(w) + size_t(x)];
      if (exchanged) q = q == 0 ? 0xFFFFFF : (q == 0xFFFFFF ? 0 : q);
      if (channel_difference(c, q) <= 16) return true;
    }
  return false;
}

// Samples the PostScript rendering at every pixel of the PDF rendering
// (both at 100 dpi) inside the page. The PostScript page lies on the
// sheet shifted by (150, 200) of its units of 0.14226378 points and
// 0.14226378 x 3900 / 552.7559 times as large as the PDF page, whose
// fit uses the same 3900 x 5600 area in units of 72 x 0.5 / 254 points.
// On a black PostScript page (screen mode 0) the PDF (screen mode 2)
// has black and white exchanged.
Comparison compare_renderings(const Image& pdf, const Image& ps, int media_height) {
  const double kPoint = 0.72, kCm = 0.14226378, kRatio = kCm * 3900 / 552.7559;
  const int w = pdf.width, h = pdf.height;
  std::vector<unsigned> pdf_colours(size_t(w) * h), ps_colours(size_t(w) * h);
  std::vector<char> inside(size_t(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const double X = (i + 0.5) * kPoint, Y = media_height - (j + 0.5) * kPoint;
      const double Xq = 150 * kCm + kRatio * X, Yq = 200 * kCm + kRatio * Y;
      const size_t k = size_t(j) * w + size_t(i);
      pdf_colours[k] = pdf.at(i, j);
      ps_colours[k] = ps.at(int(std::floor(Xq / kPoint)), int(std::floor(ps.height - Yq / kPoint)));
      inside[k] = X > 2 && X < pdf.width * kPoint - 4 && Y > 2 && Y < media_height - 4;
    }
  std::vector<unsigned> pdf_inside, ps_inside;
  for (size_t k = 0; k < inside.size(); ++k)
    if (inside[k]) pdf_inside.push_back(pdf_colours[k]), ps_inside.push_back(ps_colours[k]);
  const unsigned pdf_back = most_frequent(pdf_inside), ps_back = most_frequent(ps_inside);
  const bool exchanged = ps_back == 0x000000 && pdf_back == 0xFFFFFF;
  std::vector<char> pdf_ink(inside.size()), ps_ink(inside.size());
  Comparison c;
  long both = 0, equal = 0;
  for (size_t k = 0; k < inside.size(); ++k) {
    if (!inside[k]) continue;
    pdf_ink[k] = pdf_colours[k] != pdf_back;
    ps_ink[k] = ps_colours[k] != ps_back;
    c.pdf_ink += pdf_ink[k];
    c.ps_ink += ps_ink[k];
    if (pdf_ink[k] && ps_ink[k])
      ++both, equal += colour_nearby(pdf_colours[k], ps_colours, k, w, h, exchanged);
  }
  c.pdf_unmatched = unmatched_share(pdf_ink, ps_ink, w, h, 2);
  c.ps_unmatched = unmatched_share(ps_ink, pdf_ink, w, h, 2);
  c.colours_compared = exchanged;
  if (exchanged && both) c.colour_agreement = double(equal) / double(both);
  return c;
}

// Every gallery page drawn in PDF looks like its PostScript page: at
// 100 dpi at most 3 % of either rendering's ink lies farther than 2
// pixels (0.5 mm) from ink of the other (the two readers rasterise
// hardware-font text and dotted lines a little differently), and where both have ink at
// least 90 % of the pixels agree in colour (within 16 of 255 per
// channel) on the colour pages.
TEST_F(PdfTest, GalleryPagesRenderLikeTheirPostScript) {
  const fs::path gallery = fs::canonical("/proc/self/exe").parent_path().parent_path() / "gallery";
  if (!fs::exists(gallery) || std::system("command -v gs pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the gallery, Ghostscript or pdftoppm is missing";
  fs::create_directory("pages");
  ASSERT_EQ(std::system((gallery.string() + " pages > gallery.log 2>&1").c_str()), 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator("pages")) {
    if (entry.path().extension() != ".pdf") continue;
    const std::string base = (entry.path().parent_path() / entry.path().stem()).string();
    if (!fs::exists(base + ".psc")) continue;
    SCOPED_TRACE(base);
    const std::string render_ps = "gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -sDEVICE=ppmraw -r100 "
                                  "-sOutputFile=" + base + ".ps.ppm " + base + ".psc";
    const std::string render_pdf = "pdftoppm -r 100 -aa no -aaVector no -singlefile " + base +
                                   ".pdf " + base + ".pdf";
    ASSERT_EQ(std::system(render_ps.c_str()), 0);
    ASSERT_EQ(std::system(render_pdf.c_str()), 0);
    const std::string page_object = read_file(base + ".pdf");
    const Image shown = read_ppm(base + ".pdf.ppm"), ps = read_ppm(base + ".ps.ppm");
    // Landscape pages are compared on the sheet, as PostScript draws them.
    const Image pdf = page_object.find("/Rotate 90\n") != std::string::npos ? unturned(shown) : shown;
    ASSERT_GT(pdf.width, 0);
    ASSERT_GT(ps.width, 0);
    const size_t box = page_object.find("/MediaBox [0 0 ");
    ASSERT_NE(box, std::string::npos);
    int media_width = 0, media_height = 0;
    std::sscanf(page_object.c_str() + box, "/MediaBox [0 0 %d %d]", &media_width, &media_height);
    const Comparison c = compare_renderings(pdf, ps, media_height);
    EXPECT_GT(c.pdf_ink, 0);
    EXPECT_LT(c.pdf_unmatched, 0.03) << "PDF ink " << c.pdf_ink << ", PostScript ink " << c.ps_ink;
    EXPECT_LT(c.ps_unmatched, 0.03) << "PDF ink " << c.pdf_ink << ", PostScript ink " << c.ps_ink;
    if (c.colours_compared) {
      EXPECT_GT(c.colour_agreement, 0.9);
    }
    ++compared;
  }
  EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// The device's own polygon fill follows the rule it is given: the page's
// solid polygons use the device's rule (non-zero), and an even-odd fill
// closes its path with f*.
TEST_F(PdfTest, PolygonFillsFollowTheirRule) {
  const float x[] = {100, 200, 100, 200}, y[] = {100, 100, 200, 200};  // a bow tie
  const Pdf pdf = run("da4p", [&] {
    shdpat(16);
    const int nx[] = {100, 200, 100, 200}, ny[] = {100, 100, 200, 200};
    areaf(nx, ny, 4);
    active_device().driver->fill_polygon(x, y, 4, FillRule::EvenOdd);
  });
  const std::string b = body(pdf);
  const size_t nonzero = b.find("h\nf\n"), even_odd = b.find("h\nf*\n");
  ASSERT_NE(nonzero, std::string::npos) << b;
  ASSERT_NE(even_odd, std::string::npos) << b;
  EXPECT_LT(nonzero, even_odd);
}

// A triangle with corner colours is filled in the first corner's colour,
// and the current colour comes back after it.
TEST_F(PdfTest, TrianglesTakeTheirCornerColourAndGiveItBack) {
  const Pdf pdf = run("da4p", [] {
    setvlt("small");
    color("red");
    const float x[] = {100, 200, 150}, y[] = {100, 100, 200};
    const int blue[] = {4, 4, 4};
    device_fill_triangle(x, y, blue);
  });
  const std::string b = body(pdf);
  const size_t blue = b.find("0 0 1 RG\n"), path = b.find(" m\n", blue), fill = b.find("h\nf\n", path);
  ASSERT_NE(blue, std::string::npos) << b;
  ASSERT_NE(fill, std::string::npos) << b;
  EXPECT_NE(b.find("1 0 0 RG\n", fill), std::string::npos) << "red again after the triangle: " << b;
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// PDF characters start on their base line, and a landscape page lies
// turned on the sheet: its texts turn by 90 degrees with it.
TEST_F(PdfTest, HardwareTextTurnsWithTheSheet) {
  struct Case {
    const char* page;
    int angle;
    const char* matrix;
  };
  const Case cases[] = {{"da4p", 0, "1 0 0 1 "},
                        {"da4p", 90, "0 1 -1 0 "},
                        {"da4l", 0, "0 1 -1 0 "},
                        {"da4l", 90, "-1.00 0.00 -0.00 -1.00 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.angle));
    fresh_state();
    const Pdf pdf = run(c.page, [&] {
      psfont("Times-Roman");
      height(50);
      angle(c.angle);
      messag("AB", 500, 600);
    });
    const std::string b = body(pdf);
    const size_t a = b.find("(A) Tj"), second = b.find("(B) Tj");
    ASSERT_NE(a, std::string::npos) << b;
    ASSERT_NE(second, std::string::npos) << b;
    const size_t matrix_a = b.rfind(" Tm\n", a), line_a = b.rfind('\n', matrix_a - 1) + 1;
    EXPECT_EQ(b.substr(line_a, std::strlen(c.matrix)), c.matrix) << b.substr(line_a, 60);
    std::filesystem::remove("veltra.pdf");
  }
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// Both compressors give streams that inflate to the page's operators;
// zlib's are exactly one deflate at the default level.
TEST_F(PdfTest, BothCompressorsWriteTheSamePage) {
  std::vector<DeflateLibrary> libraries = {DeflateLibrary::Zlib};
  if (fast_deflate_available()) libraries.push_back(DeflateLibrary::Fast);
  std::vector<std::string> contents;
  for (const DeflateLibrary library : libraries) {
    use_deflate_library(library);
    fresh_state();
    const Pdf pdf = run("da4l", [] {
      strtpt(100, 100);
      for (int i = 1; i < 30000; ++i) connpt(100.0f + float(i * 37 % 2700), 100.0f + float(i * 53 % 1900));
    });
    contents.push_back(pdf.content);
    if (library == DeflateLibrary::Zlib) {
      for (const int n : pdf.content_objects) {
        const std::string object = pdf.object(n), text = stream_of(object);
        std::string packed(compressBound(uLong(text.size())), '\0');
        uLongf length = uLongf(packed.size());
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                            reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                            Z_DEFAULT_COMPRESSION),
                  Z_OK);
        EXPECT_EQ(object.substr(object.find("stream\n") + 7, length), packed.substr(0, length));
      }
    }
    std::filesystem::remove("veltra.pdf");
  }
  use_deflate_library(DeflateLibrary::Fast);
  for (const std::string& c : contents) EXPECT_EQ(c, contents.front());
}

// A point the file would write as the one before it is left out; a point
// that differs in the last written digit is kept.
TEST_F(PdfTest, PointsEqualAtTheFilesPrecisionAreWrittenOnce) {
  const Pdf pdf = run("da4p", [] {
    strtpt(1000, 1000);        // 263.34 518.52
    connpt(1000.01f, 1000);    // written the same: left out
    connpt(1000.02f, 1000);    // 263.35: kept
    connpt(1100, 1000);        // 289.68
    connpt(1100, 1000);        // repeated: left out
    connpt(1100.1f, 1000);     // 289.70: kept
  });
  const std::string b = body(pdf);
  EXPECT_NE(b.find("263.34 518.52 m\n263.35 518.52 l\n289.68 518.52 l\n289.70 518.52 l\n"),
            std::string::npos)
      << b;
  EXPECT_EQ(count_of(b, " l\n"), 3) << b;
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

float level_plane(float u, float v, int component) {
  return component == 1 ? u : (component == 2 ? v : 0.0f);
}

// The three components of the colour that the last op ("RG" or "rg")
// before at selected.
std::string colour_before(const std::string& b, size_t at, const char* op) {
  const size_t end = b.rfind(op, at);
  if (end == std::string::npos) return "";
  const size_t line = b.rfind('\n', end);
  const size_t start = line == std::string::npos ? 0 : line + 1;
  return b.substr(start, end - start);
}

// The two triangles of a lit, smoothly shaded patch are filled and
// stroked ("B") in one colour, so that viewers show no seam between them.
TEST_F(PdfTest, LitSurfaceTrianglesAreStrokedInTheirColour) {
  const Pdf pdf = run("da4l", [] {
    axspos(800, 1900);
    axslen(1600, 1600);
    nograf();
    graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
    shdmod("smooth", "surface");
    light("on");
    surfcp(level_plane, -1, 1, 2, -1, 1, 2);
  });
  const std::string b = body(pdf);
  int triangles = 0;
  for (size_t at = b.find("h\nB\n"); at != std::string::npos; at = b.find("h\nB\n", at + 1), ++triangles) {
    const std::string stroke = colour_before(b, at, " RG\n"), fill = colour_before(b, at, " rg\n");
    EXPECT_FALSE(stroke.empty()) << b;
    EXPECT_EQ(stroke, fill) << b;
  }
  EXPECT_EQ(triangles, 2) << b;
  EXPECT_EQ(b.find("h\nf\n"), std::string::npos) << "a triangle only filled: " << b;
}

}  // namespace
}  // namespace veltra::test
