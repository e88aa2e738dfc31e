/*
 * Writes small picture files into a game directory, runs the loaders on them and compares the
 * shared buffers byte by byte with the pictures that went in. The buffers and the portrait count
 * are globals that outlive a test, so the tests set the shared buffers they check to a known fill
 * before loading. Broken files are checked by the exact text of the fatal message.
 */
#include "engine/icons.h"

#include <gtest/gtest.h>

#include "engine/buffers.h"
#include "engine/testing/ingamedir.h"
#include "engine/pictures.h"
#include "fixtures/pictures.h"

namespace kolma {
namespace {

using fixtures::pattern;
using fixtures::picture;

// The third argument runs 1, 12, 23 and so on, so that a picture loaded into its neighbour's slot
// does not pass for the right one.
std::vector<picture> pictures(int size, int n) {
  std::vector<picture> out;
  for (int i = 0; i < n; ++i) out.push_back(pattern(size, size, 11 * i + 1));
  return out;
}

TEST(Icons, ItemIconsGoToSlotsFromOne) {
  ingamedir game("icons");
  buffers.itemicons.assign(198 * 256, 0);
  auto icons = pictures(16, 3);
  game.dir.write("ITEMICON.DAT", fixtures::itemiconfile(icons));
  loaditemicons();
  for (std::size_t i = 0; i < iconbytes; ++i) ASSERT_EQ(buffers.itemicons[i], 0) << "slot 0 stays empty";
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::equal(icons[k].pixels.begin(), icons[k].pixels.end(),
                           buffers.itemicons.begin() + (k + 1) * iconbytes))
        << "file icon " << k;
  }
  // Three icons fill slots 1 to 3; the first byte of slot 4 must still be the 0 assigned above.
  EXPECT_EQ(buffers.itemicons[4 * iconbytes], 0);
}

// The largest count allowed: the last icon takes bytes 50432 to 50687, the very end of a buffer of
// 198 * 256 bytes.
TEST(Icons, AllOneHundredNinetySevenIconsFit) {
  ingamedir game("icons");
  buffers.itemicons.assign(198 * 256, 0);
  auto icons = pictures(16, 197);
  game.dir.write("ITEMICON.DAT", fixtures::itemiconfile(icons));
  loaditemicons();
  EXPECT_TRUE(std::equal(icons[196].pixels.begin(), icons[196].pixels.end(),
                         buffers.itemicons.begin() + 197 * iconbytes));
}

TEST(Icons, SpeechPortraitThreeStartsAtByte3073) {
  ingamedir game("icons");
  buffers.speechportraits.assign(450000, 0);
  auto portraits = pictures(32, 5);
  auto file = fixtures::speechfile(portraits);
  // Checks the fixture itself before the loader: 1 + 3 * 1024 = 3073, counting portraits from 0.
  ASSERT_EQ(file[3073], portraits[3].pixels[0]);
  game.dir.write("SPEECH.SPC", file);
  loadspeech();
  EXPECT_EQ(speechcount, 5);
  EXPECT_TRUE(std::equal(portraits[3].pixels.begin(), portraits[3].pixels.end(),
                         buffers.speechportraits.begin() + 3 * speechbytes));
  EXPECT_TRUE(std::equal(file.begin() + 1, file.end(), buffers.speechportraits.begin()));
}

TEST(Icons, MenuIconsAtTheirOffsets) {
  ingamedir game("icons");
  picture pointer = pattern(16, 16, 1), cursor = pattern(24, 24, 2), marker = pattern(24, 40, 3);
  auto file = fixtures::misciconfile(pointer, cursor, marker);
  ASSERT_EQ(file.size(), misciconbytes);
  file[0] = 99;  // the count byte is not read
  game.dir.write("MISCICON.DAT", file);
  loadmiscicons();
  EXPECT_TRUE(std::equal(pointer.pixels.begin(), pointer.pixels.end(), menupointer));
  EXPECT_TRUE(std::equal(cursor.pixels.begin(), cursor.pixels.end(), menucursor));
  EXPECT_TRUE(std::equal(marker.pixels.begin(), marker.pixels.end(), shopmarker));
  // The cursor follows the count byte and 256 pointer bytes, at 257; the marker comes 576 bytes
  // later, at 833.
  EXPECT_EQ(menucursor[0], file[257]);
  EXPECT_EQ(shopmarker[0], file[833]);
}

TEST(Icons, BadFilesAreFatal) {
  // In the short files the fill byte is also the count. Filled with 2, the icon file claims two
  // icons and is one byte short of 513; filled with 3, the portrait file claims three and is five
  // short of 3073.
  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;  // empty: no file
    void (*load)();
    const char* message;
  } cases[] = {
      {"ITEMICON.DAT", {}, loaditemicons, "Could not open ITEMICON.DAT."},
      {"MISCICON.DAT", {}, loadmiscicons, "Could not open MISCICON.DAT."},
      {"SPEECH.SPC", {}, loadspeech, "Could not open SPEECH.SPC"},
      {"ITEMICON.DAT", fixtures::itemiconfile(pictures(16, 198)), loaditemicons,
       "ITEMICON.DAT: 198 icons, at most 197."},
      {"ITEMICON.DAT", std::vector<std::uint8_t>(1 + 256 * 2 - 1, 2), loaditemicons,
       "ITEMICON.DAT is too short: 512 bytes, 513 needed."},
      {"SPEECH.SPC", std::vector<std::uint8_t>(1 + 1024 * 3 - 5, 3), loadspeech,
       "SPEECH.SPC is too short: 3068 bytes, 3073 needed."},
      {"MISCICON.DAT", std::vector<std::uint8_t>(1792, 1), loadmiscicons,
       "MISCICON.DAT is too short: 1792 bytes, 1793 needed."},
  };
  for (const auto& c : cases) {
    ingamedir game("icons");
    buffers.itemicons.assign(198 * 256, 0);
    buffers.speechportraits.assign(450000, 0);
    if (!c.bytes.empty()) game.dir.write(c.file, c.bytes);
    EXPECT_EQ(fatalmessage(c.load), c.message);
  }
  // A file of no bytes stands apart from the table, where an empty vector means that no file is
  // written.
  ingamedir game("icons");
  game.dir.write("SPEECH.SPC", std::vector<std::uint8_t>{});
  EXPECT_EQ(fatalmessage(loadspeech), "SPEECH.SPC is too short: 0 bytes, 1 needed.");
}

TEST(Icons, EmptyCountsLoadNothing) {
  ingamedir game("icons");
  // Filled with 7 and not 0, so that clearing the buffer would show as well as copying into it.
  buffers.speechportraits.assign(450000, 7);
  game.dir.write("SPEECH.SPC", fixtures::speechfile({}));
  loadspeech();
  EXPECT_EQ(speechcount, 0);
  EXPECT_EQ(buffers.speechportraits[0], 7);
}

}  // namespace
}  // namespace kolma
