// Tavlo, the text editor: takes the terminal, runs the editor on the named files.
#include <cstdio>
#include <memory>
#include <string>

#include "dosfile/replace.h"
#include "textscreen/cursesterm.h"
#include "texteditor/editor.h"
#include "texteditor/mainloop.h"
#include "texteditor/vectors.h"

// Joins the arguments with single spaces into the editor's command tail, opens the terminal, runs
// the editor and returns its status, or 3 when the screen cannot be opened or a standard exception
// escapes.
extern char** environ;

int main(int argc, char** argv) {
  // A write past the user's file-size limit fails with its reason instead of ending the program.
  dosfile::ignorefilesizesignal();
  auto ed = std::make_unique<tavlo::Editor>();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) ed->commandTail += ' ';
    ed->commandTail += argv[i];
  }
  tavlo::TakeEnvironment(*ed, environ);
  std::string error;
  if (!textscreen::openTerminal(ed->backend, error)) {
    std::printf("Cannot set up the screen: %s\n", error.c_str());
    return 3;
  }
  std::string message;
  int status = 3;
  try {
    status = tavlo::RunTavlo(*ed, message);
  } catch (const std::exception& e) {
    textscreen::closeTerminal();
    std::printf("Internal error: %s\n", e.what());
    return 3;
  }
  textscreen::closeTerminal();
  if (!message.empty()) std::printf("%s\n", message.c_str());
  return status;
}
