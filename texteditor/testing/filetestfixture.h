// For the file tests: a scratch directory, files written and read back as bytes, and an
// editor whose error boxes and questions are answered and remembered.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "textscreen/textcells.h"
#include "texteditor/testing/testfixture.h"
#include "texteditor/windows.h"

namespace tavlo {

struct ScratchDir {
  std::filesystem::path path;
  explicit ScratchDir(const std::string& tag) {
    path = std::filesystem::temp_directory_path() / ("tavlo_" + tag + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code e;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, e);
    std::filesystem::remove_all(path, e);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& name, const std::string& bytes) const { writeTo(file(name), bytes); }
  static void writeTo(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const { return readBytes(file(name)); }
  static std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(path)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
};

// An editor with one window and no file; an error box is answered with Esc, any other
// wait for a key takes the next key queued in answers, or Esc when none is left; and the screen's top rows are kept to look for messages.
struct FileEditor : TestEditor {
  std::vector<std::string> seen;
  std::vector<textscreen::KeyWord> answers;
  explicit FileEditor(std::uint16_t paragraphs = 0x8000) : TestEditor(paragraphs) {
    NewWindow(ed, 1, 1, 80, 25);
    term.beforeKey = [this](textscreen::HeadlessTerminal& t, const textscreen::TextScreen& s) {
      std::string top;
      for (int r = 0; r < 4; ++r) top += textscreen::rowText(s, r) + "\n";
      seen.push_back(top);
      if (t.script.empty()) {
        if (top.find("Press <Esc>") != std::string::npos) {
          t.script.push_back(0x011B);  // an error box waits for Esc
        } else if (!answers.empty()) {
          t.script.push_back(answers.front());
          answers.erase(answers.begin());
        } else {
          t.script.push_back(0x011B);
        }
      }
    };
  }
  bool showed(const std::string& text) const {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // The stored lines of the current file, with the cursor line's edits.
  std::vector<std::string> lines() {
    FlushLine(ed);
    std::vector<std::string> out;
    for (u16 i = 1; i <= ed.files.cur.lineCount; ++i) out.push_back(stored(i));
    return out;
  }
  // Typed text as key words for the prompts.
  void answer(const std::string& text, bool enter = true) {
    for (char c : text) answers.push_back(static_cast<u8>(c));
    if (enter) answers.push_back(0x1C0D);
  }
};

}  // namespace tavlo
