// The vector file drivers: CGM, GKSVEL, HPGL, Prescribe, Java applet
// source and Windows metafile. Whole files against golden files, the
// element and record structure of the binary formats, colour and
// operation codes, failed writes, and the verdict of real readers.
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <regex>

#include "draw/pen.h"
#include "fixture.h"
#include "kernel/format.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(VELTRA_SOURCE_DIR) / "tests/golden";

// The protocol line of a run that wrote no file.
const std::string kNoFileNamed = " <<  Metafile: " + std::string(48, ' ') + "  <<\n";

int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

int word_at(const std::string& bytes, size_t at, bool big_endian) {
  const int a = static_cast<unsigned char>(bytes[at]), b = static_cast<unsigned char>(bytes[at + 1]);
  return big_endian ? a << 8 | b : b << 8 | a;
}

class VectorDriversTest : public VeltraTest {
 protected:
  // One plot run on a device and page; returns the bytes of the file.
  std::string run(const char* device, const char* page, const std::function<void()>& draw) {
    metafl(device);
    setpag(page);
    protocol_ = stdout_of([&] {
      velini();
      draw();
      velfin();
    });
    return read_file(g().device.output_name);
  }
  std::string protocol_;
};

// A small page with every kind of output: lines, a repeated colour, a
// filled rectangle and an erase.
void sample_page() {
  pagera();
  line(100, 100, 2800, 2000);
  setclr(200);
  line(100, 2000, 2800, 100);
  setclr(200);
  point(1484, 1049, 100, 60, 57);
  erase();
  line(2000, 300, 2100, 400);
}

TEST_F(VectorDriversTest, WholeFilesMatchTheGoldenFiles) {
  struct Case {
    const char* device;
    const char* page;
    const char* golden;
  };
  const Case cases[] = {
      {"cgm", "da4l", "sample-cgm-da4l.cgm"},    {"gksl", "da4l", "sample-gksl-da4l.met"},
      {"hpgl", "da4l", "sample-hpgl-da4l.hpg"},  {"hpa4", "da4p", "sample-hpa4-da4p.hpg"},
      {"kyoc", "da4l", "sample-kyoc-da4l.kyo"},  {"kyoc", "da4p", "sample-kyoc-da4p.kyo"},
      {"java", "da4l", "sample_java_da4l.java"}, {"wmf", "da4l", "sample-wmf-da4l.wmf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    setfil(c.golden);
    const std::string bytes = run(c.device, c.page, sample_page);
    if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / c.golden, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, read_file(kGolden / c.golden));
    EXPECT_NE(protocol_.find(std::string("Metafile: ") + c.golden), std::string::npos) << protocol_;
    TearDown();
    SetUp();
  }
}

// ---- CGM -------------------------------------------------------------------------------

struct CgmElement {
  int element_class, id;
  std::string parameters;
};

// Walks the binary elements up to END METAFILE; *end gets the offset
// after it.
std::vector<CgmElement> cgm_elements(const std::string& bytes, size_t* end) {
  std::vector<CgmElement> elements;
  size_t at = 0;
  while (at + 2 <= bytes.size()) {
    const int head = word_at(bytes, at, true);
    at += 2;
    int length = head & 31;
    if (length == 31) {
      length = word_at(bytes, at, true) & 0x7FFF;
      at += 2;
    }
    if (at + size_t(length) > bytes.size()) break;
    elements.push_back({head >> 12, head >> 5 & 127, bytes.substr(at, size_t(length))});
    at += size_t(length + length % 2);
    if (head >> 12 == 0 && (head >> 5 & 127) == 2) break;
  }
  *end = at;
  return elements;
}

std::vector<CgmElement> cgm_elements(const std::string& bytes) {
  size_t end;
  return cgm_elements(bytes, &end);
}

std::vector<CgmElement> polylines(const std::vector<CgmElement>& elements) {
  std::vector<CgmElement> out;
  for (const CgmElement& e : elements)
    if (e.element_class == 4 && e.id == 1) out.push_back(e);
  return out;
}

std::string cgm_string(const std::string& text) { return char(text.size()) + text; }

