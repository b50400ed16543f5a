// Device table, output file names and versions, the 80-column output
// record, the installation directory and the date strings.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "fixture.h"
#include "kernel/record.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

// The record file of recorded(), for the writers below.
RecordFile* active_record = nullptr;
// The writers down to write_text use active_record without a check. It is set just while
// recorded() runs its function, so they may be called only from inside that function.
void put_chars(const char* text, int n) { active_record->put_chars(text, n); }
void put_tokens(const char* text, int n) { active_record->put_tokens(text, n); }
void put_int_token(int value) { active_record->put_int_token(value); }
void put_point_tokens(int x, int y, char op) { active_record->put_point_tokens(x, y, op); }
void put_point_run(const int* xs, const int* ys, int n, char op) {
  active_record->put_point_run(xs, ys, n, op);
}
void write_text(const char* text) { active_record->write_text(text); }

class FilesTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    check_level(0, 0, "files");
  }

  // Runs f with the output record going to a fresh file for the device
  // code, flushes and closes the record, and returns the file's bytes.
  template <typename F>
  static std::string recorded(int code, F f) {
    // The code does no more here than choose the kind: 211 gives a binary record file, any other
    // value, such as 201 or 501, a text one.
    RecordFile file;
    EXPECT_TRUE(file.open("record.out", code == 211 ? RecordFile::Kind::Binary : RecordFile::Kind::Text));
    active_record = &file;
    f();
    // The record file is a local, so the pointer to it is cleared before the function returns.
    active_record = nullptr;
    // Closing writes out the pending record, with its line feed or its padding, so the file must
    // not be read earlier.
    EXPECT_TRUE(file.close());
    return read_file("record.out");
  }

  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each step takes the text up to the next line feed and goes on behind it. For "a\nb\n" this
    // gives a and b and leaves start at 4, the length of the text; a tail without a line feed
    // would leave start short of it and fail the check below.
    for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
      lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "the text does not end in a line feed";
    return lines;
  }

  // apply_file_policy rewrites the name in place, so the parameter is a copy. Its result is
  // dropped here; tests that expect a refusal call it directly.
  static std::string versioned(std::string name) {
    apply_file_policy(name);
    return name;
  }

  // A whole plot run on a device with standard output captured.
  static std::string run_on(const char* device) {
    return stdout_of([&] {
      metafl(device);
      velini();
      line(100, 100, 900, 700);
      velfin();
    });
  }
};

TEST_F(FilesTest, VersionNumbersForExistingNames) {
  EXPECT_EQ(versioned("veltra.psc"), "veltra.psc");
  touch("veltra.psc");
  EXPECT_EQ(versioned("veltra.psc"), "veltra_1.psc");
  touch("veltra_1.psc");
  EXPECT_EQ(versioned("veltra.psc"), "veltra_2.psc");
  // The stem and the number share eight characters. "_9" leaves six letters of veltra, "_10"
  // leaves five, giving veltr_10, and "_100" leaves four, giving velt_100.
  for (int n = 2; n <= 9; ++n) touch("veltra_" + std::to_string(n) + ".psc");
  EXPECT_EQ(versioned("veltra.psc"), "veltr_10.psc");
  for (int n = 10; n <= 99; ++n) touch("veltr_" + std::to_string(n) + ".psc");
  EXPECT_EQ(versioned("veltra.psc"), "velt_100.psc");
  // A gap is filled first.
  fs::remove("veltra_4.psc");
  // The lowest free number wins, not the one after the highest: with 4 removed the search stops
  // there, although versions up to 99 exist.
  EXPECT_EQ(versioned("veltra.psc"), "veltra_4.psc");
}

