// Key sequences typed into the whole editor, headless, and what the files on the disk hold
// afterwards: no sequence may end the editor or lose or double the user's text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "textscreen/headless.h"
#include "textscreen/keywords.h"
#include "texteditor/commands.h"
#include "texteditor/linestore.h"
#include "texteditor/mainloop.h"
#include "texteditor/records.h"
#include "texteditor/testing/editorrun.h"
#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/testfixture.h"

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


std::vector<KeyWord> typedText(const std::string& text) {
  std::vector<KeyWord> v;
  for (char c : text) v.push_back(typed(c));
  return v;
}

std::vector<KeyWord> joined(std::initializer_list<std::vector<KeyWord>> parts) {
  std::vector<KeyWord> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const char* const TenLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";

struct NameCase {
  const char* name;
  bool deep;  // run in a directory whose path is 77 characters long
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::vector<std::pair<std::string, std::string>> links;  // link, the file it leads to
  const char* tail;
  std::vector<KeyWord> keys;
  std::vector<std::pair<std::string, std::string>> after;  // name, bytes
};

// Names typed at a prompt or on the command line that lead to a file already open, or
// that are too long for a file record: the file on the disk keeps its text.
std::vector<NameCase> nameCases() {
  std::vector<KeyWord> quit = {k::Esc, k::Esc, k::F3};
  return {
      {"WriteBlockOverTheFileItself", false, {{"t.txt", TenLines}}, {}, "t.txt",
       joined({{k::Down, alt('l'), k::Down, alt('l'), alt('w'), k::Enter, typed('o')}, quit}), {{"t.txt", TenLines}}},
      {"WriteBlockOverAnotherOpenFile", false, {{"t.txt", "one\r\n"}, {"u.txt", TenLines}}, {}, "t.txt u.txt",
       joined({{alt('w'), ctrl('y')}, typedText("u.txt"), {k::Enter, k::Enter}, quit}),
       {{"t.txt", "one\r\n"}, {"u.txt", TenLines}}},
      {"AFileAndALinkToItAreOneText", false, {{"t.txt", "one\r\n"}}, {{"link.txt", "t.txt"}}, "t.txt link.txt",
       {typed('A'), ctrl('k'), typed('s'), alt('n'), typed('B'), ctrl('k'), typed('s'), k::F3},
       {{"t.txt", "ABone\r\n"}}},
      {"ChangeFilenameToALinkOfAnotherOpenFile", false, {{"t.txt", "one\r\n"}, {"u.txt", TenLines}},
       {{"ulink.txt", "u.txt"}}, "t.txt u.txt",
       joined({{alt('o'), ctrl('y')}, typedText("ulink.txt"), {k::Enter, typed('y'), k::Esc, k::Esc},
               {typed('x'), ctrl('k'), typed('s'), k::F3}}),
       {{"t.txt", "xone\r\n"}, {"u.txt", TenLines}}},
      {"WriteBlockToANameTooLongForARecord", true, {{"abc", "precious\r\n"}}, {}, "a",
       joined({{alt('w'), ctrl('y')}, typedText("abc"), {k::Enter}, quit}), {{"abc", "precious\r\n"}}},
      {"ChangeFilenameToANameTooLongForARecord", true, {{"abc", "precious\r\n"}}, {}, "a",
       joined({{alt('o'), ctrl('y')}, typedText("abc"), {k::Enter, k::Esc, k::Esc}, {typed('x'), ctrl('k'), typed('s'), k::F3}}),
       {{"abc", "precious\r\n"}, {"a", "x\r\n"}}},
  };
}

class FileNames : public testing::TestWithParam<NameCase> {};

TEST_P(FileNames, TheFileOnTheDiskKeepsItsText) {
  const NameCase& c = GetParam();
  ScratchDir dir("names");
  std::filesystem::path where = dir.path;
  if (c.deep) {
    std::size_t n = 77 - dir.path.string().size() - 1;
    ASSERT_LT(n, 200u);
    where /= std::string(n, 'd');
    std::filesystem::create_directory(where);
    ASSERT_EQ(where.string().size(), 77u);
  }
  for (const auto& [name, bytes] : c.files) ScratchDir::writeTo((where / name).string(), bytes);
  for (const auto& [link, target] : c.links) std::filesystem::create_symlink(target, where / link);
  std::string back = std::filesystem::current_path().string();
  std::filesystem::current_path(where);
  std::string ran = runOn(c.tail, c.keys);
  std::filesystem::current_path(back);
  EXPECT_EQ(ran, "");
  for (const auto& [name, bytes] : c.after) EXPECT_EQ(ScratchDir::readBytes((where / name).string()), bytes) << name;
}

INSTANTIATE_TEST_SUITE_P(Keys, FileNames, testing::ValuesIn(nameCases()),
                         [](const testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// The status line's marks after keys that change the modes behind them: the column of
// the mark and what it must show once the keys are done.
struct StatusCase {
  const char* name;
  std::vector<std::pair<u16, std::vector<u8>>> macros;  // key index, code: read with -L
  std::vector<KeyWord> keys;
  std::size_t column;
  char shown;
};

const char* const MacroFileHeader = "\xFF\xFFJUB\x12";

std::vector<StatusCase> statusCases() {
  constexpr u16 F10 = 0x44, F11 = 0x85;
  std::vector<KeyWord> tooLong = {ctrl('m'), k::F10};
  tooLong.insert(tooLong.end(), 251, typed('a'));
  tooLong.push_back(k::Esc);
  return {
      {"InsertSwitchedOffInAPrompt", {}, {ctrl('j'), k::Ins, k::Esc}, 18, ' '},
      {"RecordingAbandonedAsTooLong", {}, tooLong, 21, ' '},
      {"PauseOfARecordingEndedByEnter", {{F11, {cmd::MacroPause}}}, {ctrl('m'), k::F10, k::F11, k::Enter}, 21, 'R'},
      {"PauseOfAPlaybackEndedByEsc", {{F10, {cmd::SelfInsert, 'a', cmd::MacroPause, cmd::SelfInsert, 'c'}}},
       {k::F10, k::Esc}, 21, ' '},
  };
}

class StatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, ShowsTheModesAsTheyAre) {
  const StatusCase& c = GetParam();
  ScratchDir dir("status");
  dir.write("t.txt", "text\r\n");
  std::string tail = dir.file("t.txt");
  if (!c.macros.empty()) {
    std::string bytes(MacroFileHeader, 6);
    bytes.push_back('\0');
    for (const auto& [key, code] : c.macros) {
      std::vector<u8> e = macroEntry(key, code);
      bytes.append(e.begin(), e.end());
    }
    dir.write("keys.mac", bytes);
    tail = "-L" + dir.file("keys.mac") + " " + tail;
  }
  std::vector<KeyWord> keys = c.keys;
  keys.push_back(typed('z'));  // the screen is looked at as the editor waits for this key
  EditorRun run(tail, keys);
  try {
    run.go();
  } catch (const textscreen::ScriptEnded&) {
  }
  ASSERT_GE(run.screens.size(), keys.size());
  std::string status = run.row(keys.size() - 1, 0);
  std::string before = run.row(0, 0);
  char fill = before[17];
  EXPECT_EQ(status[c.column], c.shown == ' ' ? fill : c.shown) << status;
}

INSTANTIATE_TEST_SUITE_P(Keys, StatusLine, testing::ValuesIn(statusCases()),
                         [](const testing::TestParamInfo<StatusCase>& i) { return std::string(i.param.name); });

// Random keys: a fixed series of keys drawn from those a user types most (the cursor,
// editing and block keys, the two-key commands, letters), then Escs to leave any box,
// Alt-Y to save what is changed; after each run every file the editor holds unchanged
// must be on the disk as it holds it, and no temporary file may be left behind.
// TAVLO_SOAK_KEYS sets the number of keys for a longer soak by hand.
std::vector<KeyWord> randomKeys(std::uint32_t seed, int count) {
  static const std::vector<KeyWord> named = {
      k::Up,       k::Down,      k::Left,      k::Right,     k::Home,      k::End,       k::PgUp,      k::PgDn,
      k::CtrlPgUp, k::CtrlPgDn,  k::CtrlHome,  k::CtrlEnd,   k::Enter,     k::Enter,     k::Backspace, k::Del,
      k::Tab,      k::ShiftTab,  k::Ins,       k::Esc,       k::GreyPlus,  k::GreyMinus, k::GreyStar,  k::F2,
      k::F3,       k::F5,        k::F10,       0x3E00,       0x4000,       0x4100,       0x4200,       0x5A00,
      0x5B00,      k::CtrlLeft,  k::CtrlRight, k::CtrlBackspace};
  // The block commands, and the ends of the file where lines come and go.
  static const std::vector<KeyWord> blockKeys = {k::GreyPlus, k::GreyMinus, k::GreyStar, k::CtrlPgDn, k::CtrlPgUp,
                                                 alt('l'), alt('c'), alt('m'), alt('g'), alt('k'), alt('u'), alt('z'),
                                                 alt('a'), alt('d'), ctrl('y'), ctrl('u')};
  static const char* letters = "abcdefghijklmnopqrstuvwxyz";
  static const char* typedChars = "abcxyz ABC019.,;(){}";
  std::mt19937 random(seed);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<KeyWord> keys;
  while (static_cast<int>(keys.size()) < count) {
    switch (pick(7)) {
      case 0: case 1: keys.push_back(named[pick(named.size())]); break;
      case 6: keys.push_back(blockKeys[pick(blockKeys.size())]); break;
      case 2: keys.push_back(typed(typedChars[pick(20)])); break;
      case 3: keys.push_back(alt(letters[pick(26)])); break;
      case 4: keys.push_back(ctrl(letters[pick(26)])); break;
      default:  // a two-key command
        keys.push_back(ctrl("kqbo"[pick(4)]));
        keys.push_back(typed(letters[pick(26)]));
        break;
    }
  }
  return keys;
}

// What the file's lines are on the disk once written: each followed by CR LF.
std::string heldText(Editor& ed, const FileRecord& f) {
  std::string text;
  FarPtr node = nodeNext(ed, f.sentinel);
  for (u16 i = 0; i < f.lineCount && node != f.sentinel; ++i, node = nodeNext(ed, node))
    text += std::string(reinterpret_cast<const char*>(nodeText(ed, node)), nodeLength(ed, node) & 0x7FFF) + "\r\n";
  return text;
}

// The editor of one run, in a child process whose root is the scratch directory when it
// may have one (as root, which CI is): the directory picker reaches any directory (".."
// leads up), and random keys would save over what they find there. Without that, nothing
// that replaces a file on the disk runs. Nothing starts a program, prints or erases a file.
// Writes "keys used" and the finding on out.
void soakChild(const std::string& dir, std::uint32_t seed, int count, int out) {
  bool confined = geteuid() == 0 && chroot(dir.c_str()) == 0 && chdir("/") == 0;
  if (!confined && chdir(dir.c_str()) != 0) _exit(3);
  auto ed = std::make_unique<Editor>();
  textscreen::HeadlessTerminal term;
  for (KeyWord w : randomKeys(seed, count)) term.script.push_back(w);
  for (int i = 0; i < 12; ++i) term.script.push_back(k::Esc);
  term.script.push_back(alt('y'));
  ed->backend = textscreen::headlessBackend(term);
  ed->dos.available = 0x1000;
  ed->commandTail = "notes.txt main.c";
  BuildCommandTable(*ed);
  std::vector<u8> disarmed = {cmd::ExecuteCommand, cmd::DosShell,    cmd::ExecuteScrap, cmd::PrintAll,
                              cmd::PrintBlock,     cmd::SendFormfeed, cmd::EraseDiskFile};
  if (!confined)
    disarmed.insert(disarmed.end(), {cmd::Exit, cmd::SaveAndQuitFile, cmd::ExitAndEditFile, cmd::GlobalExit,
                                     cmd::GlobalFile, cmd::GlobalSave, cmd::SaveFile, cmd::WriteBlock,
                                     cmd::MacroWrite});
  for (u8 c : disarmed) ed->commands[c] = DoNothing;
  term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen&) {
    if (t.script.size() == 1) ed->set.TabsOut = 0;  // the last save writes the lines as they are held
  };
  std::string finding, message;
  bool ended = false;
  try {
    int status = RunTavlo(*ed, message);
    ended = true;
    if (status != 0 || !message.empty()) finding = "status " + std::to_string(status) + ": " + message;
  } catch (const textscreen::ScriptEnded&) {
  } catch (const std::exception& e) {
    finding = std::string("ended by ") + e.what();
  }
  std::string here = confined ? "/" : dir + "/";
  if (finding.empty() && !ended && ed->files.current) {
    FlushLine(*ed);
    StoreFile(*ed);
    FarPtr p = ed->files.current;
    for (u16 i = 0; i < ed->files.recordCount && finding.empty(); ++i) {
      FileRecord f = readFileRecord(*ed, p);
      p = f.next;
      bool ours = std::string(f.name).compare(0, here.size(), here) == 0;
      if (f.type != TypeFile || f.modified || !f.loaded || f.partial || !ours || !std::filesystem::is_regular_file(f.name))
        continue;
      if (ScratchDir::readBytes(f.name) != heldText(*ed, f)) finding = std::string("not as held: ") + f.name;
    }
  }
  int used = count - std::min<int>(count, static_cast<int>(term.script.size()));
  std::string report = std::to_string(used) + "\n" + finding;
  if (write(out, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(4);
  _exit(0);
}

// The findings of one run: empty when the editor stood every key and the files agree.
// used: how many of the random keys the run took before the editor ended.
std::string soakRun(std::uint32_t seed, int count, int& used) {
  ScratchDir dir("soak" + std::to_string(seed));
  dir.write("notes.txt", "first line\r\nsecond line of the notes\r\n\r\nfourth\r\n");
  dir.write("main.c", "int main(void)\r\n{\r\n  return 0;\r\n}\r\n");
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    soakChild(std::filesystem::canonical(dir.path).string(), seed, count, fds[1]);
  }
  close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    report.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::string finding;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    finding = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                  : "ended with status " + std::to_string(WEXITSTATUS(status));
  }
  std::size_t line = report.find('\n');
  used = line == std::string::npos ? count : std::atoi(report.substr(0, line).c_str());
  if (line != std::string::npos) finding += report.substr(line + 1);
  for (const std::string& name : dir.names())
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ttt") == 0) finding += " left behind: " + name;
  return finding;
}

// A run ends when the keys quit the editor; the next run starts on the same files.
TEST(RandomKeys, LoseNoTextAndEndNothing) {
  int total = 4000;
  if (const char* n = std::getenv("TAVLO_SOAK_KEYS")) total = std::max(1, std::atoi(n));
  int done = 0, runs = 0;
  for (std::uint32_t seed = 1; done < total; ++seed, ++runs) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int used = 0;
    EXPECT_EQ(soakRun(seed, 800, used), "");
    done += std::max(used, 1);
  }
  std::printf("%d random keys in %d runs\n", done, runs);
}

}  // namespace
}  // namespace tavlo