TEST_F(VectorDriversTest, CgmMetafileStartsWithItsDescriptionAndEndsInBlankRecords) {
  const std::string bytes = run("cgm", "da4l", [] { line(100, 100, 200, 300); });
  size_t end;
  const std::vector<CgmElement> e = cgm_elements(bytes, &end);
  ASSERT_GE(e.size(), 12u);
  const std::string description =
      "\"ProfileId:CALS\",\"ProfileEd:1.0\",\"Source:VELTRA  7.5\",\"Date:20270115\","
      "\"ColourClass:colour\"";
  struct Expected {
    int element_class, id;
    std::string parameters;
  };
  const Expected start[] = {
      {0, 1, cgm_string("veltra.cgm")},
      {1, 1, std::string("\0\1", 2)},
      {1, 2, cgm_string(description)},
      {1, 11, std::string("\0\1\xff\xff\0\1", 6)},
      {0, 3, cgm_string("Picture 1")},
      {2, 2, std::string("\0\1", 2)},
      {2, 6, std::string("\0\0\0\0\x17\x32\x10\x66", 8)},  // 5938 x 4198
      {2, 7, std::string("\xff\xff\xff\0", 4)},
      {0, 4, ""},
      {5, 4, std::string("\0\0\0", 3)},  // the page starts in black
  };
  for (size_t i = 0; i < std::size(start); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[i].element_class, start[i].element_class);
    EXPECT_EQ(e[i].id, start[i].id);
    EXPECT_EQ(e[i].parameters, start[i].parameters);
  }
  EXPECT_EQ(e[e.size() - 2].element_class * 100 + e[e.size() - 2].id, 5);  // END PICTURE
  EXPECT_EQ(e.back().element_class * 100 + e.back().id, 2);                // END METAFILE
  // Full 80-byte records; everything after END METAFILE is blank.
  EXPECT_EQ(bytes.size() % 80, 0u);
  EXPECT_GT(bytes.size(), end);
  EXPECT_EQ(bytes.substr(end), std::string(bytes.size() - end, ' '));
  // The line from (100, 100) to (200, 300) in VDC with y upwards.
  ASSERT_EQ(polylines(e).size(), 1u);
  EXPECT_EQ(polylines(e)[0].parameters, std::string("\0\xc8\x0f\x9e\x01\x90\x0e\x0e", 8));
}

TEST_F(VectorDriversTest, CgmStringsArePaddedToAnEvenLength) {
  for (const std::string name : {"ab.cgm", "abc.cgm"}) {
    SCOPED_TRACE(name);
    setfil(name.c_str());
    const std::string bytes = run("cgm", "da4l", [] {});
    const bool even = name.size() % 2 == 0;
    // Header word, length word, count byte, the name, a zero byte when
    // count and name make an odd number of bytes.
    std::string expected = std::string("\0\x3f\0", 3) + char(name.size() + 1) + char(name.size()) + name;
    if (even) expected += '\0';
    expected += std::string("\x10\x22\0\1", 4);  // METAFILE VERSION follows at once
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    TearDown();
    SetUp();
  }
}

TEST_F(VectorDriversTest, CgmWritesALineColourOnlyWhenTheColourChanges) {
  const std::string bytes = run("cgm", "da4l", [] {
    line(100, 100, 200, 200);
    setclr(200);
    line(200, 200, 300, 100);
    setclr(200);
    line(300, 100, 400, 200);
    setclr(0);
  });
  std::vector<std::string> colours;
  for (const CgmElement& e : cgm_elements(bytes))
    if (e.element_class == 5 && e.id == 4) colours.push_back(e.parameters);
  const unsigned c200 = colour_state().table[200];
  const std::string rgb200 = {char(c200 >> 16), char(c200 >> 8), char(c200)};
  EXPECT_EQ(colours, (std::vector<std::string>{std::string(3, '\0'), rgb200, std::string(3, '\0')}));
  // The colour element is the 6-byte "P", 131, red, green, blue, 0.
  EXPECT_NE(bytes.find(std::string("P\x83", 2) + rgb200 + '\0'), std::string::npos);
}