TEST_F(FilesTest, VersionNineThousandNineHundredNinetyNineIsTheLast) {
  touch("veltra.psc");
  // Builds the same names the policy would choose. For 7 the suffix "_7" leaves six letters,
  // veltra_7; for 1234 the suffix "_1234" leaves three, vel_1234. Number 9999 is left free for the
  // next check.
  for (int n = 1; n <= 9998; ++n) {
    std::string suffix(1, '_');
    suffix += std::to_string(n);
    touch(std::string("veltra").substr(0, 8 - suffix.size()) + suffix + ".psc");
  }
  EXPECT_EQ(versioned("veltra.psc"), "vel_9999.psc");
  touch("vel_9999.psc");
  // No version is left: the message, and the caller goes on.
  std::string name = "veltra.psc";
  // A refusal returns false and leaves the name as it was, so the later warning can still quote
  // the name that was asked for.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(apply_file_policy(name)); }),
            "More than 9999 file versions!\n");
  EXPECT_EQ(name, "veltra.psc");
  // A run writes nothing, says so and ends as usual.
  const std::string out = run_on("post");
  // Both messages must open the output in this order: the policy speaks first, then velini warns
  // about the file it could not get.
  EXPECT_EQ(out.find("More than 9999 file versions!\n <<<< Warning  36: File error in velini!   "
                     "(veltra.psc)\n"),
            0u)
      << out;
  EXPECT_NE(out.find("\n <<  Metafile: " + std::string(48, ' ') + "  <<\n"), std::string::npos)
      << out;
  EXPECT_EQ(g().kernel.level, 0);
  // The content from touch is still there, so running out of versions does not fall back to
  // overwriting the first file.
  EXPECT_EQ(read_file("veltra.psc"), "x");
}

TEST_F(FilesTest, VersionNumbersKeepDirectoryAndExtension) {
  fs::create_directories("dir.x");
  fs::create_directories("sub");
  touch("dir.x/plot");
  touch("sub/veltra.psc");
  touch("longfilename.java");
  touch("sub/abcdefghij");
  touch("short");
  touch("a.b.c");
  // The eight-character limit applies to the last path part without its extension. "plot_1" has
  // six characters, so nothing is cut and the directory stays whole.
  EXPECT_EQ(versioned("dir.x/plot"), "dir.x/plot_1");       // the dot is in the directory
  EXPECT_EQ(versioned("sub/veltra.psc"), "sub/veltra_1.psc");
  EXPECT_EQ(versioned("longfilename.java"), "longfi_1.java");  // eight characters before the dot
  // Without an extension the number goes at the end: the ten letters are cut to six, and "_1"
  // fills up the eight.
  EXPECT_EQ(versioned("sub/abcdefghij"), "sub/abcdef_1");
  EXPECT_EQ(versioned("short"), "short_1");
  EXPECT_EQ(versioned("a.b.c"), "a.b_1.c");                    // the last dot counts
  // No such file exists, so the name comes back unchanged.
  EXPECT_EQ(versioned("sub/missing.psc"), "sub/missing.psc");
}

TEST_F(FilesTest, FilePolicyDeleteAndStop) {
  touch("veltra.psc");
  // Policy 1 removes the old file while the name is being checked, before any new file is opened;
  // the next two expectations show the kept name and the empty place.
  g().device.file_policy = 1;
  EXPECT_EQ(versioned("veltra.psc"), "veltra.psc");
  EXPECT_FALSE(fs::exists("veltra.psc"));
  touch("veltra.psc");
  g().device.file_policy = 2;
  std::string name = "veltra.psc";
  // This message has no line feed at its end, unlike the one about too many versions, so whatever
  // is printed next follows on the same line.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(apply_file_policy(name)); }), "File veltra.psc does exist");
  EXPECT_TRUE(fs::exists("veltra.psc"));
  // A new file replaces the existing one under policy 1.
  g().device.file_policy = 1;
  // The stream function applies the policy itself. The old file still exists at this point, since
  // the stop policy left it alone.
  FILE* file = create_output_stream(name, false);
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_EQ(name, "veltra.psc");
  EXPECT_EQ(read_file("veltra.psc"), "new");
}

