// statgen through its real program: the dialogue, the file it writes, and bad answers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/gamedir.h"
#include "fixtures/programrun.h"
#include "tools/statgen.h"
#include "tools/testing/toolrun.h"

namespace {

using tools::runtool;

const char* const dialogue =
    "Generate a character stats file (.DAT)\n"
    "Enter filename: "
    "Enter chracter's name: "
    "Enter starting state at Level 1\n"
    "Seperated with spaces and of the form\n"
    "maxHP maxMP str end mag mgr hit% dod% mbl fer rea\n"
    ":\n"
    "Base state defined\n"
    "Now defining advancement stages\n"
    "Now at Level 1\n"
    "===============\n"
    "Enter min advancement\n"
    ":Enter max advancement\n"
    ":";

// The answers of the golden file: a name longer than 8 letters, a negative value, gains that
// fall (mag), a max below the min (mgr) and a FER pair too wide for its column.
const char* const goldenanswers =
    "hero.dat Alexandrina\n"
    "120 15 12 10 8 7 85 -5 4 6 10\n"
    "9999 999 99 95 2 110 99 40 80 90 250\n"
    "12000 1500 140 90 150 -3 99 35 100 2147483647 250\n";

// A statistics file read the way the engine reads one: the name is the first word of line 1,
// line 2 is skipped whole, then blank-separated numbers line by line.
struct statsread {
  std::string error;  // empty when the file has the engine's layout
  std::string name;
  std::int64_t xp = 0;
  std::array<std::int64_t, 11> base{};
  struct gains {
    std::int64_t threshold = 0;
    std::array<std::int64_t, 11> min{}, max{};
  };
  std::vector<gains> lines;  // lines 4 to 102: the 98 level-up lines and the sentinel
};

bool numbers(const std::string& line, std::size_t count, std::vector<std::int64_t>& out) {
  std::istringstream s(line);
  out.clear();
  std::int64_t v;
  while (s >> v) out.push_back(v);
  return s.eof() && out.size() == count;
}

statsread readstats(const std::string& text) {
  statsread r;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      r.error = "last line has no line end";
      return r;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() != 102) {
    r.error = std::to_string(lines.size()) + " lines";
    return r;
  }
  // The engine skips line 2 through a 99-byte buffer and later lines through a 111-byte one.
  if (lines[1].size() >= 98) r.error = "header too long";
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() >= 110) r.error = "line " + std::to_string(i + 1) + " too long";
  std::istringstream first(lines[0]);
  first >> r.name;
  if (r.name.empty() || r.name.size() > 8) r.error = "bad name";

  std::vector<std::int64_t> v;
  if (!numbers(lines[2], 12, v)) r.error = "line 3 does not hold 12 numbers";
  if (!r.error.empty()) return r;
  r.xp = v[0];
  for (int i = 0; i < 11; ++i) r.base[i] = v[1 + i];
  for (std::size_t n = 3; n < lines.size(); ++n) {
    if (!numbers(lines[n], 23, v)) {
      r.error = "line " + std::to_string(n + 1) + " does not hold 23 numbers";
      return r;
    }
    statsread::gains g;
    g.threshold = v[0];
    for (int i = 0; i < 11; ++i) {
      g.min[i] = v[1 + 2 * i];
      g.max[i] = v[2 + 2 * i];
    }
    r.lines.push_back(g);
  }
  return r;
}

std::string answers(const std::string& file, const std::array<std::int64_t, 11>& base,
                    const std::array<std::int64_t, 11>& low,
                    const std::array<std::int64_t, 11>& high) {
  std::string s = file + " Tester\n";
  for (const auto* row : {&base, &low, &high}) {
    for (auto v : *row) s += std::to_string(v) + " ";
    s += "\n";
  }
  return s;
}

TEST(Statgen, GoldenFileForFixedAnswers) {
  fixtures::gamedir dir("statgen");
  auto r = runtool("statgen", {}, goldenanswers, dir.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dialogue);
  EXPECT_EQ(r.err, "");
  // A new file gets the name as the user typed it.
  ASSERT_TRUE(std::filesystem::exists(dir.file("hero.dat")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("HERO.DAT")));
  std::string golden = tools::slurp(std::string(KOLMA_SOURCE_DIR) + "/tools/testdata/hero_golden.dat");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(tools::slurp(dir.file("hero.dat")), golden);
}