TEST_F(VectorDriversTest, CgmPolylinesHoldAtMostFiftyPointsAndContinue) {
  const std::string bytes = run("cgm", "da4l", [] {
    device_vector(100, 100, MOVE);
    for (int i = 1; i <= 120; ++i) device_vector(100.0f + 10 * i, i % 2 ? 200.0f : 100.0f, DRAW);
    device_vector(0, 0, FLUSH);
    device_vector(500, 500, MOVE);  // a lone point is no polyline
    device_vector(600, 600, MOVE);
  });
  const std::vector<CgmElement> lines = polylines(cgm_elements(bytes));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].parameters.size(), 50u * 4);
  EXPECT_EQ(lines[1].parameters.size(), 50u * 4);
  EXPECT_EQ(lines[2].parameters.size(), 23u * 4);
  EXPECT_EQ(lines[1].parameters.substr(0, 4), lines[0].parameters.substr(196));
  EXPECT_EQ(lines[2].parameters.substr(0, 4), lines[1].parameters.substr(196));
}

TEST_F(VectorDriversTest, CgmPageBeyondSixteenBitsWarnsAndCutsCoordinates) {
  const std::string bytes = run("cgm", "da4l", [] {});
  EXPECT_EQ(protocol_.find("Warning  39"), std::string::npos);
  TearDown();
  SetUp();
  metafl("cgm");
  g().page.width = 20000;  // no page format is this wide
  protocol_ = stdout_of([] {
    velini();
    line(100, 100, 19000, 100);
    velfin();
  });
  EXPECT_NE(protocol_.find(" <<<< Warning  39: Too many pages for CGM file (max. length 327 cm) in velini!"),
            std::string::npos)
      << protocol_;
  const std::vector<CgmElement> e = cgm_elements(read_file("veltra.cgm"));
  ASSERT_GE(e.size(), 7u);
  EXPECT_EQ(word_at(e[6].parameters, 4, true), 32767);
  ASSERT_EQ(polylines(e).size(), 1u);
  EXPECT_EQ(word_at(polylines(e)[0].parameters, 4, true), 32767);
}

// ---- GKSVEL ----------------------------------------------------------------------------

TEST_F(VectorDriversTest, GksvelDiagonalOfTheLandscapePage) {
  const std::string text = run("gksl", "da4l", [] { line(0, 0, 2969, 2099); });
  EXPECT_EQ(text,
            "      29.7      21.0\n"
            // the default foreground 255, then the first point and its move
            "99.000000099.000000086.0000000 0.0000000 0.7069721 3.0000000 1.0000000 0.0000000\n"
            " 2.0000000 9.0000000\n");
}

TEST_F(VectorDriversTest, GksvelOperationCodesOnlyWhenTheyChange) {
  const std::string text = run("gksl", "da4p", [] {
    pagera();
    line(100, 100, 200, 100);
  });
  std::string fields;
  std::stringstream in(text);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "      21.0      29.7");
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.size() % 10, 0u);
    fields += line;
  }
  // pagera is one move and four draws, the line one move and one draw.
  EXPECT_EQ(count_of(fields, " 3.0000000"), 2);
  EXPECT_EQ(count_of(fields, " 2.0000000"), 2);
  EXPECT_EQ(fields.substr(fields.size() - 10), " 9.0000000");
}

TEST_F(VectorDriversTest, GksvelColourCodes) {
  struct Case {
    int index;
    const char* fields;
  };
  const Case cases[] = {
      {200, "99.000000099.000000031.0000000"}, {1, "10.0000000"}, {89, "98.0000000"},
      {90, "99.000000010.0000000"},             {178, "99.000000098.0000000"},
      {0, "99.000000099.000000087.0000000"},  // 0 counts as 256
  };
  const std::string foreground = "99.000000099.000000086.0000000";  // 255, from the default step
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const int before = c.index == 0 ? 1 : 0;  // start from another colour
    std::string text = run("gksl", "da4l", [&] {
      setclr(before);
      setclr(c.index);
      setclr(c.index);  // unchanged: nothing
    });
    text = text.substr(text.find('\n') + 1);
    std::erase(text, '\n');
    const std::string first = before ? "10.0000000" : "99.000000099.000000087.0000000";
    EXPECT_EQ(text, foreground + first + c.fields + " 9.0000000");
    TearDown();
    SetUp();
  }
}