TEST_F(FilesTest, EveryDeviceNamesItsFileAndOpensItWhenItsDriverWritesFromTheStart) {
  struct Case {
    const char* keyword;
    const char* name;
    bool created_at_velini;  // record and binary files; images come at velfin
  };
  const Case cases[] = {
      {"tekt", "veltra.tek", true},  {"vt34", "veltra.", true},    {"ln03", "veltra.ln3", true},
      {"gksl", "veltra.met", true},  {"cgm", "veltra.cgm", true},  {"wmf", "veltra.wmf", true},
      {"kyoc", "veltra.kyo", true},  {"hpgl", "veltra.hpg", true}, {"hpa1", "veltra.hpg", true},
      {"post", "veltra.psc", true},  {"pscl", "veltra.psc", true}, {"pdf", "veltra.pdf", true},
      {"tiff", "veltra.tif", false}, {"imag", "veltra.img", false}, {"png", "veltra.png", false},
      {"ppm", "veltra.ppm", false},  {"java", "veltra.java", true},
  };
  // Existence is checked between velini and velfin, which is what tells the drivers that write as
  // they go from those that write at the end.
  for (const Case& c : cases) {
    stdout_of([&] {
      metafl(c.keyword);
      velini();
    });
    EXPECT_EQ(g().device.output_name, c.name) << c.keyword;
    EXPECT_EQ(fs::exists(c.name), c.created_at_velini) << c.keyword;
    stdout_of([] { velfin(); });
    // Some devices share a name, post and pscl for example, or hpgl and hpa1. A file left behind
    // would give the second of them a versioned name.
    fs::remove(c.name);
  }
  // Named-only files are versioned too, but not created before velfin.
  touch("veltra.png");
  stdout_of([] {
    metafl("png");
    velini();
  });
  // The version is settled at velini although the file comes at velfin, so output_name already
  // differs from the plain name while nothing new is in the folder.
  EXPECT_EQ(g().device.output_name, "veltra_1.png");
  EXPECT_FALSE(fs::exists("veltra_1.png"));
  stdout_of([] { velfin(); });
  EXPECT_TRUE(fs::exists("veltra_1.png"));
}

TEST_F(FilesTest, TerminalDevicesKeepTheirEmptyFilesAndTheProtocolNamesNone) {
  struct Case {
    const char* keyword;
    const char* name;
    const char* second;  // the next run's version of the name
  };
  // The name veltra. has a dot with nothing after it. The number still goes before the dot, giving
  // veltra_1.
  const Case cases[] = {
      {"tekt", "veltra.tek", "veltra_1.tek"},
      {"vt34", "veltra.", "veltra_1."},
      {"ln03", "veltra.ln3", "veltra_1.ln3"},
  };
  const std::string no_file = "\n <<  Metafile: " + std::string(48, ' ') + "  <<\n";
  for (const Case& c : cases) {
    // The first run's empty file stays, so it counts as existing and pushes the second run to the
    // next version.
    for (const char* name : {c.name, c.second}) {
      const std::string out = stdout_of([&] {
        metafl(c.keyword);
        velini();
        velfin();
      });
      EXPECT_TRUE(fs::exists(name)) << c.keyword << " " << name;
      EXPECT_EQ(read_file(name), "") << c.keyword << " " << name;
      EXPECT_NE(out.find(no_file), std::string::npos) << c.keyword << out;
    }
    fs::remove(c.name);
    fs::remove(c.second);
  }
}

