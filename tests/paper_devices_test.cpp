// The devices that draw on white put their ink where the monochrome
// PostScript device puts it: every example of the demonstration program
// is written on each such device and on PostScript, real readers render
// both pages to grey bitmaps, and the share of the page that carries ink
// must agree. A white foreground (axes, texts and curves drawn white on
// white) loses most of the page's ink.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/examples.h"
#include "draw/draw_state.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

struct Example {
  const char* name;
  void (*run)();
};

const Example kExamples[] = {
    {"curve", example_curve},
    {"symbols", example_symbols},
    {"log_axes", example_log_axes},
    {"interpolation", example_interpolation},
    {"line_styles", example_line_styles},
    {"legend", example_legend},
    {"area_patterns", example_area_patterns},
    {"vectors", example_vectors},
    {"pie_patterns", example_pie_patterns},
    {"bar_graphs", example_bar_graphs},
    {"pie_charts", example_pie_charts},
    {"contours", example_contours},
    {"shaded_contours", example_shaded_contours},
    {"instruction_alphabet", example_instruction_alphabet},
};

// How a device's file becomes a grey bitmap.
enum class Reader { PostScript, Pdf, Office, Applet, Pixmap };

struct PaperDevice {
  const char* keyword;
  const char* extension;
  Reader reader;
  bool reversed;  // drawn in reversed colours: a white background
};

const PaperDevice kReference = {"post", "psc", Reader::PostScript, false};

const PaperDevice kPaperDevices[] = {
    {"cgm", "cgm", Reader::Office, false},
    {"wmf", "wmf", Reader::Office, false},
    {"java", "java", Reader::Applet, false},
    {"pdf", "pdf", Reader::Pdf, false},
    {"ppm", "ppm", Reader::Pixmap, true},
};

void PrintTo(const PaperDevice& device, std::ostream* os) { *os << device.keyword; }

bool have(const char* program) {
  const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

bool run(const std::string& command) {
  return std::system((command + " >reader.log 2>&1").c_str()) == 0;
}

struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // 0 black .. 255 white
};

