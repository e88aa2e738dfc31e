// Script containers: what loads, and the clear errors for what cannot.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/buffers.h"
#include "engine/fatal.h"
#include "engine/scriptfile.h"
#include "engine/testing/peakmemory.h"
#include "fixtures/gamedir.h"
#include "fixtures/kcemit.h"

namespace {

using namespace kolma;
using fixtures::bytes;

// The reader's verdict on some bytes: "" when they load.
std::string readblock(const bytes& data, scriptblock& into, std::vector<std::uint8_t>& buffer,
                      std::size_t skip = 0) {
  // With this set, fatal is expected to throw FatalExit, which the catch below turns into the
  // returned message.
  fatalthrows = true;
  dosfile::Reader in(data);
  // readscriptblock starts at the reader's position, so skipping first puts the block behind other
  // data, as in a map.
  in.skip(skip);
  try {
    readscriptblock(in, into, buffer, "TEST.KCS");
  } catch (const FatalExit& e) {
    return e.message;
  }
  return "";
}

TEST(ScriptFile, Containers) {
  const struct {
    const char* what;
    bytes data;
    // The buffer's size caps the code: 150 bytes offered to a buffer of 100 give a codesize of
    // 100, without an error.
    std::size_t capacity;
    // The closing " \n" is not part of the text readscriptblock builds; it is added on the way out
    // through fatal.
    std::string message;
    // Both are 0 in the failing rows, because readscriptblock clears them first and sets count
    // only once the whole offset table is read.
    std::uint32_t count, codesize;
  } rows[] = {
      {"no scripts, no code", fixtures::scriptfile({}, {}), 100, "", 0, 0},
      {"nothing at all: a map never compiled", {}, 100, "", 0, 0},
      {"two scripts", fixtures::scriptfile({0, 2}, {255, 255, 255}), 100, "", 2, 3},
      {"more code than the buffer holds", fixtures::scriptfile({0}, bytes(150, 255)), 100, "",
       1, 100},
      {"1024 scripts", fixtures::scriptfile(std::vector<std::uint32_t>(1024), {255}), 100, "",
       1024, 1},
      {"1025 scripts", fixtures::scriptfile(std::vector<std::uint32_t>(1025), {255}), 100,
       "*error* TEST.KCS: too many scripts (1025). \n", 0, 0},
      {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}, 100,
       "*error* TEST.KCS: too many scripts (4294967295). \n", 0, 0},
      {"a count cut short", {1, 0}, 100, "*error* TEST.KCS: script count missing. \n", 0, 0},
      {"offsets cut short", {3, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 100,
       "*error* TEST.KCS: script offsets cut short. \n", 0, 0},
  };
  for (const auto& r : rows) {
    scriptblock block;
    std::vector<std::uint8_t> buffer(r.capacity);
    EXPECT_EQ(readblock(r.data, block, buffer), r.message) << r.what;
    EXPECT_EQ(block.count, r.count) << r.what;
    EXPECT_EQ(block.codesize, r.codesize) << r.what;
  }
}

// A map's block follows the rest of the map, and may have stale bytes of an older,
// longer block behind it: they are loaded, and nothing refers to them.
TEST(ScriptFile, MapEventBlockAfterTheMap) {
  // Ten bytes stand for the map, 4 + 2 * 4 hold the count and offsets, and 2 of code and 3 stale
  // ones follow. With the first 10 skipped, 5 bytes remain behind the table, hence the codesize of
  // 5.
  bytes data = fixtures::cat({bytes(10, 7), fixtures::scriptfile({0, 1}, {255, 255}), {9, 9, 9}});
  scriptblock block;
  std::vector<std::uint8_t> buffer(50);
  EXPECT_EQ(readblock(data, block, buffer, 10), "");
  EXPECT_EQ(block.count, 2u);
  EXPECT_EQ(block.ofs[1], 1u);
  EXPECT_EQ(block.codesize, 5u);
  // The block only points at the caller's buffer, which must therefore outlive it.
  EXPECT_EQ(block.code(), buffer.data());
  EXPECT_EQ(buffer[4], 9);
}

// Gives each test a game directory of its own and makes it the current one. cwd is initialised
// before SetUp changes directory, so TearDown can return there before dir is destroyed.
struct SystemScripts : ::testing::Test {
  fixtures::gamedir dir{"systemscripts"};
  std::filesystem::path cwd = std::filesystem::current_path();
  void SetUp() override {
    fatalthrows = true;
    // The size matters: at most buffer.size() bytes of code are loaded, so an empty buffer would
    // take none.
    buffers.effectcode.assign(100000, 0);
    buffers.startupcode.assign(100000, 0);
    buffers.enemycode.assign(100000, 0);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
  }
  void TearDown() override { std::filesystem::current_path(cwd); }
  std::string load() {
    try {
      loadsystemscripts();
    } catch (const FatalExit& e) {
      return e.message;
    }
    return "";
  }
};

TEST_F(SystemScripts, LoadsAllThreeInAnyCase) {
  dir.write("effects.kcs", fixtures::scriptfile({0}, {255}));
  dir.write("STARTUP.KCS", fixtures::scriptfile({0, 1}, {255, 255}));
  dir.write("Enemies.Kcs", fixtures::scriptfile({}, {}));
  EXPECT_EQ(load(), "");
  EXPECT_EQ(effectscripts.count, 1u);
  EXPECT_EQ(startupscripts.count, 2u);
  // The block keeps the name the engine asked for, not the spelling found on the disk.
  EXPECT_EQ(startupscripts.name, "STARTUP.KCS");
  EXPECT_EQ(enemyscripts.count, 0u);
}

// Only the count, the offsets and a buffer of code are taken: gigabytes behind them take
// no memory.
TEST_F(SystemScripts, BytesBehindABufferOfCodeAreNeverRead) {
  dir.write("EFFECTS.KCS", fixtures::scriptfile({0}, {255}));
  dir.write("STARTUP.KCS", fixtures::scriptfile({0}, {255}));
  dir.write("ENEMIES.KCS", fixtures::scriptfile({}, {}));
  std::error_code ec;
  // Grows the file to 2 GiB; the added bytes read as zeros.
  std::filesystem::resize_file(dir.file("EFFECTS.KCS"), 2ull << 30, ec);
  ASSERT_FALSE(ec) << ec.message();
  std::string message;
  // loadscriptfile asks readall for at most 4 + 4 * 1024 + 100000 = 104100 bytes, so the growth
  // stays far below this 256 MiB limit, which reading the whole file would exceed.
  EXPECT_LT(peakgrowth([&] { message = load(); }), 256ll << 20);
  EXPECT_EQ(message, "");
  EXPECT_EQ(effectscripts.count, 1u);
  // The one real code byte and the zeros behind it fill the buffer to its end.
  EXPECT_EQ(effectscripts.codesize, 100000u);
}

TEST_F(SystemScripts, EachMissingFileHasItsMessage) {
  const char* files[] = {"EFFECTS.KCS", "STARTUP.KCS", "ENEMIES.KCS"};
  for (int missing = 0; missing < 3; ++missing) {
    for (int i = 0; i < 3; ++i) {
      // Files of the round before are still there, so each is removed first and all but the
      // missing one written anew.
      std::remove(dir.file(files[i]).c_str());
      if (i != missing) dir.write(files[i], fixtures::scriptfile({}, {}));
    }
    EXPECT_EQ(load(), std::string("Could not open ") + files[missing] + " \n");
  }
}

}  // namespace