TEST_F(FilesTest, TextWrittenBetweenRecordsKeepsItsPlace) {
  // The pending tokens "a b " get their line feed before "line" is written, and "c " then begins a
  // new record.
  EXPECT_EQ(recorded(501, [] {
              write_text("header\n");
              put_tokens("a b ", 4);
              write_text("line\n");  // ends the pending record first
              put_tokens("c ", 2);
            }),
            "header\na b \nline\nc \n");
  // Text longer than the buffer goes out in order with what is buffered.
  const std::string big(3 * kLinesCapacity, 'x');
  // write_text adds no line feed of its own and its length does not count towards a record. That
  // is why "b " follows the long text directly and then gets the line feed from closing.
  EXPECT_EQ(recorded(501, [&] {
              put_tokens("a ", 2);
              write_text(big.c_str());
              put_tokens("b ", 2);
            }),
            "a \n" + big + "b \n");
}

TEST_F(FilesTest, PutTokensNeverSplitsAWordOrExceedsARecord) {
  std::vector<std::string> words;
  const std::string out = recorded(501, [&] {
    for (int i = 0; i < 300; ++i) {
      char command[32];
      // The fixed width puts runs of blanks before short numbers. These must vanish from the
      // output, while the words, kept separately below, must come back in the same order.
      std::snprintf(command, sizeof command, "%5d %5d d ", i * 37 % 4000, -i * 11);
      put_tokens(command, int(std::strlen(command)));
      words.push_back(std::to_string(i * 37 % 4000));
      words.push_back(std::to_string(-i * 11));
      words.push_back("d");
    }
  });
  std::vector<std::string> seen;
  const std::vector<std::string> lines = lines_of(out);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u);
    if (&line != &lines.back()) {
      // The longest token is "-3289 " with six characters. A record ends when the next token would
      // pass 80, so it must already hold at least 75; only the last record may be shorter.
      EXPECT_GT(line.size(), 74u) << "records are filled";
    }
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), ' ') << "a word was split: " << line;
    EXPECT_EQ(line.find("  "), std::string::npos) << line;
    EXPECT_NE(line.front(), ' ') << line;
    std::istringstream in(line);
    // Reading the words back over all lines shows that none was lost, doubled or reordered at a
    // record change.
    for (std::string word; in >> word;) seen.push_back(word);
  }
  EXPECT_EQ(seen, words);
}

TEST_F(FilesTest, PointRunsAgreeWithPrintfBelowOneHundredThousand) {
  // Every coordinate a point run writes through its token table (a point
  // takes it when both its coordinates are below 10000), and the
  // five-digit ones beyond it, in runs of 100 points.
  std::string expected;
  int fill = 0;
  auto expect = [&](const char* token) {
    const int n = int(std::strlen(token));
    // This is the placing rule in its plain form: at fill 76 a token of 4 makes exactly 80 and
    // stays, at fill 78 it would make 82 and starts a new record.
    if (fill > 0 && fill + n > 80) expected += '\n', fill = 0;
    expected += token;
    fill += n;
  };
  constexpr int kValues = 100000, kRun = 100;
  const std::string out = recorded(501, [&] {
    int xs[kRun], ys[kRun];
    for (int start = 0; start < kValues; start += kRun) {
      // x counts up while y counts down and wraps every 10000, so y stays below 10000: for 12345
      // the pair is 12345 and 7654. From 10000 on, points mix a long x with a short y.
      for (int k = 0; k < kRun; ++k) xs[k] = start + k, ys[k] = 9999 - (start + k) % 10000;
      // One call writes x, y and the operator for each point of the run, which is why the loop
      // below expects three tokens per value.
      put_point_run(xs, ys, kRun, 'd');
    }
  });
  for (int v = 0; v < kValues; ++v) {
    char token[16];
    std::snprintf(token, sizeof token, "%d ", v);
    expect(token);
    std::snprintf(token, sizeof token, "%d ", 9999 - v % 10000);
    expect(token);
    expect("d ");
  }
  expected += '\n';
  EXPECT_EQ(out, expected);
}

