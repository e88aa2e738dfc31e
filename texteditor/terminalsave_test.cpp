// Tavlo in a real terminal: open a file, edit it, save it, and compare the file's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "texteditor/testing/filetestfixture.h"
#include "texteditor/testing/tmuxserver.h"

namespace {

namespace fs = std::filesystem;

// Types into the editor through a tmux session and judges it from outside, by the file on disk,
// the screen text and the exit status. Sending a key does not wait for the editor, so the test
// polls for a visible effect before the checks that depend on it.
TEST(TerminalSave, OpenEditSaveAndQuit) {
  if (!tavlo::tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  tavlo::TerminalSession session("save", "notes.txt", "first\nsecond\n");
  const fs::path &dir = session.scratch.path, &file = session.file, &status = session.status;
  tavlo::TmuxServer& tmux = session.tmux;
  chmod(file.c_str(), 0640);
  ASSERT_TRUE(session.start()) << tmux.screen();

  tmux.keys("End");
  // The quotes keep the leading blank through the shell that runs tmux, and -l sends characters,
  // not key names.
  tmux.keys("-l ' one'");
  tmux.keys("Enter");
  tmux.keys("-l 'inserted'");
  ASSERT_TRUE(tmux.waitFor("inserted")) << tmux.screen();
  tmux.keys("C-k s");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The file went in with bare \n line ends; the save is expected to write \r\n throughout, on the
  // untouched line too.
  std::string expected = "first one\r\ninserted\r\nsecond\r\n";
  while (tavlo::readWhole(file) != expected && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(tavlo::readWhole(file), expected) << tmux.screen();
  struct stat st {};
  stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the permissions stay";

  // A change after the save is lost only when the question is answered Yes.
  tmux.keys("-l 'x'");
  tmux.keys("F3");
  ASSERT_TRUE(tmux.waitFor("Lose changes?")) << tmux.screen();
  tmux.keys("y");
  // The shell writes the status once the editor has ended, so the reads below see its final
  // output.
  EXPECT_EQ(tavlo::waitForLine(status), "0\n") << tmux.screen();
  EXPECT_EQ(tavlo::readWhole(file), expected);
  EXPECT_EQ(tavlo::readWhole(dir / "stderr"), "");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3u) << "the file, the status and the error output: no temporary file";
}

}  // namespace
