// The driver: command line, modes and outputs, quiet and verbose runs, "ERROR.TXT", and the
// map's event block written in place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "compiler/testing/kcctest.h"
#include "compiler/output.h"
#include "fixtures/programrun.h"
#include "dosfile/lebytes.h"

namespace {

using bytes = std::vector<std::uint8_t>;

const char* const banner =
    "KCC - KolmaC script compiler v4.26.98 \n"
    "Compiles KolmaC sources into byte code for the KOLMA engine. \n";

// A run without arguments prints the banner and the usage, yet still returns 255. Three arguments,
// or a name of 4092 characters, are refused before the banner, so the one message is the whole
// console.
TEST(CommandLine, UsageAndTooManyParameters) {
  fixtures::gamedir dir("kcccl");
  auto r = kcctest::kcc(dir, {});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.console, std::string(banner) +
                           "Usage: KCC <kc file> [flag] \n"
                           "Where [flag] is one of the following: \n"
                           "        q   Quiet mode - no output. \n"
                           "        v   Super-Verbose mode - more output than you want. \n \n");
  r = kcctest::kcc(dir, {"a", "q", "c"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.console, "KCC: Too many parameters. \n");
  r = kcctest::kcc(dir, {std::string(4092, 'n')});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.console, "error: Source name too long. (1) \n");
}

// What a run could not open or write is named, with the reason, on the console and in a
// quiet run's "ERROR.TXT" alike; a likely slip of the user's gets a line of its own.
TEST(CommandLine, MessagesNameWhatWasTried) {
  struct row {
    const char* what;
    std::vector<std::string> args;
    std::string lines;            // the report's lines, each ended by "\n"
    const char* makedir = "";  // a directory made in the way
  };
  // A name with a directory part makes the run look for a map, even for startup: game/startup asks
  // for game/STARTUP.MAP. The hint to change directory comes with that system name, while
  // game/town gets the plain message.
  const row rows[] = {
      {"a missing source", {"missing"},
       "*error* Could not open input file missing.kc (No such file or directory).\n"},
      {"a source that is a directory", {"folder"},
       "*error* Could not open input file folder.kc (Is a directory).\n"},
      {"a name typed with its .kc", {"test.kc"},
       "*error* Could not open input file test.kc.kc (No such file or directory).\n"
       "The source is named without its .kc: kcc test\n"},
      {"a system script named with its directory", {"game/startup"},
       "*error* Could not open MAP file game/STARTUP.MAP.\n"
       "System scripts compile from inside the game directory: cd game && kcc startup\n"},
      {"a map's own source in a directory", {"game/town"},
       "*error* Could not open MAP file game/TOWN.MAP.\n"},
      {"a temporary file that cannot be written", {"effects"},
       "error: Could not write the temporary file $$TMEP$$.MA_ (Is a directory). (1)\n", "$$TMEP$$.MA_"},
  };
  for (const row& r : rows) {
    for (bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(r.what) + (quiet ? ", quiet" : ""));
      // Each pass gets a new directory, so the ERROR.TXT of a quiet run is not there when the next
      // row's normal run expects none.
      fixtures::gamedir dir("kcctried");
      dir.write("test.kc", "EVENT { }");
      dir.write("folder.kc/inside", "");
      dir.write("effects.kc", "EFFECT { }");
      dir.write("game/startup.kc", "EVENT { }");
      dir.write("game/town.kc", "EVENT { }");
      if (*r.makedir) dir.write(std::string(r.makedir) + "/inside", "");
      std::vector<std::string> args = r.args;
      if (quiet) args.push_back("q");
      auto out = kcctest::kcc(dir, args);
      EXPECT_EQ(out.status, 255);
      if (quiet) {
        EXPECT_EQ(out.console, "");
        EXPECT_EQ(fixtures::readtext(dir.file("ERROR.TXT")), r.lines);
      } else {
        // The console puts a blank before each of these line ends and ERROR.TXT does not, so
        // "(1)\n" in the table becomes "(1) \n" here. Only the end is compared, as other output
        // may stand before it.
        std::string shown;
        for (char c : r.lines) shown += c == '\n' ? std::string(" \n") : std::string(1, c);
        EXPECT_TRUE(out.console.ends_with(shown)) << out.console;
        EXPECT_FALSE(kcctest::exists(dir.file("ERROR.TXT")));
      }
    }
  }
}