TEST_F(FilesTest, EveryTokenWriterPlacesTokensAsOneRuleOverManyBlocks) {
  // Tokens of every writer, short and long numbers, over several blocks
  // of buffered output, against the rule: a token that does not fit the
  // record starts the next one.
  std::string expected;
  int fill = 0;
  auto expect = [&](const std::string& token) {
    if (fill > 0 && fill + int(token.size()) > 80) expected += '\n', fill = 0;
    expected += token;
    fill += int(token.size());
  };
  unsigned seed = 7;
  // The fixed seed repeats the same sequence in each run, so a failure can be reproduced. The
  // unsigned product wraps by definition, and the shift leaves 24 bits, so the result is not
  // negative and can be used as an index after %.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, int(seed >> 8); };
  const std::string out = recorded(501, [&] {
    for (int round = 0; round < 4000; ++round) {
      int xs[8], ys[8];
      // Every digit count, and the values on either side of each change.
      static const int kEdges[] = {0, 9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, -1};
      auto edge = [&] { return kEdges[next() % int(std::size(kEdges))]; };
      for (int k = 0; k < 8; ++k) {
        const bool wide = next() % 13 == 0, at_edge = next() % 5 == 0;
        const int limit = next() % 4 == 0 ? 100000 : 10000;  // most device points have four digits
        // The wide values reach from -4194304 to 12582911, which brings in minus signs and up to
        // eight digits. Edge values are drawn first and win over wide ones.
        xs[k] = at_edge ? edge() : wide ? next() - (1 << 22) : next() % limit;
        ys[k] = at_edge ? edge() : next() % (wide ? 2000000000 : 10000);
      }
      // The first point goes through the single writer and the other seven through a run, so both
      // must leave the fill count right for the other.
      put_point_tokens(xs[0], ys[0], 'u');
      put_point_run(xs + 1, ys + 1, 7, 'd');
      put_int_token(-round);
      put_tokens("p ", 2);
      for (int k = 0; k < 8; ++k) {
        expect(std::to_string(xs[k]) + " ");
        expect(std::to_string(ys[k]) + " ");
        expect(k == 0 ? "u " : "d ");
      }
      // The order here must follow the calls above: the eight points, then the number, then the "p
      // " token.
      expect(std::to_string(-round) + " ");
      expect("p ");
    }
  });
  expected += '\n';
  // Makes sure the output really ran through the buffer several times; with less, the comparison
  // would say little about the places where one block ends and the next begins.
  ASSERT_GT(out.size(), size_t(4 * kLinesCapacity));
  EXPECT_EQ(out, expected);
}

TEST_F(FilesTest, PutTokensDropsBlankRunsAndTheUnterminatedTail) {
  // The count of 15 takes in the final blank, which is what completes the token "u".
  EXPECT_EQ(recorded(501, [] { put_tokens("   12    345 u ", 15); }), "12 345 u \n");
  EXPECT_EQ(recorded(501, [] { put_tokens("abc def", 7); }), "abc \n");
  // Within the first five characters "cd" has no blank after it, so it counts as unfinished and is
  // dropped, even though the string goes on.
  EXPECT_EQ(recorded(501, [] { put_tokens("ab cd ef ", 5); }), "ab \n");  // only n characters count
  // Without a complete token no record is begun, so closing adds no line feed either.
  EXPECT_EQ(recorded(501, [] { put_tokens("nothing", 7); }), "");
}

TEST_F(FilesTest, PutCharsFillsRecordsOfExactlyEightyCharacters) {
  const std::string a78(78, 'a');
  EXPECT_EQ(recorded(201, [&] {
              // The record holds 78 + 2 = 80 characters and stays open until "d" would make it 81.
              // The line feed is not part of the 80.
              put_chars(a78.c_str(), 78);
              put_chars("bc", 2);  // exactly 80: still the same record
              put_chars("d", 1);
              put_chars("  e", 3);  // blanks are kept by put_chars
            }),
            a78 + "bc\nd  e\n");
  // A word that does not fit starts a new record.
  EXPECT_EQ(recorded(501, [&] {
              // Both writers share one fill count: 78 from put_chars plus 4 from put_tokens makes
              // 82, so the token moves to a new record.
              put_chars(a78.c_str(), 78);
              put_tokens("xyz ", 4);
            }),
            a78 + "\nxyz \n");
}