TEST(Statgen, FileReadsAsTheEngineReadsIt) {
  fixtures::gamedir dir("statgen");
  ASSERT_EQ(runtool("statgen", {}, goldenanswers, dir.path).status, 0);
  statsread s = readstats(tools::slurp(dir.file("hero.dat")));
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.name, "Alexandr");
  EXPECT_EQ(s.xp, 0);
  EXPECT_EQ(s.base, (std::array<std::int64_t, 11>{120, 15, 12, 10, 8, 7, 85, -5, 4, 6, 10}));

  // Thresholds grow, so each one crossed gives exactly one level-up; the sentinel is never
  // reached.
  for (std::size_t i = 1; i < s.lines.size(); ++i)
    EXPECT_LT(s.lines[i - 1].threshold, s.lines[i].threshold) << "line " << i + 4;
  struct {
    int u;
    std::int64_t xp;
  } thresholds[] = {{1, 35}, {6, 210}, {7, 280}, {13, 700}, {14, 840}, {98, 6799100}, {99, 9999999}};
  for (const auto& t : thresholds) EXPECT_EQ(s.lines[t.u - 1].threshold, t.xp) << "u=" << t.u;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(s.lines[98].min[i], 0);
    EXPECT_EQ(s.lines[98].max[i], 0);
  }

  // The engine's level-up: the roster load takes the level-2 threshold from line 4; reaching
  // level L reads line L + 3. A character that always gains its minimum, from level 1 to 99.
  std::array<std::int64_t, 11> stats = s.base;
  std::int64_t nextxp = s.lines[0].threshold;
  for (int level = 2; level <= 99; ++level) {
    const auto& g = s.lines[level - 1];
    nextxp = g.threshold;
    for (int i = 0; i < 11; ++i) {
      EXPECT_LE(g.min[i], g.max[i]);
      stats[i] += g.min[i];
    }
  }
  EXPECT_EQ(nextxp, 9999999);
  // Line 4's pairs are never applied, so level 99 falls short of the low values by them.
  const std::array<std::int64_t, 11> low = {9999, 999, 99, 95, 2, 110, 99, 40, 80, 90, 250};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(stats[i], low[i] - s.lines[0].min[i]) << "value " << i;
}