// A binary PGM (P5) or PPM (P6) file of 8-bit samples, as grey levels.
Grey read_netpbm(const fs::path& path) {
  Grey image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic;
  auto skip_comments = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string line;
      std::getline(in, line);
      in >> std::ws;
    }
  };
  skip_comments();
  in >> image.width;
  skip_comments();
  in >> image.height;
  skip_comments();
  in >> maxval;
  in.get();
  if (!in || maxval != 255 || (magic != "P5" && magic != "P6")) return Grey{};
  const int channels = magic == "P6" ? 3 : 1;
  std::vector<unsigned char> raw(size_t(image.width) * image.height * channels);
  in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
  if (!in) return Grey{};
  image.pixels.resize(size_t(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if (channels == 1) {
      image.pixels[i] = raw[i];
    } else {
      const unsigned char* p = &raw[3 * i];
      image.pixels[i] = (unsigned char)((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
  }
  return image;
}

// The share of the drawing that carries ink: the box around all ink (the
// page border of the examples) is cut into cells along its sides, and a
// cell counts when any pixel in it is not white. The cells make the share
// independent of line widths and of the reader's resolution.
double ink_share(const Grey& image) {
  auto inked = [&](int x, int y) { return image.pixels[size_t(y) * image.width + x] < 235; };
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (inked(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return 0.0;
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  const int cols = bw >= bh ? 72 : 51, rows = bw >= bh ? 51 : 72;
  int cells = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int cx0 = x0 + c * bw / cols, cx1 = x0 + (c + 1) * bw / cols;
      const int cy0 = y0 + r * bh / rows, cy1 = y0 + (r + 1) * bh / rows;
      bool any = false;
      for (int y = cy0; y < cy1 && !any; ++y)
        for (int x = cx0; x < cx1 && !any; ++x) any = inked(x, y);
      cells += any;
    }
  return double(cells) / double(rows * cols);
}

// Renders an applet's paint method onto a white image and writes it as a
// grey PGM. An Applet cannot be constructed without a display, so the
// instance is allocated without its constructor: paint needs nothing of it.
const char* const kAppletRenderer = R"(
import java.awt.*;
import java.awt.image.BufferedImage;
import java.io.*;
import java.lang.reflect.Field;

public class RenderApplet {
  public static void main(String[] args) throws Exception {
    Field f = sun.misc.Unsafe.class.getDeclaredField("theUnsafe");
    f.setAccessible(true);
    sun.misc.Unsafe unsafe = (sun.misc.Unsafe) f.get(null);
    for (int i = 0; i + 3 < args.length; i += 4) {
      Class<?> c = Class.forName(args[i]);
      int w = Integer.parseInt(args[i + 1]), h = Integer.parseInt(args[i + 2]);
      BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_BYTE_GRAY);
      Graphics2D g = image.createGraphics();
      g.setColor(Color.WHITE);
      g.fillRect(0, 0, w, h);
      g.setColor(Color.BLACK);
      Object applet = unsafe.allocateInstance(c);
      c.getMethod("paint", Graphics.class).invoke(applet, g);
      try (OutputStream out = new BufferedOutputStream(new FileOutputStream(args[i + 3]))) {
        out.write(("P5\n" + w + " " + h + "\n255\n").getBytes("US-ASCII"));
        byte[] row = new byte[w];
        for (int y = 0; y < h; ++y) {
          image.getRaster().getDataElements(0, y, w, 1, row);
          out.write(row);
        }
      }
    }
  }
}
)";

class PaperDevicesTest : public VeltraTest, public ::testing::WithParamInterface<PaperDevice> {
 protected:
  // Writes every example on the device; the files are <example>.<extension>.
  void write_examples(const PaperDevice& device) {
    for (const Example& e : kExamples) {
      fresh_state();
      metafl(device.keyword);
      if (device.reversed) screen_mode_state().requested = 2;
      setpag("da4l");
      const std::string file = std::string(e.name) + "." + device.extension;
      setfil(file.c_str());
      stdout_of(e.run);
      ASSERT_TRUE(fs::exists(file)) << file;
    }
  }

  // Renders every example's file of the device into <example>.<extension>.pgm.
  void render(const PaperDevice& device) {
    const std::string ext = device.extension;
    switch (device.reader) {
      case Reader::PostScript:
        for (const Example& e : kExamples)
          ASSERT_TRUE(run(std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r60 "
                                      "-sOutputFile=") + e.name + "." + ext + ".pgm " + e.name +
                          "." + ext))
              << read_file("reader.log");
        break;
      case Reader::Pdf:
        for (const Example& e : kExamples)
          ASSERT_TRUE(pdf_to_pgm(std::string(e.name) + "." + ext, std::string(e.name) + "." + ext));
        break;
      case Reader::Office: {
        // One office start converts every file; its own profile keeps it
        // apart from other office processes.
        std::string files;
        for (const Example& e : kExamples) files += std::string(" ") + e.name + "." + ext;
        fs::create_directories("office");
        ASSERT_TRUE(run("soffice -env:UserInstallation=file://" + (dir_ / "profile").string() +
                        " --headless --convert-to pdf --outdir office" + files))
            << read_file("reader.log");
        for (const Example& e : kExamples)
          ASSERT_TRUE(pdf_to_pgm("office/" + std::string(e.name) + ".pdf",
                                 std::string(e.name) + "." + ext))
              << "office did not convert " << e.name << "." << ext << ": " << read_file("reader.log");
        break;
      }
      case Reader::Applet: {
        fs::create_directories("classes");
        std::ofstream("classes/RenderApplet.java") << kAppletRenderer;
        std::string sources = " classes/RenderApplet.java", args;
        for (const Example& e : kExamples) {
          const std::string file = std::string(e.name) + "." + ext;
          const std::string source = read_file(file);
          const bool landscape = source.find("// Size   : 853 603") != std::string::npos;
          fs::copy_file(file, "classes/" + std::string(e.name) + ".java");
          sources += " classes/" + std::string(e.name) + ".java";
          args += std::string(" ") + e.name + (landscape ? " 853 603 " : " 603 853 ") + file + ".pgm";
        }
        ASSERT_TRUE(run("javac -nowarn -Xlint:none -d classes" + sources)) << read_file("reader.log");
        ASSERT_TRUE(run("java -Djava.awt.headless=true -cp classes RenderApplet" + args))
            << read_file("reader.log");
        break;
      }
      case Reader::Pixmap:
        for (const Example& e : kExamples)
          fs::copy_file(std::string(e.name) + "." + ext, std::string(e.name) + "." + ext + ".pgm");
        break;
    }
  }

  static bool pdf_to_pgm(const std::string& pdf, const std::string& name) {
    return run("pdftoppm -gray -r 60 -aa no -aaVector no -singlefile " + pdf + " " + name) &&
           fs::exists(name + ".pgm");
  }

  // Skips, or fails on CI, when a reader the device needs is missing.
  static bool readers_missing(const PaperDevice& device, std::string* which) {
    std::vector<const char*> needed = {"gs"};
    if (device.reader == Reader::Pdf || device.reader == Reader::Office) needed.push_back("pdftoppm");
    if (device.reader == Reader::Office) needed.push_back("soffice");
    if (device.reader == Reader::Applet) needed.push_back("javac"), needed.push_back("java");
    for (const char* program : needed)
      if (!have(program)) return *which = program, true;
    return false;
  }
};

TEST_P(PaperDevicesTest, InkOfEveryExampleAsOnPostScript) {
  const PaperDevice& device = GetParam();
  std::string missing;
  if (readers_missing(device, &missing)) VELTRA_MISSING_READER(missing << " is not installed");
  ASSERT_NO_FATAL_FAILURE(write_examples(kReference));
  ASSERT_NO_FATAL_FAILURE(write_examples(device));
  ASSERT_NO_FATAL_FAILURE(render(kReference));
  ASSERT_NO_FATAL_FAILURE(render(device));
  for (const Example& e : kExamples) {
    const std::string name = std::string(e.name) + ".";
    const Grey reference = read_netpbm(name + kReference.extension + ".pgm");
    const Grey page = read_netpbm(name + device.extension + ".pgm");
    ASSERT_FALSE(reference.pixels.empty()) << e.name;
    ASSERT_FALSE(page.pixels.empty()) << e.name << "." << device.extension;
    const double want = ink_share(reference), got = ink_share(page);
    EXPECT_GT(want, 0.02) << e.name << ": the PostScript page is nearly empty";
    EXPECT_NEAR(got, want, 0.3 * want)
        << "example_" << e.name << " on " << device.keyword << ": ink on " << got * 100
        << "% of the page, on PostScript " << want * 100 << "%";
  }
}

// Grey level of a table entry, 0 black .. 255 white.
int grey_of(unsigned rgb) {
  return int((299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF)) / 1000);
}

