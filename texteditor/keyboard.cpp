// The key reader, key translation and GetCommand.
#include "texteditor/keyboard.h"

#include <cstring>

#include "texteditor/keytables.h"
#include "texteditor/macros.h"
#include "texteditor/popups.h"
#include "texteditor/screen.h"
#include "texteditor/windows.h"

namespace tavlo {

// Every key becomes a command byte here, with its details left in ed.loop.CurrentKey. ReadKey
// fetches a key word, TranslateKey finds its index and command, and GetCommand chooses where the
// next command comes from: a pending command, the startup scrap run, queued text, a playing macro,
// then the keyboard. GetCommand handles macro control and literal keys itself and loops until
// there is a command for the caller. Breaks are polled around key reads and only set BreakFlag,
// which nothing here clears.
void PollBreak(Editor& ed) {
  if (ed.backend.takeBreak && ed.backend.takeBreak(ed.backend.self)) ed.loop.BreakFlag = 1;
}

// Asks only the backend: queued text, a pending command or a playing macro does not count as a
// ready key.
u8 KeyReady(Editor& ed) {
  PollBreak(ed);
  return ed.backend.keyReady && ed.backend.keyReady(ed.backend.self);
}

textscreen::KeyWord ReadKey(Editor& ed) {
  ShowScreen(ed);
  textscreen::KeyWord k = ed.backend.readKey(ed.backend.self);
  while (k == textscreen::keys::ScreenResized) {
    // Between commands, with nothing open over the windows, they are laid out for the new
    // size and drawn at once; anywhere else that waits until the command is done.
    if (ed.loop.commandWait && ed.screen.popupDepth == 0 && TakeUpScreenSize(ed)) {
      RedrawAllWindows(ed);
      ed.windows.redrawAllWindows = 0;
      RedrawWindow(ed);
    }
    ShowScreen(ed);
    k = ed.backend.readKey(ed.backend.self);
  }
  PollBreak(ed);
  if (textscreen::keyChar(k) == 0xE0 && textscreen::keyScan(k) != ed.keys.RawE0Scan && ed.keys.EnhancedMode)
    k = static_cast<textscreen::KeyWord>(k & 0xFF00);
  return k;
}

void DetectEnhanced(Editor& ed) {
  // Terminal input is decoded into the enhanced keyboard's words.
  ed.keys.EnhancedMode = 0x10;
}

u16 TranslateKey(Editor& ed, u8 mode) {
  ed.keys.MacroPrefix = 0;
  textscreen::KeyWord k = ReadKey(ed);
  KeyRecord& key = ed.loop.CurrentKey;
  key.ch = textscreen::keyChar(k);
  key.scan = textscreen::keyScan(k);
  if (mode == 3) {
    if (key.ch >= 'a' && key.ch <= 'z') key.ch = static_cast<u8>(key.ch - 0x20);
    if (key.ch >= 'A' && key.ch <= 'Z') key.ch = static_cast<u8>(key.ch - 0x40);
    k = textscreen::keyWord(key.scan, key.ch);
  }
  u16 index = KeyToIndex(k, ed.keys.RawE0Scan);
  u8 command = index == OrdinaryKey ? u8{cmd::SelfInsert} : ed.keys.KeyTable[index];
  if (command == cmd::NoCommand && index >= 0x120 && index != OrdinaryKey) command = cmd::SelfInsert;
  if (mode != 0)
    for (const PromptKey& p : PromptKeys)
      if (p.key == k) command = p.command;
  key.keyIndex = index;
  key.command = command;
  return index;
}

namespace {

// The command of the next key typed; a prefix key waits for its second key and gives the
// command of the pair.
u8 typedCommand(Editor& ed, u8 mode) {
  KeyRecord& key = ed.loop.CurrentKey;
  ed.loop.commandWait = mode == 0;
  u16 k = TranslateKey(ed, mode);
  ed.loop.commandWait = 0;
  if (key.command != cmd::TwoKeyPrefix || mode == 4) return key.command;
  if (mode == 0) ShowMessage(ed, "<more>");
  u16 second = TranslateKey(ed, 3);
  if (mode == 0) {
    ed.windows.statusRebuild = 1;
    DrawStatusLine(ed);
  }
  u8 command = TwoKeyCommand(ed.keys.TwoKeyTable, k, second);
  if (command == cmd::MacroKey) ed.keys.MacroPrefix = ed.keys.LastMacroPrefix = k;
  key.command = command;
  return command;
}

// A key with a macro: starts its macro, unless one is playing already.
void playMacroOfKey(Editor& ed) {
  KeyRecord& key = ed.loop.CurrentKey;
  if (ed.macros.playing) {
    ErrorBox(ed, "Macro recording on or macro already active");
    return;
  }
  // The start key is the macro's only when there is one to play.
  KeyRecord before = ed.loop.MacroStartKey;
  ed.loop.MacroStartKey = key;
  if (!MacroStart(ed, key.keyIndex, ed.keys.MacroPrefix)) ed.loop.MacroStartKey = before;
}

// While recording, a typed command goes into the recording; false when it could not be
// appended (the command is then dropped).
bool recordTyped(Editor& ed, u8 command) {
  if (!ed.macros.recording || ed.macros.paused || command == cmd::MacroKey || ed.macros.playing ||
      ed.macros.justEnded)
    return true;
  if (ed.macros.skipNext) {
    ed.macros.skipNext = 0;
    return true;
  }
  return MacroAppend(ed, command, ed.loop.CurrentKey.ch);
}

}  // namespace

u8 GetCommand(Editor& ed, u8 mode) {
  KeyRecord& key = ed.loop.CurrentKey;
  for (;;) {
    ed.macros.justEnded = 0;
    u8 command = 0;
    bool fetched = false;
    if (ed.loop.PendingCommand) {
      ed.loop.PendingCommand = 0;
      command = key.command;
      fetched = true;
    } else if (!ed.macros.playing && ed.keys.RunScrapAtStart) {
      ed.keys.RunScrapAtStart = 0;
      command = cmd::ExecuteScrap;
      fetched = true;
    } else if (ed.keys.typeAheadCount) {
      key.ch = ed.keys.typeAhead[ed.keys.typeAheadPos++];
      if (ed.keys.typeAheadPos >= ed.keys.typeAheadCount) ed.keys.typeAheadPos = ed.keys.typeAheadCount = 0;
      key.command = cmd::SelfInsert;
      return cmd::SelfInsert;
    } else if (ed.macros.playing && !ed.macros.paused) {
      u8 ch = 0;
      if (!MacroFetch(ed, mode, command, ch)) {
        ed.macros.justEnded = 1;
        continue;
      }
      if (command == cmd::SelfInsert || command == cmd::IsCursorChar) key.ch = ch;
      fetched = true;
    }
    if (!fetched) command = typedCommand(ed, mode);
    if (command == cmd::MacroQuit) {
      MacroStop(ed);
      ed.macros.justEnded = 1;
      continue;
    }
    if (command == cmd::Literal && mode <= 1) {
      if (mode == 0) ShowMessage(ed, "Literal:");
      TranslateKey(ed, mode);
      command = cmd::SelfInsert;
      key.command = cmd::SelfInsert;
    }
    if (command == cmd::MacroRecord) {
      if (!ed.macros.recording && mode != 0) continue;
      MacroRecordKey(ed);
      if (mode == 0) RedrawWindow(ed);
      continue;
    }
    if (command == cmd::MacroKey && mode <= 1) {
      playMacroOfKey(ed);
      continue;
    }
    // The recording's or the pause's end shows on the status line before the next key
    // is waited for.
    if (!recordTyped(ed, command)) {
      if (mode == 0) RedrawWindow(ed);
      continue;
    }
    if (ed.macros.paused && (command == cmd::Escape || command == cmd::CReturn)) {
      ed.windows.statusRebuild = 1;
      ed.macros.paused = 0;
      if (command == cmd::Escape) MacroStop(ed);
      if (mode == 0) RedrawWindow(ed);
      continue;
    }
    key.command = command;
    return command;
  }
}

// Replaces whatever was still queued. Text beyond 80 bytes is cut, and a length of 0 empties the
// queue.
void QueueText(Editor& ed, const u8* text, u16 length) {
  if (length > 80) length = 80;
  std::memcpy(ed.keys.typeAhead.data(), text, length);
  ed.keys.typeAheadPos = 0;
  ed.keys.typeAheadCount = length;
}

}  // namespace tavlo