// Builds a map in file order: a 100-byte header, the tiles and fixed sections, the entity count
// with 88 bytes for each entity, the movement count and size with their data, then the old event
// block. The new block belongs at the returned size less oldblock.size().
bytes mapimage(std::uint16_t w, std::uint16_t h, std::uint32_t entities, std::uint8_t moves,
               std::uint32_t movesize, const bytes& oldblock) {
  dosfile::Writer m;
  m.u8(4);
  // Starts at 1 because the version byte fills offset 0. Ending at 68 puts the width at offset 68
  // and the height at 70, where the oversized header in BadMapsAreRefusedAndLeftAsTheyWere sets
  // them.
  for (int i = 1; i < 68; ++i) m.u8(static_cast<std::uint8_t>(i));
  m.u16(w);
  m.u16(h);
  for (int i = 72; i < 100; ++i) m.u8(0);
  // This is 5 bytes a tile and 7956 fixed bytes. With the header, the entity count lands at 8056 +
  // 5 * w * h: 8136 for a 4 x 4 map, 11056 for 30 x 20.
  std::size_t body = 5u * w * h + 128 * 52 + 100 * 13;
  for (std::size_t i = 0; i < body; ++i) m.u8(static_cast<std::uint8_t>(i * 7));
  m.u32(entities);
  for (std::size_t i = 0; i < 88u * entities; ++i) m.u8(0xEE);
  m.u8(moves);
  m.u32(movesize);
  for (std::size_t i = 0; i < 4u * moves + movesize; ++i) m.u8(0xAA);
  m.bytes(oldblock.data(), oldblock.size());
  return m.out;
}

// The DOS name buffer's limit is gone: a source deep in a directory tree compiles.
TEST(CommandLine, ALongPathCompiles) {
  fixtures::gamedir dir("kcclong");
  // The directory name and its slash take 24 characters, so the loop stops after nine levels, at
  // 216 characters.
  std::string sub;
  while (sub.size() < 200) sub += "a_directory_of_the_game/";
  dir.write(sub + "effects.kc", "EFFECT { }");
  dir.write(sub + "town.kc", "EVENT { }");
  dir.write(sub + "TOWN.MAP", mapimage(2, 2, 0, 0, 0, {}));
  auto r = kcctest::kcc(dir, {dir.path + "/" + sub + "town"});
  EXPECT_EQ(r.status, 0) << r.console;
  // The map has no old block to overwrite, so the file grows by the whole new one: 8 bytes in
  // front of the code and a single byte for the empty script.
  EXPECT_EQ(kcctest::readbytes(dir.file(sub + "TOWN.MAP")).size(), mapimage(2, 2, 0, 0, 0, {}).size() + 4 + 4 + 1);
}

TEST(CommandLine, TheProgramRunsTheDriver) {
  fixtures::gamedir dir("kccprog");
  dir.write("enemies.kc", "ENEMY { A = 1; }");
  // The echo runs whatever kcc returns, so system yields the shell's 0 and the compiler's own
  // status has to be read from rc.txt.
  std::string cmd = "cd '" + dir.path + "' && '" KOLMA_BIN_DIR "/kcc' enemies > out.txt; echo $? > rc.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto rc = kcctest::readbytes(dir.file("rc.txt"));
  EXPECT_EQ(std::string(rc.begin(), rc.end()), "0\n");
  auto out = kcctest::readbytes(dir.file("out.txt"));
  EXPECT_EQ(std::string(out.begin(), out.end()),
            std::string(banner) + "1 scripts successfully compiled. (1 lines) \n");
  EXPECT_EQ(kcctest::readbytes(dir.file("ENEMIES.KCS")).size(), 4u + 4u + 10u);
  cmd = "cd '" + dir.path + "' && '" KOLMA_BIN_DIR "/kcc' > out.txt; echo $? > rc.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  rc = kcctest::readbytes(dir.file("rc.txt"));
  EXPECT_EQ(std::string(rc.begin(), rc.end()), "255\n");
}

struct moderow {
  const char* source;   // file name on disk
  const char* name;     // as typed
  const char* keyword;  // the one that opens a script
  const char* output;   // the file written
};

class Modes : public testing::TestWithParam<moderow> {};