TEST(Statgen, GainRules) {
  struct Case {
    const char* what;
    std::int64_t base, low, high;
    std::array<std::int64_t, 8> first4;  // min and max gain of the lines u = 1 to 4
    std::int64_t summin, summax;         // over all 98 lines
  } cases[] = {
      {"low equal to base", 10, 10, 10, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {"low 98 above", 0, 98, 98, {1, 1, 1, 1, 1, 1, 1, 1}, 98, 98},
      {"low 49 above", 0, 49, 49, {0, 0, 1, 1, 0, 0, 1, 1}, 49, 49},
      {"falling values truncate toward zero", 0, -49, -49, {0, 0, -1, -1, 0, 0, -1, -1}, -49, -49},
      {"high below low", 0, 98, 0, {1, 1, 1, 1, 1, 1, 1, 1}, 98, 98},
      {"high below low in part", 0, 49, 30, {0, 0, 1, 1, 0, 0, 1, 1}, 49, 49},
      {"max spread over the lines", 5, 5, 201, {0, 2, 0, 2, 0, 2, 0, 2}, 0, 196},
      {"the whole 32-bit range", -2147483648LL, 2147483647, 2147483647,
       {43826196, 43826196, 43826197, 43826197, 43826197, 43826197, 43826197, 43826197},
       4294967295LL, 4294967295LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("statgen");
    std::array<std::int64_t, 11> base{}, low{}, high{};
    // The value under test in the first and the last column, so no column is special.
    base[0] = base[10] = c.base;
    low[0] = low[10] = c.low;
    high[0] = high[10] = c.high;
    auto r = runtool("statgen", {}, answers("RULES.DAT", base, low, high), dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    statsread s = readstats(tools::slurp(dir.file("RULES.DAT")));
    ASSERT_EQ(s.error, "");
    for (int col : {0, 10}) {
      for (int u = 1; u <= 4; ++u) {
        EXPECT_EQ(s.lines[u - 1].min[col], c.first4[2 * (u - 1)]) << "u=" << u;
        EXPECT_EQ(s.lines[u - 1].max[col], c.first4[2 * (u - 1) + 1]) << "u=" << u;
      }
      std::int64_t summin = 0, summax = 0;
      for (int u = 1; u <= 98; ++u) {
        summin += s.lines[u - 1].min[col];
        summax += s.lines[u - 1].max[col];
        EXPECT_LE(s.lines[u - 1].min[col], s.lines[u - 1].max[col]);
      }
      EXPECT_EQ(summin, c.summin);
      EXPECT_EQ(summax, c.summax);
      EXPECT_EQ(s.lines[0].min[5], 0);  // an untouched column gains nothing
    }
  }
}

TEST(Statgen, BadAnswersLeaveAnOldFileAlone) {
  const std::string lead = "HERO.DAT Hero\n";
  const std::string row = "1 2 3 4 5 6 7 8 9 10 11\n";
  struct Case {
    std::string input;
    const char* message;
  } cases[] = {
      {"", "End of input: nothing written\n"},
      {"HERO.DAT", "End of input: nothing written\n"},
      {lead + "1 2 3 4 5", "End of input: nothing written\n"},
      {lead + row + row, "End of input: nothing written\n"},
      {lead + "1 2 x 4 5 6 7 8 9 10 11\n" + row + row,
       "Value 3 of the level-1 values is not a whole number from -2147483648 to 2147483647: "
       "nothing written\n"},
      {lead + row + "1 2 3 4 5 6 7 8 9 10 12abc\n" + row,
       "Value 11 of the min advancement is not a whole number from -2147483648 to 2147483647: "
       "nothing written\n"},
      {lead + row + row + "2147483648 2 3 4 5 6 7 8 9 10 11\n",
       "Value 1 of the max advancement is not a whole number from -2147483648 to 2147483647: "
       "nothing written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    fixtures::gamedir dir("statgen");
    dir.write("HERO.DAT", "old contents\n");
    auto r = runtool("statgen", {}, c.input, dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(tools::slurp(dir.file("HERO.DAT")), "old contents\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
  }
}

TEST(Statgen, ReplacesAnExistingFileWhateverItsCase) {
  fixtures::gamedir dir("statgen");
  dir.write("hero.dat", "old contents\n");
  std::string input = goldenanswers;
  input.replace(0, 8, "Hero.Dat");
  ASSERT_EQ(runtool("statgen", {}, input, dir.path).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("HERO.DAT")));
  EXPECT_EQ(readstats(tools::slurp(dir.file("hero.dat"))).error, "");
}

TEST(Statgen, FileThatCannotBeOpened) {
  fixtures::gamedir dir("statgen");
  std::filesystem::create_directory(dir.file("sub"));
  std::string input = goldenanswers;
  input.replace(0, 8, "NODIR/HERO.DAT");
  auto r = runtool("statgen", {}, input, dir.file("sub"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, dialogue);
  EXPECT_EQ(r.err, "Failed to open NODIR/HERO.DAT\nReason: No such file or directory\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
}

// Bytes of a typed name that would drive the terminal are shown as their codes.
TEST(Statgen, ControlBytesOfANameAreShownAsCodes) {
  fixtures::gamedir dir("statgen");
  std::string input = goldenanswers;
  input.replace(0, 8, "\x1b]2;t\x07/HERO.DAT");
  auto r = runtool("statgen", {}, input, dir.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Failed to open \\x1B]2;t\\x07/HERO.DAT\nReason: No such file or directory\n");
}

// A name the user types is taken as given: relative to the current directory, absolute, or
// matched without case in its own directory when nothing has it as typed.
TEST(Statgen, NamesAreTakenAsTyped) {
  struct Case {
    const char* what;
    std::string name;     // typed; "@" stands for the scratch directory
    const char* existing;  // a file already there, relative to the scratch directory
    const char* written;   // the file that gets the statistics
  } cases[] = {
      {"up a directory", "../HERO.DAT", nullptr, "HERO.DAT"},
      {"an absolute name", "@/sub/Hero.Dat", nullptr, "sub/Hero.Dat"},
      {"another case in another directory", "../Hero.DAT", "hero.dat", "hero.dat"},
      {"lower case stays lower case", "hero.dat", nullptr, "sub/hero.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("statgen");
    std::filesystem::create_directory(dir.file("sub"));
    if (c.existing) dir.write(c.existing, "old contents\n");
    std::string name = c.name;
    if (name[0] == '@') name = dir.path + name.substr(1);
    std::string input = goldenanswers;
    input.replace(0, 8, name);
    auto r = runtool("statgen", {}, input, dir.file("sub"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readstats(tools::slurp(dir.file(c.written))).name, "Alexandr");
  }
}

// The old statistics file is replaced only by a whole new one: a write-protected file is
// refused, a failed write leaves it as it was, a link leads the new file to its target,
// and the file's permissions stay.
TEST(Statgen, ReplacingTheFile) {
  // About the size of a real file, smaller than a new one, so that a limit between the two
  // lets a truncating writer cut the old file off.
  std::string old;
  while (old.size() < 5261) old += "old line of an earlier statistics file\n";
  for (const tools::replacecase& c : tools::replacecases("Failed to open HERO.DAT\nReason: Permission denied\n",
                                                        "Failed to write HERO.DAT\nReason: File too large\n", 6000)) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("statgen");
    std::string real = tools::placeold(dir, c, "HERO.DAT", old);
    std::string input = goldenanswers;
    input.replace(0, 8, "HERO.DAT");
    auto r = runtool("statgen", {}, input, dir.path, c.unprivileged, c.limit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.status != 0) {
      EXPECT_EQ(tools::slurp(dir.file(real)), old);
    } else {
      EXPECT_EQ(readstats(tools::slurp(dir.file(real))).error, "");
    }
    tools::expectinplace(dir, c, "HERO.DAT", real);
  }
}

}  // namespace

namespace {

// On a terminal a value that is no number is asked for again, with the values after it on
// its line; the end of input still ends the dialogue with nothing written.
TEST(Statgen, OnATerminalABadValueIsAskedForAgain) {
  const std::string row = "1 2 3 4 5 6 7 8 9 10 11\n";
  struct Case {
    const char* what;
    std::string values;  // after the file name and the character's name
    int status;
    const char* err;
  } cases[] = {
      {"typed again", "1 2 x 4 5\n3 4 5 6 7 8 9 10 11\n" + row + row, 0,
       "Value 3 of the level-1 values is not a whole number from -2147483648 to 2147483647: "
       "type it and the values after it again\n"},
      {"the input ends instead", row + "1 2 3 4 5 6 7 8 9 10 y\n", 1,
       "Value 11 of the min advancement is not a whole number from -2147483648 to 2147483647: "
       "type it and the values after it again\n"
       "End of input: nothing written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::gamedir dir("statgenterm");
    std::istringstream in(dir.file("HERO.DAT") + " Hero\n" + c.values);
    std::ostringstream out, err;
    EXPECT_EQ(tools::runstatgen(in, out, err, true), c.status);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(std::filesystem::exists(dir.file("HERO.DAT")), c.status == 0);
    if (c.status == 0) {
      statsread s = readstats(tools::slurp(dir.file("HERO.DAT")));
      EXPECT_EQ(s.error, "");
      EXPECT_EQ(s.base[2], 3);
      EXPECT_EQ(s.base[10], 11);
    }
  }
}

}  // namespace

namespace {

// Gains too wide for their columns: where the padded line would be longer than the engine
// reads, it is written with single blanks; where even that is too long, nothing is written.
TEST(Statgen, LinesStayWithinTheEnginesLength) {
  const std::array<std::int64_t, 11> zero{};
  const std::array<std::int64_t, 11> low4{0, 0, 98000, 98000, 98000, 98000, 0, 0, 98000, 98000, 98000};
  const std::array<std::int64_t, 11> high4{0, 0, 196000, 196000, 196000, 196000, 0, 0, 196000, 196000, 196000};
  const std::array<std::int64_t, 11> issuebase{40, 10, 12, 10, 6, 6, 80, 10, 8, 5, 10};
  const std::array<std::int64_t, 11> issuelow{900000, 200000, 98012, 98010, 98006, 98006,
                                              98080,  98010,  98008, 98005, 98010};
  const std::array<std::int64_t, 11> issuehigh{1900000, 400000, 196012, 196010, 196006, 196006,
                                               196080,  196010, 196008, 196005, 196010};
  struct row {
    const char* what;
    std::string input;
    int status;
    std::string line4;  // the first level-up line as written; "" when nothing is written
    std::string err;
  };
  const row rows[] = {
      {"four-digit gains in seven narrow columns", answers("HERO.DAT", zero, low4, high4), 0,
       "35 0 0 0 0 1000 2000 1000 2000 1000 2000 1000 2000 0 0 0 0 1000 2000 1000 2000 1000 2000", ""},
      {"gains too wide for any spacing", answers("HERO.DAT", issuebase, issuelow, issuehigh), 1, "",
       "Line 4 of the file would be longer than 109 characters, which the engine refuses, even with single "
       "blanks between its values: nothing written\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fixtures::gamedir dir("statgen");
    dir.write("HERO.DAT", "old contents\n");
    auto out = runtool("statgen", {}, r.input, dir.path);
    EXPECT_EQ(out.status, r.status);
    EXPECT_EQ(out.err, r.err);
    std::string text = tools::slurp(dir.file("HERO.DAT"));
    if (r.line4.empty()) {
      EXPECT_EQ(text, "old contents\n");
      continue;
    }
    statsread s = readstats(text);
    EXPECT_EQ(s.error, "");
    std::istringstream lines(text);
    std::string line;
    for (int n = 0; n < 4; ++n) std::getline(lines, line);
    EXPECT_EQ(line, r.line4);
  }
}

}  // namespace
