// Key sequences typed into the whole editor, headless, and what the files on the disk hold
// afterwards: no sequence may end the editor or lose or double the user's text.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "textscreen/keywords.h"
#include "texteditor/testing/editorrun.h"
#include "texteditor/testing/filetestfixture.h"

namespace tavlo {
namespace {

namespace k = textscreen::keys;
using textscreen::KeyWord;

KeyWord ctrl(char letter) {
  return textscreen::keyWord(textscreen::keyScan(textscreen::typedCharWord(static_cast<u8>(letter))),
                             static_cast<u8>(letter & 0x1F));
}
KeyWord alt(char letter) { return textscreen::altCharWord(static_cast<u8>(letter)); }
KeyWord typed(char c) { return textscreen::typedCharWord(static_cast<u8>(c)); }

// ^K S then F3: the file saved, the editor left.
std::vector<KeyWord> thenSaveAndQuit(std::vector<KeyWord> keys) {
  keys.insert(keys.end(), {ctrl('k'), typed('s'), k::F3});
  return keys;
}

// The run's keys, its status and message, or the exception that ended it.
std::string runOn(const std::string& file, const std::vector<KeyWord>& keys) {
  EditorRun run(file, keys);
  try {
    run.go();
  } catch (const textscreen::ScriptEnded&) {
    return "the keys ran out";
  } catch (const std::exception& e) {
    return std::string("ended by ") + e.what();
  }
  if (run.status != 0 || !run.message.empty()) return "status " + std::to_string(run.status) + ": " + run.message;
  return "";
}

struct EndRowCase {
  const char* name;
  const char* text;  // nullptr: the file does not exist
  std::vector<KeyWord> keys;
  const char* saved;
};

// After the last line is deleted or cut the cursor stands on the end-of-file row; a block
// marked or taken from there holds no line that does not exist.
std::vector<EndRowCase> endRowCases() {
  return {
      {"CutTwiceInANewFile", nullptr, {k::GreyMinus, k::GreyMinus}, ""},
      {"CopyBelowTheDeletedLastLine", "one\r\ntwo\r\n", {k::CtrlPgDn, ctrl('y'), k::GreyPlus, k::GreyStar}, "one\r\n"},
      {"MarkLineThenDeleteIt", "one\r\ntwo\r\n", {k::CtrlPgDn, ctrl('y'), alt('l'), alt('g')}, "one\r\n"},
      {"MarkLineThenMoveIt", "one\r\ntwo\r\n", {k::CtrlPgDn, ctrl('y'), alt('l'), alt('m')}, "one\r\n"},
      {"CutTheLastLineTwice", "one\r\ntwo\r\n", {k::CtrlPgDn, k::GreyMinus, k::GreyMinus, k::CtrlPgUp, k::GreyStar},
       "one\r\ntwo\r\n"},
      {"LinesUpFromTheRowCopyOnce", "one\r\ntwo\r\n",
       {k::CtrlPgDn, ctrl('y'), alt('l'), k::Up, alt('l'), alt('c')}, "one\r\none\r\n"},
  };
}

class EndOfFileRow : public testing::TestWithParam<EndRowCase> {};

TEST_P(EndOfFileRow, BlocksStopAtTheLastLine) {
  const EndRowCase& c = GetParam();
  ScratchDir dir("endrow");
  if (c.text) dir.write("t.txt", c.text);
  EXPECT_EQ(runOn(dir.file("t.txt"), thenSaveAndQuit(c.keys)), "");
  EXPECT_EQ(dir.read("t.txt"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Keys, EndOfFileRow, testing::ValuesIn(endRowCases()),
                         [](const testing::TestParamInfo<EndRowCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tavlo