TEST(FormatFixed, AgreesWithPrintf) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.7069721f, 99.0f, 31.0f, -0.5f, 1e-9f, -1e-9f,
                               1.0f / 256, 3.0f / 256, 0.99999997f, 123.456f, 1e20f,
                               // around 2^52 once scaled, where rounding needs no help
                               4.5e8f, 4.6e8f, 8.9e8f, 4.5e13f, 4.6e13f, 8.9e13f};
  for (int i = 0; i < 20000; ++i) values.push_back(float(i) / 2969.0f);
  for (float v : values) {
    char expected[80], got[80];
    std::snprintf(expected, sizeof expected, "%10.7f", double(v));
    const int n = format_fixed(got, v, 10, 7);
    ASSERT_EQ(std::string(got, size_t(n)), expected) << v;
  }
  // The two-decimal form of the PDF coordinates, ties included.
  for (float v : values) {
    for (const float w : {v, v * 600.0f, -v, v + 0.005f, 0.125f * std::trunc(v * 800)}) {
      char expected[80], got[80];
      std::snprintf(expected, sizeof expected, "%.2f", double(w));
      const int n = format_fixed(got, w, 0, 2);
      ASSERT_EQ(std::string(got, size_t(n)), expected) << w;
      const int m = format_hundredths(got, w);
      ASSERT_EQ(std::string(got, size_t(m)), expected) << w;
    }
  }
  char got[80];
  EXPECT_EQ(std::string(got, size_t(format_fixed(got, 29.69f, 10, 1))), "      29.7");
}

// ---- HPGL ------------------------------------------------------------------------------

TEST_F(VectorDriversTest, HpglCommandsWithoutBlanksAndPensOnlyOnChange) {
  const std::string text = run("hpgl", "da4l", [] {
    line(300, 220, 400, 2099);
    setclr(7);
    line(2969, 0, 0, 2099);
    setclr(7);
    line(10, 10, 20, 20);
  });
  ASSERT_EQ(text.substr(0, 6), " SP1;\n");
  std::string body = text.substr(6);
  std::erase(body, '\n');
  EXPECT_TRUE(std::regex_match(body, std::regex("NP256;((PU|PD)[0-9]+,[0-9]+;|SP[0-9]+;)+"))) << body;
  EXPECT_EQ(body.find(' '), std::string::npos);
  EXPECT_EQ(count_of(body, "SP7;"), 1);
  EXPECT_NE(body.find("PU1200,7516;PD1600,0;"), std::string::npos) << body;
  EXPECT_NE(body.find("PU11876,8396;PD0,0;"), std::string::npos) << body;
  EXPECT_EQ(body.substr(body.size() - 6), "PU0,0;");
}

// ---- Prescribe -------------------------------------------------------------------------