TEST_F(FilesTest, TextsLongerThanARecordAreSplitWithoutOverrun) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += char('A' + i % 26);
  // The 200 letters need three records of 80, 80 and 40 characters.
  const std::string expected = text.substr(0, 80) + "\n" + text.substr(80, 80) + "\n" + text.substr(160) + "\n";
  EXPECT_EQ(recorded(201, [&] { put_chars(text.c_str(), int(text.size())); }), expected);
  // The long text does not fit behind "12", so that record is ended first and the split starts at
  // the beginning of a new one.
  EXPECT_EQ(recorded(201, [&] {
              put_chars("12", 2);
              put_chars(text.c_str(), int(text.size()));
            }),
            "12\n" + expected);
  const std::string word = text + " ";
  // A token is split just when it is longer than a whole record. Its last piece is 40 letters and
  // a blank, 41 characters, so "q " still fits behind it.
  EXPECT_EQ(recorded(501, [&] {
              put_tokens("p ", 2);
              put_tokens(word.c_str(), int(word.size()));
              put_tokens("q ", 2);
            }),
            "p \n" + text.substr(0, 80) + "\n" + text.substr(80, 80) + "\n" + text.substr(160) + " q \n");
}

TEST_F(FilesTest, CgmWritesEightyByteRecordsPaddedAtTheEnd) {
  std::string bytes;
  // The values wrap past 255, so zeros and line feeds really occur: i = 0 gives 0, and i = 38
  // gives 266 - 256 = 10. Lengths must therefore come from the count, not from a terminator.
  for (int i = 0; i < 90; ++i) bytes += char(i * 7);  // binary, with line feeds and zeros
  const std::string out = recorded(211, [&] {
    put_chars(bytes.data(), 30);
    put_chars(bytes.data() + 30, 30);
    // This piece crosses the record end: 60 + 30 = 90, so 20 bytes fill the first record and 10
    // open the second. The binary kind splits it there without a line feed, and closing pads the
    // second record with 70 blanks to 160 bytes.
    put_chars(bytes.data() + 60, 30);
  });
  ASSERT_EQ(out.size(), 160u);
  EXPECT_EQ(out.substr(0, 90), bytes);
  EXPECT_EQ(out.substr(90), std::string(70, ' '));

  // Longer than two records in one call, and an exactly full last record.
  std::string long_text(240, 'c');
  // 240 is exactly three records, so closing must not add a fourth one made of padding.
  const std::string full = recorded(211, [&] { put_chars(long_text.data(), 240); });
  EXPECT_EQ(full, long_text);
  EXPECT_EQ(recorded(211, [] {}), "");
}

TEST_F(FilesTest, SetfilNamesTheNextRuns) {
  setfil("mine.psc");
  std::string out = run_on("post");
  EXPECT_TRUE(fs::exists("mine.psc"));
  EXPECT_NE(out.find("Metafile: mine.psc "), std::string::npos) << out;
  // The name from setfil outlasts the run, so the second run meets the first one's file and is
  // versioned like any default name.
  out = run_on("post");
  EXPECT_TRUE(fs::exists("mine_1.psc"));
  EXPECT_NE(out.find("Metafile: mine_1.psc "), std::string::npos) << out;
  setfil("");
  out = run_on("post");
  EXPECT_TRUE(fs::exists("veltra.psc"));
  EXPECT_NE(out.find("Metafile: veltra.psc "), std::string::npos) << out;
  EXPECT_EQ(fs::exists("mine_2.psc"), false);
}

