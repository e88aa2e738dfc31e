// The editor run headless end to end for the tests: a scratch file, and a run that
// records the screen at every wait for a key and feeds the next key.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "textscreen/headless.h"
#include "texteditor/editor.h"
#include "texteditor/mainloop.h"

namespace tavlo {

struct ScratchFile {
  std::filesystem::path path;
  ScratchFile(const std::string& name, const std::string& text) {
    path = std::filesystem::temp_directory_path() / ("tavlo_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary) << text;
  }
  ~ScratchFile() { std::filesystem::remove(path); }
};

struct EditorRun {
  std::unique_ptr<Editor> ed = std::make_unique<Editor>();
  textscreen::HeadlessTerminal term;
  std::vector<textscreen::TextScreen> screens;  // the screen at every wait for a key
  std::vector<textscreen::KeyWord> keys;
  std::string message;
  int status = -1;

  explicit EditorRun(std::string tail, std::vector<textscreen::KeyWord> k) : keys(std::move(k)) {
    ed->commandTail = std::move(tail);
    ed->dos.available = 0x1000;
    ed->backend = textscreen::headlessBackend(term);
  }
  void go() {
    std::size_t next = 0;
    term.beforeKey = [&](textscreen::HeadlessTerminal& t, const textscreen::TextScreen& s) {
      screens.push_back(s);
      if (next < keys.size()) t.script.push_back(keys[next++]);
    };
    status = RunTavlo(*ed, message);
  }
  std::string row(std::size_t screen, int r) const { return textscreen::rowText(screens.at(screen), r); }
};

}  // namespace tavlo
