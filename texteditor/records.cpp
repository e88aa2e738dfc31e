// File and window records, kept packed in far memory and copied to and from the
// working copies, and the ring of files and buffers.
#include "texteditor/records.h"

#include <cstring>

#include "dosfile/lebytes.h"
#include "texteditor/block.h"
#include "texteditor/files.h"
#include "texteditor/linestore.h"
#include "texteditor/popups.h"
#include "texteditor/textutil.h"
#include "texteditor/windows.h"

namespace tavlo {

// Unpacks the fields in the byte order of writeFileRecord; the two must change together, along
// with FileRecordSize. The record starts with next at offset 0, prev at 4, killBuffer at 8 and id
// at 12, and recordNext, recordPrev and recordId read those offsets directly.
FileRecord readFileRecord(Editor& ed, FarPtr p) {
  dosfile::Reader r(farBytes(ed.heap, p, FileRecordSize), FileRecordSize);
  FileRecord f;
  f.next = r.u32();
  f.prev = r.u32();
  f.killBuffer = r.u32();
  f.id = r.u16();
  f.cursorX = r.u16();
  f.cursorRow = r.u16();
  f.column = r.u16();
  f.scrollOffset = r.u16();
  f.lineNo = r.u16();
  f.curNode = r.u32();
  f.sentinel = r.u32();
  f.lineCount = r.u16();
  f.pTabWidth = r.u16();
  f.cTabWidth = r.u16();
  f.savedLine = r.u16();
  f.savedColumn = r.u16();
  f.savedRow = r.u16();
  f.blockWidth = r.u16();
  f.type = r.u8();
  f.blockType = r.u8();
  f.pasteFlag = r.u8();
  r.bytes(f.name, sizeof f.name);
  f.name[sizeof f.name - 1] = 0;
  f.modified = r.u8();
  f.loaded = r.u8();
  f.partial = r.u8();
  f.isNew = r.u8();
  f.cMode = r.u8();
  f.attributes = r.u16();
  f.scratchFlag = r.u8();
  return f;
}

void writeFileRecord(Editor& ed, FarPtr p, const FileRecord& f) {
  dosfile::Writer w;
  w.u32(f.next);
  w.u32(f.prev);
  w.u32(f.killBuffer);
  for (u16 v : {f.id, f.cursorX, f.cursorRow, f.column, f.scrollOffset, f.lineNo}) w.u16(v);
  w.u32(f.curNode);
  w.u32(f.sentinel);
  for (u16 v : {f.lineCount, f.pTabWidth, f.cTabWidth, f.savedLine, f.savedColumn, f.savedRow, f.blockWidth})
    w.u16(v);
  w.u8(f.type);
  w.u8(f.blockType);
  w.u8(f.pasteFlag);
  w.bytes(f.name, sizeof f.name);
  for (u8 v : {f.modified, f.loaded, f.partial, f.isNew, f.cMode}) w.u8(v);
  w.u16(f.attributes);
  w.u8(f.scratchFlag);
  // Copies a fixed FileRecordSize bytes, so the fields written above have to add up to at least
  // that many.
  std::memcpy(farBytes(ed.heap, p, FileRecordSize), w.out.data(), FileRecordSize);
}

// The links take bytes 0 to 7, ten 16-bit fields follow up to 27, then file at 28 and the view
// from 32; writeWindowRecord mirrors this order.
WindowRecord readWindowRecord(Editor& ed, FarPtr p) {
  dosfile::Reader r(farBytes(ed.heap, p, WindowRecordSize), WindowRecordSize);
  WindowRecord w;
  w.next = r.u32();
  w.prev = r.u32();
  w.left = r.u16();
  w.top = r.u16();
  w.right = r.u16();
  w.bottom = r.u16();
  w.height = r.u16();
  w.rows = r.u16();
  w.width = r.u16();
  w.statusRow = r.u16();
  w.maxRow = r.u16();
  w.id = r.u16();
  w.file = r.u32();
  w.view.fileId = r.u16();
  w.view.cursorX = r.u16();
  w.view.cursorRow = r.u16();
  w.view.column = r.u16();
  w.view.scrollOffset = r.u16();
  w.view.lineNo = r.u16();
  w.view.curNode = r.u32();
  return w;
}

void writeWindowRecord(Editor& ed, FarPtr p, const WindowRecord& r) {
  dosfile::Writer w;
  w.u32(r.next);
  w.u32(r.prev);
  for (u16 v : {r.left, r.top, r.right, r.bottom, r.height, r.rows, r.width, r.statusRow, r.maxRow, r.id}) w.u16(v);
  w.u32(r.file);
  for (u16 v : {r.view.fileId, r.view.cursorX, r.view.cursorRow, r.view.column, r.view.scrollOffset, r.view.lineNo})
    w.u16(v);
  w.u32(r.view.curNode);
  std::memcpy(farBytes(ed.heap, p, WindowRecordSize), w.out.data(), WindowRecordSize);
}

// The line buffer is flushed before the record is packed, and the record is written even if that
// fails, with the failure in the return value. Without a current file there is nothing to lose, so
// 1 lets the first record be created.
u8 StoreFile(Editor& ed) {
  if (ed.files.current == 0) return 1;
  u8 ok = FlushLine(ed);
  UpdateBlockState(ed);
  writeFileRecord(ed, ed.files.current, ed.files.cur);
  return ok;
}

// Overwrites the working copy, so the file being left must be stored first. A kill or scratch
// buffer does not enter the window's view, so it can be visited while the window still belongs to
// its file.
void LoadFile(Editor& ed) {
  if (ed.files.current == 0) return;
  ed.files.cur = readFileRecord(ed, ed.files.current);
  LoadLine(ed);
  if (ed.files.cur.type == TypeFile) SaveWindowView(ed);
}

void SaveWindowView(Editor& ed) {
  if (ed.windows.current == 0) return;
  const FileRecord& f = ed.files.cur;
  WindowRecord& w = ed.windows.cur;
  w.file = ed.files.current;
  w.view = {f.id, f.cursorX, f.cursorRow, f.column, f.scrollOffset, f.lineNo, f.curNode};
}

void StoreWindow(Editor& ed) {
  if (ed.windows.current == 0) return;
  SaveWindowView(ed);
  writeWindowRecord(ed, ed.windows.current, ed.windows.cur);
}

// Discards unstored changes in ed.windows.cur, so StoreWindow belongs before it when they matter.
void LoadWindow(Editor& ed) {
  if (ed.windows.current) ed.windows.cur = readWindowRecord(ed, ed.windows.current);
}

// These three helpers peek into the packed record, so they see what was last stored, not the
// working copy.
static u16 recordId(Editor& ed, FarPtr p) { return farGet16(ed.heap, p + 12); }
static FarPtr recordNext(Editor& ed, FarPtr p) { return farGet32(ed.heap, p); }
static FarPtr recordPrev(Editor& ed, FarPtr p) { return farGet32(ed.heap, p + 4); }

u8 SelectFileById(Editor& ed, u16 id) {
  if (ed.files.current == 0) return 0;
  if (!StoreFile(ed)) return 0;
  FarPtr p = ed.files.current;
  // The ring has no end mark, so recordCount bounds the walk. An unknown id brings p back to the
  // start, and the check that follows then fails with the current file unchanged.
  for (u16 i = 0; i < ed.files.recordCount && recordId(ed, p) != id; ++i) p = recordNext(ed, p);
  if (recordId(ed, p) != id) return 0;
  ed.files.current = p;
  LoadFile(ed);
  return 1;
}

// A match becomes the current file, so a caller that may want to go back must remember the old id.
// 0 means no match, or that the current file could not be stored.
u16 FindFileByName(Editor& ed, const char* name) {
  if (ed.files.current == 0) return 0;
  if (!StoreFile(ed)) return 0;
  FarPtr p = ed.files.current;
  for (u16 i = 0; i < ed.files.recordCount; ++i, p = recordNext(ed, p)) {
    FileRecord r = readFileRecord(ed, p);
    // Names are compared as the file system compares them: with their case.
    if (std::strcmp(r.name, name) == 0) {
      ed.files.current = p;
      LoadFile(ed);
      return r.id;
    }
  }
  return 0;
}

u16 CreateRecord(Editor& ed, const char* name, u8 type) {
  if (!StoreFile(ed)) return 0;
  FarPtr rec = FarAlloc(ed.heap, FileRecordSize);
  if (!rec) return OutOfMemory(ed), 0;
  FarPtr sentinel = FarAlloc(ed.heap, NodeHeader);
  if (!sentinel) {
    // The current file keeps its working copy: it was stored above and is still current.
    FarFree(ed.heap, rec, FileRecordSize);
    OutOfMemory(ed);
    return 0;
  }
  FileRecord& f = ed.files.cur;
  // Reset only after both allocations succeeded, since until now this was the previous file's
  // working copy.
  f = FileRecord{};
  // Both links point back to the sentinel itself, which is how a file without lines looks.
  farPut32(ed.heap, sentinel, sentinel);
  farPut32(ed.heap, sentinel + 4, sentinel);
  farPut16(ed.heap, sentinel + 8, 0);
  f.sentinel = sentinel;
  f.curNode = sentinel;
  // Counted up before use, since 0 is the failure value of the functions that return ids.
  f.id = ++ed.files.idCounter;
  f.cursorRow = f.cursorX = f.column = 1;
  f.type = type;
  f.blockType = 4;
  std::strncpy(f.name, name, sizeof f.name - 1);
  SetTabsByExt(ed);
  if (ed.files.current == 0) {
    f.next = f.prev = rec;
  } else {
    FarPtr cur = ed.files.current;
    // The new record goes between the current one and its successor. In a ring of one, after
    // equals cur, and the two writes below turn its prev and next to the new record.
    FarPtr after = recordNext(ed, cur);
    f.prev = cur;
    f.next = after;
    farPut32(ed.heap, after + 4, rec);
    farPut32(ed.heap, cur, rec);
  }
  ed.files.current = rec;
  writeFileRecord(ed, rec, f);
  ed.files.recordCount++;
  if (type == TypeFile) ed.files.fileCount++;
  if (type == TypeScratch) ed.files.scratchCount++;
  // The buffer still holds the previous file's line, which StoreFile has already put away; left
  // dirty, it would be flushed into the new file.
  ed.line.length = 0;
  ed.line.dirty = 0;
  return f.id;
}

u16 CreateFile(Editor& ed, const char* name, u8 type) {
  if (LargestFree(ed.heap) < 2048) return OutOfMemory(ed), 0;
  FarPtr kill = 0;
  // The kill buffer is created first and becomes current, so the file is linked right behind it.
  // For /work/a.txt it is named +work/a.txt.
  if (type == TypeFile) {
    char killName[80];
    std::strncpy(killName, name, sizeof killName - 1);
    killName[sizeof killName - 1] = 0;
    if (killName[0]) killName[0] = '+';
    if (!CreateRecord(ed, killName, TypeKill)) return 0;
    kill = ed.files.current;
  }
  u16 id = CreateRecord(ed, name, type);
  if (!id) return 0;
  ed.files.cur.killBuffer = kill;
  // CreateRecord packed the record before the kill buffer was entered, so it is written again.
  writeFileRecord(ed, ed.files.current, ed.files.cur);
  return id;
}

u16 FindOrCreate(Editor& ed, const char* name, u8 type) {
  u16 remembered = ed.files.current ? ed.files.cur.id : 0;
  u16 id = FindFileByName(ed, name);
  if (id) {
    u8 t = ed.files.cur.type;
    // Kill and scratch buffers are interchangeable here, but a file and a buffer are not. On a
    // mismatch the lookup has already moved the current file, hence the way back.
    if (t == type || (t != TypeFile && type != TypeFile)) return id;
    if (remembered) SelectFileById(ed, remembered);
    return 0;
  }
  return CreateFile(ed, name, type);
}

u8 NextFileRecord(Editor& ed, bool backwards) {
  if (ed.files.current == 0) return 0;
  u16 remembered = ed.files.cur.id;
  if (!StoreFile(ed)) return 0;
  FarPtr p = ed.files.current;
  // After recordCount steps the walk is back at its start. With one file and its kill buffer, step
  // one meets the buffer and step two the same file, so the result is 0.
  for (u16 i = 0; i < ed.files.recordCount; ++i) {
    p = backwards ? recordPrev(ed, p) : recordNext(ed, p);
    if (readFileRecord(ed, p).type == TypeFile) break;
  }
  ed.files.current = p;
  LoadFile(ed);
  return ed.files.cur.id != remembered;
}

u8 AnyModified(Editor& ed) {
  if (ed.files.fileCount == 0 || ed.files.current == 0) return 0;
  FlushLine(ed);
  // A line that FlushLine could not store is still dirty and counts as a change.
  if (ed.files.cur.modified || ed.line.dirty) return 1;
  FarPtr p = recordNext(ed, ed.files.current);
  for (u16 i = 0; i + 1 < ed.files.recordCount; ++i, p = recordNext(ed, p)) {
    FileRecord r = readFileRecord(ed, p);
    if (r.type == TypeFile && r.modified) return 1;
  }
  return 0;
}

void CloseFile(Editor& ed, u16 id) {
  if (ed.files.current == 0) return;
  u16 remembered = ed.files.cur.id;
  // The file to close is given up whole, its unstored edits with it; another file's
  // edits must be stored before it can be left.
  if (ed.files.cur.id == id) ed.line.dirty = 0;
  if (!SelectFileById(ed, id)) return;
  if (ed.block.fileId == id) UnmarkBlockState(ed);
  FreeAllLines(ed);
  FarPtr chosen = 0;
  if (ed.files.cur.type == TypeFile && ed.files.fileCount > 1) {
    u16 rememberedWindow = ed.windows.cur.id;
    SelectFileById(ed, remembered);
    // Goes round the windows until a full round finds none showing the file, as closing one
    // changes the count in the middle of a round. Such a window is closed if CloseQuitWindows is
    // set and another remains; otherwise PrevFile has to give it a different file.
    for (bool found = true; found;) {
      found = false;
      for (u16 i = 0; i < ed.windows.count; ++i) {
        if (ed.files.cur.id == id) {
          found = true;
          if (ed.set.CloseQuitWindows && ed.windows.count > 1) {
            CloseWindowCmd(ed);
          } else if (!PrevFile(ed)) {
            found = false;
            break;
          }
        }
        if (ed.windows.count > 1) SwitchWindow(ed, 0);
      }
    }
    for (u16 i = 0; i < ed.windows.count && ed.windows.cur.id != rememberedWindow; ++i) SwitchWindow(ed, 0);
    chosen = ed.files.current;
  }
  SelectFileById(ed, id);
  FarPtr rec = ed.files.current;
  FarPtr next = recordNext(ed, rec), prev = recordPrev(ed, rec);
  // chosen is used after rec has been freed, so it may not be rec itself.
  if (chosen == 0 || chosen == rec) chosen = prev;
  u8 type = ed.files.cur.type;
  FarPtr sentinel = ed.files.cur.sentinel;
  if (next == rec) {
    chosen = 0;
  } else {
    farPut32(ed.heap, prev, next);
    farPut32(ed.heap, next + 4, prev);
  }
  FarFree(ed.heap, sentinel, NodeHeader);
  FarFree(ed.heap, rec, FileRecordSize);
  ed.files.recordCount--;
  if (type == TypeFile) ed.files.fileCount--;
  if (type == TypeScratch) ed.files.scratchCount--;
  // Cleared so that neither pointer is left on the freed record.
  if (rec == ed.files.scrap) ed.files.scrap = 0;
  if (rec == ed.files.sys2) ed.files.sys2 = 0;
  // Set directly rather than through SelectFileById, which would first store the working copy into
  // the record just freed.
  ed.files.current = chosen;
  if (chosen == 0) {
    ed.files.cur = FileRecord{};
    ed.line.length = 0;
    ed.line.dirty = 0;
    return;
  }
  LoadFile(ed);
  if (id != remembered) {
    SelectFileById(ed, remembered);
  } else if (ed.files.fileCount > 0) {
    // The neighbour may be a kill or scratch buffer, so the walk continues to a real file.
    if (ed.files.cur.type != TypeFile) NextFileRecord(ed, false);
    ActivateByName(ed, ed.files.cur.name);
  }
}

void SetTabsByExt(Editor& ed) {
  FileRecord& f = ed.files.cur;
  f.pTabWidth = ed.set.DefaultPTab;
  f.cTabWidth = ed.set.DefaultCTab;
  f.cMode = 0;
  int dot = ExtensionPos(f.name);
  // No dot, or nothing behind it as in "trailing.", keeps the defaults.
  if (dot == 0 || f.name[dot] == 0) return;
  const char* ext = f.name + dot;  // behind the dot
  if (ed.set.CModeByExtension)
    for (const char* c : ed.set.CModeExts)
      if (CompareTextNoCase(reinterpret_cast<const u8*>(c), std::strlen(c), reinterpret_cast<const u8*>(ext),
                            std::strlen(ext)) == 0)
        f.cMode = 1;
  // Entries of TabsByExt are compared with the dot, those of CModeExts without it. Case is
  // ignored, and the first matching entry ends the search.
  const char* withDot = f.name + dot - 1;
  for (const TabByExt& t : ed.set.TabsByExt)
    if (CompareTextNoCase(reinterpret_cast<const u8*>(t.ext), std::strlen(t.ext),
                          reinterpret_cast<const u8*>(withDot), std::strlen(withDot)) == 0) {
      f.pTabWidth = t.pTab;
      f.cTabWidth = t.cTab;
      return;
    }
}

const u8* LineOrBlockText(Editor& ed, u8 mode, u16& length) {
  FileRecord& f = ed.files.cur;
  if (mode == 0) {
    length = LineLength(ed);
    return (f.curNode && f.curNode != f.sentinel) ? nodeText(ed, f.curNode) : ed.line.text.data();
  }
  LoadLine(ed);
  const BlockState& b = ed.block;
  bool charBlock = b.type == 0 || b.type == 1;
  // Lines strictly between the ends of a character block are taken whole, as is any line when the
  // block type is 2; mode 0xFF skips this and goes to the column computation.
  if (mode != 0xFF && (b.type == 2 || (charBlock && f.lineNo > b.beginLine && f.lineNo < b.endLine))) {
    length = LineLength(ed);
    return f.curNode ? nodeText(ed, f.curNode) : ed.line.text.data();
  }
  // The begin column belongs to the begin line only and the end column to the end line.
  int from, last;
  BlockColumnsOnLine(ed, f.lineNo, ed.line.length, from, last);
  from = std::max(from, 1);
  last = std::min<int>(last, ed.line.length);
  // Columns count from 1 and both ends are included: from 3 and last 5 give 3 characters starting
  // at index 2. A start behind the line's end gives 0.
  int count = from > ed.line.length ? 0 : last - from + 1;
  length = static_cast<u16>(count > 0 ? count : 0);
  // A start column beyond LineMax would point outside the buffer, so its beginning is returned
  // instead.
  return ed.line.text.data() + (from <= LineMax ? from - 1 : 0);
}

}  // namespace tavlo