TEST_F(FilesTest, SetfilIsRefusedInsideARunAndForDirectories) {
  metafl("post");
  velini();
  // velini has raised the level to 1, and setfil asks for level 0. The call must change nothing:
  // the open run keeps its file and no name is stored for later runs.
  std::string out = stdout_of([] { setfil("late.psc"); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in setfil!   (   1)\n");
  stdout_of([] { velfin(); });
  EXPECT_TRUE(fs::exists("veltra.psc"));
  EXPECT_EQ(g().device.user_file_name, "");
  out = stdout_of([] { setfil("plots/"); });
  // A name that ends in a slash has no file part, so it is refused at once instead of failing when
  // the run opens its file.
  EXPECT_EQ(out, " <<<< Warning  37: Incorrect filename in setfil!   (plots/)\n");
  EXPECT_EQ(g().device.user_file_name, "");
}

TEST_F(FilesTest, UnopenableOutputFileWarnsAndTheRunGoesOn) {
  setfil("no/such/dir/out.psc");
  metafl("post");
  const std::string start = stdout_of([] { velini(); });
  EXPECT_EQ(start, " <<<< Warning  36: File error in velini!   (no/such/dir/out.psc)\n");
  // The level rises as in any other run, so the drawing calls below are accepted and give no level
  // warnings, although there is no file to receive them.
  EXPECT_EQ(g().kernel.level, 1);
  const std::string end = stdout_of([] {
    line(0, 0, 2000, 1500);
    pagera();
    setclr(50);
    velfin();
  });
  EXPECT_EQ(g().kernel.level, 0);
  EXPECT_NE(end.find("\n <<  Metafile: " + std::string(48, ' ') + "  <<\n"), std::string::npos) << end;
  EXPECT_EQ(end.find("out.psc"), std::string::npos) << end;
  // The failed open is the one warning of the run: neither the drawing calls nor velfin report the
  // absent file again.
  EXPECT_NE(end.find("Warnings: 1 "), std::string::npos) << end;
  // The next run writes again.
  setfil("");
  // After the failed run a new one must be able to start and write, so no trace of the failure may
  // be left in the device state.
  run_on("post");
  EXPECT_TRUE(fs::exists("veltra.psc"));
}

TEST_F(FilesTest, DateAndTimeStrings) {
  EXPECT_STREQ(date_string(), "15.01.2027");
  EXPECT_STREQ(time_string(), "08:00:00");
  ::setenv("SOURCE_DATE_EPOCH", "1709251199", 1);  // 29.02.2024 23:59:59
  // The second pair of checks differs from the first within one process, so the strings follow the
  // variable at each call instead of keeping a first value. It is the last second of a leap day,
  // in UTC.
  EXPECT_STREQ(date_string(), "29.02.2024");
  EXPECT_STREQ(time_string(), "23:59:59");
}

TEST_F(FilesTest, InstallDirectoryFromTheEnvironment) {
  const char* old = std::getenv("VELTRA");
  // setenv may invalidate the pointer from getenv, so the text is copied before the variable is
  // changed.
  const std::string saved = old ? old : "";
  ::setenv("VELTRA", "/opt/veltra-data", 1);
  EXPECT_EQ(install_directory("VELTRA"), "/opt/veltra-data");
  ::unsetenv("VELTRA");
  // For VELTRA itself there is a default when the variable is unset; the check on another name
  // below shows that it has none.
  EXPECT_FALSE(install_directory("VELTRA").empty());
  ::unsetenv("VELTRA_TEST_NO_SUCH_VARIABLE");
  EXPECT_EQ(install_directory("VELTRA_TEST_NO_SUCH_VARIABLE"), "");
  ::setenv("VELTRA_TEST_OTHER", "/elsewhere", 1);
  EXPECT_EQ(install_directory("VELTRA_TEST_OTHER"), "/elsewhere");
  ::unsetenv("VELTRA_TEST_OTHER");
  // Put back just when the variable was set at the start; otherwise it stays unset, as it was
  // found.
  if (old) ::setenv("VELTRA", saved.c_str(), 1);
}

}  // namespace
}  // namespace veltra::test