// On every device that draws on white and for every colour table, the
// foreground (what axes and texts use), color("fore") and color("white")
// are dark, and color("back") is the white of the paper.
TEST_F(VeltraTest, PaperDevicesDrawEveryTableWithDarkInk) {
  const char* const devices[] = {"post", "cgm", "wmf", "java"};
  const char* const tables[] = {"small", "rainbow",  "spectrum", "grey",       "rrainbow",
                                "rspectrum", "rgrey", "vga", "temperature"};
  for (const char* device : devices) {
    fresh_state();
    metafl(device);
    setfil((std::string("tables.") + device).c_str());
    stdout_of([] { velini(); });
    for (const char* table : tables) {
      setvlt(table);
      const ColourState& c = colour_state();
      const std::string where = std::string(device) + ", " + table;
      EXPECT_LT(grey_of(c.table[c.current]), 100) << where << ": the foreground after setvlt";
      color("fore");
      EXPECT_LT(grey_of(c.table[c.current]), 100) << where << ": color(\"fore\")";
      color("white");
      EXPECT_LT(grey_of(c.table[c.current]), 100) << where << ": color(\"white\")";
      color("back");
      EXPECT_GT(grey_of(c.table[c.current]), 200) << where << ": color(\"back\")";
    }
    stdout_of([] { velfin(); });
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, PaperDevicesTest, ::testing::ValuesIn(kPaperDevices),
                         [](const auto& info) { return std::string(info.param.keyword); });

}  // namespace
}  // namespace veltra::test