// The four scripts assign to A, B, C and D in turn, so the variable number in the output tells
// which keyword was compiled. The size check rules out a second script.
TEST_P(Modes, NameChoosesKeywordAndOutput) {
  const moderow& m = GetParam();
  fixtures::gamedir dir("kccmode");
  // One script in every keyword: only the mode's own compiles.
  dir.write(m.source, "EFFECT { A = 1; } SCRIPT { B = 1; } ENEMY { C = 1; } EVENT { D = 1; }");
  // pos is where the block starts in the output. It stays 0 for the .KCS files, which hold nothing
  // else, so a nonzero pos also marks the map case further down.
  std::size_t pos = 0;
  if (std::string(m.output) == "TOWN.MAP") {
    bytes map = mapimage(3, 2, 0, 0, 0, {});
    dir.write("town.map", map);  // found without regard to case
    pos = map.size();
  }
  auto r = kcctest::kcc(dir, {m.name});
  ASSERT_EQ(r.status, 0) << r.console;
  bytes out = kcctest::readbytes(dir.file(pos ? "town.map" : m.output));
  ASSERT_EQ(out.size(), pos + 4u + 4u + 10u) << m.output;
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(pos));
  EXPECT_EQ(out[0], 1);
  // Variables are numbered from A = 0, which gives 0 for EFFECT up to 3 for EVENT. The number is
  // at offset 9, after 8 bytes in front of the code and the statement's first byte.
  std::uint8_t var = std::string(m.keyword) == "EFFECT" ? 0 : std::string(m.keyword) == "SCRIPT" ? 1
                     : std::string(m.keyword) == "ENEMY" ? 2 : 3;
  EXPECT_EQ(out[9], var);
  EXPECT_FALSE(kcctest::exists(dir.file("$$TMEP$$.MA_")));
}

// A plain effects would compile EFFECT scripts into EFFECTS.KCS. With a directory in front, the
// same name is an ordinary map source: EVENT is compiled and its block goes into the map. The
// backslash separates directories, and the different case of DATA does not hide the map.
TEST(Modes, NameWithADirectoryGoesToThatMap) {
  fixtures::gamedir dir("kccdir");
  dir.write("data/effects.kc", "EVENT { }");
  bytes map = mapimage(2, 2, 0, 0, 0, {});
  dir.write("DATA/EFFECTS.MAP", map);
  auto r = kcctest::kcc(dir, {"data\\effects"});
  ASSERT_EQ(r.status, 0) << r.console;
  bytes out = kcctest::readbytes(dir.file("DATA/EFFECTS.MAP"));
  EXPECT_EQ(out.size(), map.size() + 9);
  EXPECT_FALSE(kcctest::exists(dir.file("EFFECTS.KCS")));
}

INSTANTIATE_TEST_SUITE_P(
    Driver, Modes,
    testing::Values(moderow{"effects.kc", "effects", "EFFECT", "EFFECTS.KCS"},
                    moderow{"Startup.kc", "Startup", "SCRIPT", "STARTUP.KCS"},
                    moderow{"ENEMIES.KC", "enemies", "ENEMY", "ENEMIES.KCS"},
                    moderow{"town.kc", "town", "EVENT", "TOWN.MAP"}),
    [](const auto& info) { return std::string(info.param.keyword); });