TEST_F(VectorDriversTest, PrescribeRectanglesUseTheNinePatterns) {
  struct Case {
    int index;
    const char* pattern;  // nullptr: nothing is drawn
  };
  const Case cases[] = {
      {7, "FPAT 170,  0, 85,  0,170,  0, 85,  0; "},
      {19, "FPAT 255,255,255,255,255,255,255,255; "},
      {21, "FPAT 128,  0,  0,  0,  0,  0,  0,  0; "},
      {30, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    std::string text = run("kyoc", "da4l", [&] { device_fill_rect(100, 200, 299, 249, c.index); });
    std::erase(text, '\n');
    // s = 2362 / 2099 dots per plot unit
    const std::string block = std::string("MAP  113, 225; ") + (c.pattern ? c.pattern : "") + "BLK  224,  56;";
    if (c.pattern)
      EXPECT_NE(text.find(block), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("BLK"), std::string::npos) << text;
    TearDown();
    SetUp();
  }
}

// ---- Java ------------------------------------------------------------------------------

TEST_F(VectorDriversTest, JavaClassIsNamedAfterTheFile) {
  touch("veltra.java");
  std::string text = run("java", "da4l", [] {});
  EXPECT_EQ(g().device.output_name, "veltra_1.java");
  EXPECT_NE(text.find("\npublic class veltra_1 extends Applet {\n"), std::string::npos) << text;
  TearDown();
  SetUp();
  setfil("C:\\plots\\veltra_3.java");  // a file name with a drive and folders
  text = run("java", "da4l", [] {});
  EXPECT_NE(text.find("\npublic class veltra_3 extends Applet {\n"), std::string::npos) << text;
  // Characters a Java name cannot hold, and a leading digit.
  for (const auto& [file, expected] : {std::pair{"my-plot 2.java", "my_plot_2"},
                                       std::pair{"3d.java", "_3d"}}) {
    TearDown();
    SetUp();
    setfil(file);
    text = run("java", "da4l", [] {});
    EXPECT_NE(text.find(std::string("\npublic class ") + expected + " extends Applet {\n"),
              std::string::npos)
        << text;
  }
}

TEST_F(VectorDriversTest, LongAppletsContinueInAChainOfMethods) {
  const std::string text = run("java", "da4l", [] {
    for (int i = 0; i < 4000; ++i) line(100 + i % 2000, 100, 2800, 100 + i % 1900);
  });
  EXPECT_NE(text.find("    paint_1 (g);\n  }\n  private void paint_1 (Graphics g) {\n"), std::string::npos);
  EXPECT_NE(text.find("private void paint_2 (Graphics g)"), std::string::npos);
  EXPECT_EQ(text.find("paint_3"), std::string::npos);
  const std::string checker = VELTRA_CHECK_OUTPUT;
  VELTRA_NEED_VALIDATORS();
  if (std::system("command -v javac >/dev/null 2>&1") != 0) VELTRA_MISSING_READER("javac is not installed");
  const std::string command = "bash " + checker + " veltra.java > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}

TEST_F(VectorDriversTest, JavaSetsTheColourEveryTimeAndFillsAfterIt) {
  const std::string text = run("java", "da4p", [] {
    setclr(254);
    setclr(254);
    device_fill_rect(100, 200, 299, 249, 254);
    line(0, 0, 2099, 2969);
  });
  const std::string red = "  g.setColor (new Color (255,0,0));\n";
  EXPECT_NE(text.find("// Size   : 603 853\n"), std::string::npos);
  EXPECT_EQ(count_of(text, red), 3);
  EXPECT_NE(text.find(red + "  g.fillRect (29,57,58,15);\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  g.drawLine (0,0,602,852);\n"), std::string::npos) << text;
}

// ---- Windows metafile ------------------------------------------------------------------

struct WmfRecord {
  int function;
  std::vector<int> parameters;  // unsigned 16-bit words
};

// The standard header follows the 22-byte placeable header.
constexpr size_t kWmfHeader = 22;

// Checks the standard header and returns the records.
std::vector<WmfRecord> wmf_records(const std::string& bytes) {
  std::vector<WmfRecord> records;
  EXPECT_GE(bytes.size(), kWmfHeader + 18);
  if (bytes.size() < kWmfHeader + 18) return records;
  const std::string standard = bytes.substr(kWmfHeader);
  EXPECT_EQ(word_at(standard, 0, false), 1);       // memory metafile
  EXPECT_EQ(word_at(standard, 2, false), 9);       // header words
  EXPECT_EQ(word_at(standard, 4, false), 0x0300);  // version
  const unsigned size =
      unsigned(word_at(standard, 6, false)) | unsigned(word_at(standard, 8, false)) << 16;
  EXPECT_EQ(size * 2, standard.size());
  int largest = 0;
  for (size_t at = 18; at + 6 <= standard.size();) {
    const int words = word_at(standard, at, false) | word_at(standard, at + 2, false) << 16;
    WmfRecord r{word_at(standard, at + 4, false), {}};
    for (int i = 3; i < words; ++i) r.parameters.push_back(word_at(standard, at + 2 * size_t(i), false));
    largest = std::max(largest, words);
    records.push_back(r);
    at += 2 * size_t(words);
  }
  EXPECT_EQ(word_at(standard, 12, false), largest);
  return records;
}

// The placeable header gives readers the page's size on paper: the key,
// no handle, a bounding box from (0, 0) to the window extent, the units
// per inch and the XOR of the ten words before it.
TEST_F(VectorDriversTest, WmfBeginsWithAPlaceableHeaderOfThePage) {
  struct Case {
    const char* page;
    std::vector<int> words;  // the eleven words, unsigned
  };
  const Case cases[] = {
      // 2969 x 2099 plot units are 16832 x 11900 twips; 20 more each way.
      {"da4l", {0xCDD7, 0x9AC6, 0, 0, 0, 16852, 11920, 1440, 0, 0, 0x3DF5}},
      {"da4p", {0xCDD7, 0x9AC6, 0, 0, 0, 11920, 16852, 1440, 0, 0, 0x3DF5}},
      // 33670 x 23806 twips, halved to fit 16 bits: 720 units per inch.
      {"da2l", {0xCDD7, 0x9AC6, 0, 0, 0, 16845, 11913, 720, 0, 0, 0x3A85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string bytes = run("wmf", c.page, [] {});
    ASSERT_GE(bytes.size(), kWmfHeader);
    std::vector<int> words;
    for (size_t at = 0; at < kWmfHeader; at += 2) words.push_back(word_at(bytes, at, false));
    EXPECT_EQ(words, c.words);
    TearDown();
    SetUp();
  }
}

TEST_F(VectorDriversTest, WmfRecordsOfTheGdiCalls) {
  const std::string bytes = run("wmf", "da4l", [] {
    line(100, 200, 300, 400);
    setclr(254);
    device_fill_rect(10, 20, 29, 39, 254);
  });
  const std::vector<WmfRecord> r = wmf_records(bytes);
  // The default step selects the foreground black, then the run's calls.
  const std::vector<WmfRecord> expected = {
      {0x0103, {8}},                 // SetMapMode anisotropic
      {0x020B, {0, 0}},              // SetWindowOrg
      {0x020C, {11920, 16852}},      // SetWindowExt: 20 units more than the page
      {0x02FA, {0, 1, 0, 0, 0}},     // CreatePenIndirect, solid, width 1, black
      {0x0209, {0, 0}},              // SetTextColor
      {0x012D, {0}},                 // SelectObject: the first pen replaces none
      {0x0214, {1134, 567}},         // MoveTo (y, x)
      {0x0213, {2268, 1701}},        // LineTo
      {0x02FA, {0, 1, 0, 0x00FF, 0}},  // a red pen
      {0x0209, {0x00FF, 0}},
      {0x012D, {1}},
      {0x01F0, {0}},                 // DeleteObject of the pen it replaces
      {0x02FC, {0, 0x00FF, 0, 0}},   // CreateBrushIndirect, solid red
      {0x012D, {0}},
      {0x061D, {0x0021, 0x00F0, 109, 108, 113, 57}},  // PatBlt PATCOPY h, w, y, x
      {0x02FC, {0, 0xFFFF, 0x00FF, 0}},  // the context's white brush goes back in
      {0x012D, {2}},
      {0x01F0, {0}},                 // and the fill brush is deleted
      {0x0000, {}},                  // end of file
  };
  ASSERT_EQ(r.size(), expected.size());
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].function, expected[i].function);
    EXPECT_EQ(r[i].parameters, expected[i].parameters);
  }
  EXPECT_EQ(word_at(bytes, kWmfHeader + 10, false), 3);  // at most three objects at once
}

TEST_F(VectorDriversTest, WmfOfAPageBeyondSixteenBitsIsScaledDown) {
  const std::string bytes = run("wmf", "da2l", [] { line(0, 0, 5939, 4199); });
  const std::vector<WmfRecord> r = wmf_records(bytes);
  ASSERT_GE(r.size(), 3u);
  // 5939 x 4199 plot units are 33670 x 23806 twips: halved to fit.
  EXPECT_EQ(r[2].parameters, (std::vector<int>{11913, 16845}));
  bool found = false;
  for (const WmfRecord& x : r)
    if (x.function == 0x0213) {
      EXPECT_EQ(x.parameters, (std::vector<int>{11903, 16835}));
      found = true;
    }
  EXPECT_TRUE(found);
}

// A reader scales the picture to the page's own shape: libwmf's SVG has
// the page's sides in their ratio, where it made a square of a metafile
// that did not say its size.
TEST_F(VectorDriversTest, WmfReaderKeepsTheShapeOfThePage) {
  if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0)
    VELTRA_MISSING_READER("wmf2svg (libwmf-bin) is not installed");
  struct Case {
    const char* page;
    double ratio;  // width / height: 2969 / 2099, or its inverse
  };
  const Case cases[] = {{"da4l", 2969.0 / 2099.0}, {"da4p", 2099.0 / 2969.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    setfil("shape.wmf");
    run("wmf", c.page, [] { pagera(); });
    ASSERT_EQ(std::system("wmf2svg -o shape.svg shape.wmf > wmf2svg.log 2>&1"), 0)
        << read_file("wmf2svg.log");
    const std::string svg = read_file("shape.svg");
    std::smatch size;
    ASSERT_TRUE(std::regex_search(svg, size, std::regex("<svg width=\"([0-9.]+)\" height=\"([0-9.]+)\"")))
        << svg.substr(0, 400);
    EXPECT_NEAR(std::stod(size[1]) / std::stod(size[2]), c.ratio, 0.01) << size[0];
    TearDown();
    SetUp();
  }
}

// ---- failures --------------------------------------------------------------------------

// Writes beyond a few kilobytes fail while this is alive.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(VectorDriversTest, FailedWritesAreReportedAndNoFileIsNamed) {
  for (const char* device : {"cgm", "gksl", "hpgl", "kyoc", "java", "wmf"}) {
    SCOPED_TRACE(device);
    {
      const FileSizeLimit limit(8192);
      run(device, "da4l", [] {
        for (int i = 0; i < 2000; ++i) line(i % 2900, 100, 2900 - i % 2900, 2000);
      });
    }
    EXPECT_NE(protocol_.find(" <<<< Warning  36: File error in velfin!"), std::string::npos) << protocol_;
    EXPECT_NE(protocol_.find("(" + g().device.output_name + ")"), std::string::npos) << protocol_;
    EXPECT_NE(protocol_.find(kNoFileNamed),
              std::string::npos)
        << protocol_;
    TearDown();
    SetUp();
  }
}

