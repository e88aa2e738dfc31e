// Printing the file or the marked block, with margins, line numbers, spacing and pages,
// to a printer (a print command or a device path) or to a file; and the print settings.
#pragma once

#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// One print command's device: opened at its start, closed at its end.
struct Printer {
  int handle = -1;
  int child = 0;    // the print command's process, 0 when writing a device or a file
  u8 error = 0;     // set by the first failure; nothing more is written after it
  std::string out;  // bytes not written yet
  std::string fileName;  // "disk File...": out holds the whole text, written at the close
};

u8 OpenPrinter(Editor& ed, Printer& p);
u8 PrintByte(Editor& ed, Printer& p, u8 byte);
u8 PrintLineEnds(Editor& ed, Printer& p, int n);
void NewPage(Editor& ed, Printer& p, int top);
// Writes what is left and closes the device; 0 when anything failed.
u8 ClosePrinter(Editor& ed, Printer& p);
s16 PrintText(Editor& ed, bool blockOnly);

}  // namespace tavlo