// The three runs share one directory because each builds on what the last one left: the second
// must replace the ERROR.TXT of the first, and the successful third must remove it together with
// the temporary file.
TEST(Output, QuietWritesNothingAndOneLineOfErrorTxt) {
  fixtures::gamedir dir("kccquiet");
  dir.write("startup.kc", "SCRIPT {\n LOCX = 1; }");
  auto r = kcctest::kcc(dir, {"Startup", "q"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.console, "");
  bytes err = kcctest::readbytes(dir.file("ERROR.TXT"));
  EXPECT_EQ(std::string(err.begin(), err.end()), "error: Variable is read-only. (2)\n");
  EXPECT_FALSE(kcctest::exists(dir.file("$$TMEP$$.MA_")));

  // The lexer's report in quiet mode, and the temporary file stays behind.
  dir.write("startup.kc", "SCRIPT { EXIT; }");
  // The longer word quiet works like q. Unlike the report before it, this one keeps its blank
  // before the line end in ERROR.TXT.
  r = kcctest::kcc(dir, {"startup", "quiet"});
  EXPECT_EQ(r.status, 255);
  err = kcctest::readbytes(dir.file("ERROR.TXT"));
  EXPECT_EQ(std::string(err.begin(), err.end()), "error: ( expected, ; got (1) \n");
  EXPECT_TRUE(kcctest::exists(dir.file("$$TMEP$$.MA_")));

  dir.write("startup.kc", "SCRIPT { }");
  r = kcctest::kcc(dir, {"startup", "q"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console, "");
  EXPECT_FALSE(kcctest::exists(dir.file("ERROR.TXT")));
  EXPECT_FALSE(kcctest::exists(dir.file("$$TMEP$$.MA_")));
  EXPECT_EQ(kcctest::readbytes(dir.file("STARTUP.KCS")), (bytes{1, 0, 0, 0, 0, 0, 0, 0, 255}));
}

// The script fails in the middle of a statement. The old output may be replaced only once the
// compile has succeeded, and a run that is not quiet leaves ERROR.TXT alone, so both files must
// survive.
TEST(Output, FailedRunKeepsTheOldOutputAndErrorTxt) {
  fixtures::gamedir dir("kccold");
  dir.write("EFFECTS.KCS", bytes{9, 9});
  dir.write("ERROR.TXT", std::string("old\n"));
  dir.write("effects.kc", "EFFECT { A = ; }");
  auto r = kcctest::kcc(dir, {"effects"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(kcctest::readbytes(dir.file("EFFECTS.KCS")), (bytes{9, 9}));
  EXPECT_EQ(kcctest::readbytes(dir.file("ERROR.TXT")), (bytes{'o', 'l', 'd', '\n'}));
}

// The output is written through a new file of its own: a file or a link that stands
// beside the output under a name the compiler might pick is left alone.
TEST(Output, TheNewFileBesideTheOutputIsAFileOfItsOwn) {
  struct Case {
    const char* what;
    bool link;
  };
  for (const Case c : {Case{"a file", false}, Case{"a link to a file elsewhere", true}}) {
    fixtures::gamedir dir("kccbeside");
    fixtures::gamedir away("kccaway");
    dir.write("EFFECTS.KCS", bytes{9, 9});
    dir.write("effects.kc", "EFFECT { }");
    away.write("victim", std::string("keep\n"));
    for (const char* beside : {"EFFECTS.KCS.$$$", "EFFECTS.KCS.tmp", "EFFECTS.KCS.new"}) {
      if (c.link)
        ASSERT_EQ(symlink(away.file("victim").c_str(), dir.file(beside).c_str()), 0);
      else
        dir.write(beside, std::string("keep\n"));
    }
    auto r = kcctest::kcc(dir, {"effects", "q"});
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(kcctest::readbytes(dir.file("EFFECTS.KCS")), (bytes{1, 0, 0, 0, 0, 0, 0, 0, 255}))
        << c.what;
    for (const char* beside : {"EFFECTS.KCS.$$$", "EFFECTS.KCS.tmp", "EFFECTS.KCS.new"})
      EXPECT_EQ(kcctest::readbytes(dir.file(beside)), (bytes{'k', 'e', 'e', 'p', '\n'}))
          << c.what << ": " << beside;
    EXPECT_EQ(kcctest::readbytes(away.file("victim")), (bytes{'k', 'e', 'e', 'p', '\n'})) << c.what;
    // Counting the entries also catches a file left behind under a name that the list above does
    // not try.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 5u) << c.what << ": the output, the source and the three others, nothing more";
  }
}

// The whole console is compared, so the order of the passes matters. Text is read twice, once for
// the preprocessor and once for the compiler. The label stands at 0 and the GOTO's target field at
// 1, right after its first byte; resolving the GOTO gives that field the value 0.
TEST(Output, VerboseTracesEveryPass) {
  fixtures::gamedir dir("kccverbose");
  dir.write("effects.kc", "#define ONE(x) @x@\nEFFECT { back: GOTO back; A = (ONE(1); }");
  auto r = kcctest::kcc(dir, {"effects", "v"});
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(r.console, std::string(banner) +
                           "Reading source file into memory... \n"
                           "Building chr_tablebeta[] for preprocessor. \n"
                           "Found macro identifier ONE\n"
                           "Expands to: x\n"
                           "params: x\n"
                           "Expanding macros...\n"
                           "Preprocessing completed successfully\n"
                           "Compiling scripts... \n"
                           "Reading source file into memory... \n"
                           "Building chr_table[]. \n"
                           "label BACK found on line 2, cpos: 0. \n"
                           "GOTO tagged on line 2 at cpos 1, label BACK. \n"
                           "resolving goto 0 (BACK) as 0 at cpos 1. \n"
                           "1 scripts successfully compiled. (2 lines) \n");
}

// The search for macros starts again after an include, so ONE is reported both before and after
// the Including line. One joined search string also proves that nothing is printed in between.
TEST(Output, VerboseDefinitionsAreFoundAgainAfterAnInclude) {
  fixtures::gamedir dir("kccverbose2");
  dir.write("effects.kc", "#define ONE @1@\n#include inc.kc\nEFFECT { A = ONE; }");
  dir.write("inc.kc", "// nothing\n");
  auto r = kcctest::kcc(dir, {"effects", "v"});
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string found = "Found macro identifier ONE\nExpands to: 1\nparams: \n";
  EXPECT_NE(r.console.find(found + "Including file inc.kc\n" + found + "Expanding macros...\n"),
            std::string::npos)
      << r.console;
}

// The new block needs 18 of the old block's 64 bytes, so the file keeps its length and the last 46
// old bytes stay. The loop takes the expected byte from the new block inside that range and from
// the old map elsewhere.
TEST(MapBlock, ShorterBlockLeavesTheOldTailAndEveryOtherByte) {
  fixtures::gamedir dir("kccmap");
  bytes oldblock(64, 0x5C);
  bytes map = mapimage(30, 20, 2, 3, 17, oldblock);
  dir.write("TOWN.MAP", map);
  dir.write("town.kc", "EVENT { A = 1; }");
  auto r = kcctest::kcc(dir, {"town"});
  ASSERT_EQ(r.status, 0) << r.console;
  bytes out = kcctest::readbytes(dir.file("TOWN.MAP"));
  ASSERT_EQ(out.size(), map.size());
  std::size_t pos = map.size() - oldblock.size();
  EXPECT_EQ(pos, 11056u + 4 + 176 + 5 + 12 + 17);  // the entity count of a 30 x 20 map at 11056
  bytes block{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1, 1, 0, 0, 0, 255, 255};
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint8_t want = i >= pos && i < pos + block.size() ? block[i - pos] : map[i];
    ASSERT_EQ(out[i], want) << "byte " << i;
  }
}

TEST(MapBlock, WideMapsAreReadUnsigned) {
  // 40000 x 1 and a movement-script count of 200: signed reads would put the block elsewhere.
  bytes map = mapimage(40000, 1, 1, 200, 3, {});
  // The function is called directly, as only the position matters. Read as signed, 40000 would
  // become -25536 and 200 would become -56; read unsigned, the sections end at 208956, the size of
  // this file.
  auto w = kcc::findmapevents(map, "WIDE.MAP");
  EXPECT_EQ(w.error, "");
  EXPECT_EQ(w.pos, map.size());
}

TEST(MapBlock, BadMapsAreRefusedAndLeftAsTheyWere) {
  struct row {
    bytes map;
    std::string message;
  };
  bytes wrongversion = mapimage(4, 4, 0, 0, 0, {});
  wrongversion[0] = 3;
  bytes hugeentities = mapimage(4, 4, 0, 0, 0, {});
  // Offset 8136 is the low byte of the count, so 0 becomes 255 and the records would need 22440
  // bytes.
  hugeentities[8056 + 80] = 0xFF;  // entity count of 255 records that are not there
  bytes cut = mapimage(4, 4, 1, 2, 100, {});
  // A single missing byte at the end of the movement data is enough for a refusal.
  cut.resize(cut.size() - 1);
  // 8100 bytes are more than the 8056 of the header and fixed sections, so it is the tiles that do
  // not fit. They would take 5 * 65535 * 65535 = 21474181125 bytes, more than a 32-bit size can
  // hold.
  bytes huge(8100, 0);  // a header of 65535 x 65535 tiles in a small file
  huge[0] = 4;
  huge[68] = huge[69] = huge[70] = huge[71] = 0xFF;
  // In the second row all 50 bytes are 4, the first one too, so the version is accepted and the
  // length is what gets reported.
  const row rows[] = {
      {wrongversion, "*error* TOWN.MAP is not a version 4 MAP file. \n"},
      {bytes(50, 4), "*error* TOWN.MAP is too short for its sections. \n"},
      {hugeentities, "*error* TOWN.MAP is too short for its sections. \n"},
      {cut, "*error* TOWN.MAP is too short for its sections. \n"},
      {huge, "*error* TOWN.MAP is too short for its sections. \n"},
  };
  for (const row& r : rows) {
    fixtures::gamedir dir("kccbadmap");
    dir.write("TOWN.MAP", r.map);
    dir.write("town.kc", "EVENT { }");
    auto res = kcctest::kcc(dir, {"town"});
    EXPECT_EQ(res.status, 255);
    // Without this check, a console shorter than the message would make the unsigned subtraction
    // below wrap around.
    ASSERT_GE(res.console.size(), r.message.size());
    EXPECT_EQ(res.console.substr(res.console.size() - r.message.size()), r.message);
    EXPECT_EQ(kcctest::readbytes(dir.file("TOWN.MAP")), r.map);
  }
  fixtures::gamedir dir("kccnomap");
  dir.write("town.kc", "EVENT { }");
  auto res = kcctest::kcc(dir, {"town"});
  EXPECT_EQ(res.status, 255);
  EXPECT_NE(res.console.find("*error* Could not open MAP file TOWN.MAP. \n"), std::string::npos);
}

}  // namespace