TEST_F(VectorDriversTest, WmfThatCannotBeCreatedIsReported) {
  setfil("no-such-folder/plot.wmf");
  run("wmf", "da4l", [] { line(100, 100, 200, 200); });
  EXPECT_NE(protocol_.find(" <<<< Warning  36: File error in velini!"), std::string::npos) << protocol_;
  EXPECT_NE(protocol_.find("(no-such-folder/plot.wmf)"), std::string::npos) << protocol_;
  EXPECT_NE(protocol_.find(kNoFileNamed),
            std::string::npos)
      << protocol_;
}

// ---- real readers ----------------------------------------------------------------------

TEST_F(VectorDriversTest, RealReadersAcceptEveryFormat) {
  const std::string checker = VELTRA_CHECK_OUTPUT;
  VELTRA_NEED_VALIDATORS();
  if (std::system("{ command -v hp2xx && command -v javac && command -v wmf2svg && command -v soffice; }"
                  " >/dev/null 2>&1") != 0)
    VELTRA_MISSING_READER("hp2xx, javac, wmf2svg or soffice is not installed (LibreOffice reads CGM and WMF)");
  const auto page = [] {
    setvlt("smal");
    pagera();
    for (int i = 1; i <= 8; ++i) {
      setclr(i);
      line(100 + 300 * i, 100, 2800 - 300 * i, 2000);
      point(200 + 300 * i, 1800, 200, 150, i);
    }
  };
  std::string files;
  for (const char* device : {"cgm", "gksl", "kyoc", "java", "wmf", "hpgl"}) {
    run(device, "da4l", page);
    files += " " + g().device.output_name;
  }
  // The HPGL header declares 256 pens, so hp2xx takes the colour indices
  // as pens instead of folding them onto a carousel of 8.
  // --strict: a file that no real reader could open (a CGM without
  // LibreOffice) fails instead of being skipped.
  const std::string command = "bash " + checker + " --strict" + files + " > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}

}  // namespace
}  // namespace veltra::test
