// The line list of each file, the current-line buffer, storing and reloading it, and the
// kill buffer of deleted lines.
#include "texteditor/linestore.h"

#include <algorithm>
#include <cstring>

#include "texteditor/block.h"
#include "texteditor/popups.h"
#include "texteditor/records.h"
#include "texteditor/textutil.h"

namespace tavlo {

FarPtr nodeNext(Editor& ed, FarPtr node) { return farGet32(ed.heap, node); }
FarPtr nodePrev(Editor& ed, FarPtr node) { return farGet32(ed.heap, node + 4); }
u16 nodeLength(Editor& ed, FarPtr node) { return farGet16(ed.heap, node + 8); }
const u8* nodeText(Editor& ed, FarPtr node) {
  // Bit 15 of the length word is a flag and not part of the count: 8005h stands for 5 bytes.
  return farBytes(ed.heap, node + NodeHeader, nodeLength(ed, node) & 0x7FFF);
}
static void setNext(Editor& ed, FarPtr node, FarPtr v) { farPut32(ed.heap, node, v); }
static void setPrev(Editor& ed, FarPtr node, FarPtr v) { farPut32(ed.heap, node + 4, v); }

u16 LineLength(Editor& ed) {
  FarPtr n = ed.files.cur.curNode;
  // On the end-of-file row curNode is 0, and before the first line it is the sentinel. Neither has
  // text, so both give 0.
  return (n && n != ed.files.cur.sentinel) ? nodeLength(ed, n) : 0;
}

FarPtr LineText(Editor& ed) {
  FarPtr n = ed.files.cur.curNode;
  return n ? n + NodeHeader : 0;
}

// Only the block is obtained. The caller must fill in both links and the length word before the
// node is used or freed.
FarPtr AllocLine(Editor& ed, u16 length) {
  FarPtr p = FarAlloc(ed.heap, nodeBlockSize(length));
  if (!p) OutOfMemory(ed);
  return p;
}

void FreeLine(Editor& ed, FarPtr node) {
  if (!node) return;
  // The block size is worked out from the node's own length word, so that word must not change to
  // another size class while the node keeps its old block.
  FarFree(ed.heap, node, nodeBlockSize(nodeLength(ed, node)));
}

// The list is circular through the sentinel, so the first and last lines need no special case. The
// node is freed, and the caller must correct lineCount and any curNode that pointed to it.
void UnlinkLine(Editor& ed, FarPtr node) {
  FarPtr next = nodeNext(ed, node), prev = nodePrev(ed, node);
  setPrev(ed, next, prev);
  setNext(ed, prev, next);
  FreeLine(ed, node);
}

u8 FlushLine(Editor& ed) {
  LineBuffer& lb = ed.line;
  FileRecord& f = ed.files.cur;
  if (!lb.dirty || ed.files.current == 0) return 1;
  // On the end-of-file row there is no node to replace, so the buffer is appended as a new last
  // line.
  bool exists = f.lineNo >= 1 && f.lineNo <= f.lineCount && f.curNode;
  if (exists) {
    // Trimming comes before the comparison, so a line that only gained trailing blanks counts as
    // unchanged and doesn't mark the file modified.
    if (ed.set.TrimTrailing) lb.length = TrimmedLength(lb.text.data(), lb.length);
    if (nodeLength(ed, f.curNode) == lb.length &&
        std::memcmp(nodeText(ed, f.curNode), lb.text.data(), lb.length) == 0) {
      lb.dirty = 0;
      return 1;
    }
  }
  FarPtr node = f.curNode;
  // The node is reused while the new length needs the same block size. Going from 5 to 6
  // characters keeps the 16-byte block, but 7 characters need 24 bytes and so a new node.
  if (!exists || nodeBlockSize(lb.length) != nodeBlockSize(nodeLength(ed, node))) {
    FarPtr fresh = AllocLine(ed, lb.length);
    if (!fresh) return 0;  // the edits stay in the buffer, still to be stored
    if (exists) {
      // Copying the header carries both links over. The neighbours are then pointed at the new
      // node, and only after that is the old one freed, since its links are still read here.
      std::memcpy(farBytes(ed.heap, fresh, NodeHeader), farBytes(ed.heap, node, NodeHeader), NodeHeader);
      setPrev(ed, nodeNext(ed, node), fresh);
      setNext(ed, nodePrev(ed, node), fresh);
      FreeLine(ed, node);
    } else {
      // In an empty list the sentinel's previous node is the sentinel itself, and the same four
      // link changes still work.
      FarPtr last = nodePrev(ed, f.sentinel);
      setNext(ed, fresh, f.sentinel);
      setPrev(ed, fresh, last);
      setNext(ed, last, fresh);
      setPrev(ed, f.sentinel, fresh);
      f.lineCount++;
      f.lineNo = f.lineCount;
    }
    node = fresh;
    f.curNode = fresh;
    // Must follow the assignment to f.curNode, because AdjustWindows copies that pointer into
    // other windows on this line. They would otherwise keep the address of a freed node.
    AdjustWindows(ed, NodeReplaced, f, 0);
  }
  lb.dirty = 0;
  farPut16(ed.heap, node + 8, lb.length);
  if (lb.length) std::memcpy(farBytes(ed.heap, node + NodeHeader, lb.length), lb.text.data(), lb.length);
  f.modified = 1;
  return 1;
}

u8 EnsureLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo <= f.lineCount) return 1;
  // Setting dirty makes FlushLine append even an empty, unedited buffer, which turns the
  // end-of-file row into a real line.
  ed.line.dirty = 1;
  ed.windows.allRows = 1;
  return FlushLine(ed);
}

// Moves the line number and the node but not the line buffer. A caller must store the buffer first
// and load it afterwards, as NextLine does.
u8 StepNext(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo >= f.lineCount) return 0;
  f.lineNo++;
  f.curNode = nodeNext(ed, f.curNode);
  return 1;
}

u8 StepPrev(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo <= 1) return 0;
  // On the end-of-file row curNode is 0, so the last line is reached through the sentinel.
  if (f.lineNo == f.lineCount + 1) {
    ed.windows.allRows = 1;
    f.curNode = nodePrev(ed, f.sentinel);
  } else {
    f.curNode = nodePrev(ed, f.curNode);
  }
  f.lineNo--;
  return 1;
}

// Clamps n to the existing lines and returns 1 only if the line number changed. The first and last
// lines are reached directly through the sentinel, the others by stepping from the current line.
u8 SetLineNo(Editor& ed, u16 n) {
  FileRecord& f = ed.files.cur;
  if (n == f.lineNo || f.lineCount == 0) return 0;
  u16 before = f.lineNo;
  if (f.lineNo > f.lineCount) ed.windows.allRows = 1;
  if (n <= 1) {
    f.lineNo = 1;
    f.curNode = nodeNext(ed, f.sentinel);
  } else if (n >= f.lineCount) {
    f.lineNo = f.lineCount;
    f.curNode = nodePrev(ed, f.sentinel);
  } else {
    // The walk below needs a real node to start from, so a cursor outside the lines is first put
    // on the last one.
    if (f.lineNo > f.lineCount || f.lineNo == 0) {  // from the end-of-file row or no line
      f.lineNo = f.lineCount;
      f.curNode = nodePrev(ed, f.sentinel);
    }
    while (f.lineNo < n) StepNext(ed);
    while (f.lineNo > n) StepPrev(ed);
  }
  return f.lineNo != before;
}

u8 NextLine(Editor& ed) {
  // The order is store, step, load. Stepping first would write the edited text into the next
  // line's node.
  if (!FlushLine(ed)) return 0;
  if (!StepNext(ed)) return 0;
  LoadLine(ed);
  return 1;
}

u8 PrevLine(Editor& ed) {
  if (!FlushLine(ed)) return 0;
  if (!StepPrev(ed)) return 0;
  LoadLine(ed);
  return 1;
}

// A result of 0 can mean that the store failed or that the cursor was already there. Only in the
// second case has the buffer been reloaded.
u8 GotoLineNo(Editor& ed, u16 n) {
  if (!FlushLine(ed)) return 0;
  u8 moved = SetLineNo(ed, n);
  LoadLine(ed);
  return moved;
}

// Throws away whatever the buffer holds, so edits must be flushed first. On the end-of-file row it
// leaves an empty line.
void LoadLine(Editor& ed) {
  LineBuffer& lb = ed.line;
  FileRecord& f = ed.files.cur;
  lb.dirty = 0;
  lb.length = 0;
  if (f.lineNo >= 1 && f.lineNo <= f.lineCount && f.loaded && f.curNode) {
    u16 len = nodeLength(ed, f.curNode) & 0x7FFF;
    lb.length = BufferText(ed, nodeText(ed, f.curNode), len, lb.text.data(), f.pTabWidth);
  }
}

std::vector<u8> BufferedNodeText(Editor& ed, FarPtr node) {
  std::vector<u8> out(LineMax);
  out.resize(BufferText(ed, nodeText(ed, node), nodeLength(ed, node) & 0x7FFF, out.data(), ed.files.cur.pTabWidth));
  return out;
}

u16 BufferText(const Editor& ed, const u8* text, u16 length, u8* out, u16 tabWidth) {
  if (ed.set.TabsExpand) {
    // Cut at the buffer's end, an expanded line would lose the rest at its next store.
    std::uint32_t w = std::max<u16>(tabWidth, 1), width = 0;
    // Measures the expanded width before anything is written. With tab width 8, "ab", a tab and
    // "c" run 1, 2, 8, 9. Counting stops once LineMax is passed, and the bytes are then copied
    // unexpanded below.
    for (u16 i = 0; i < length && width <= LineMax; ++i) width = text[i] == '\t' ? (width / w + 1) * w : width + 1;
    if (width <= LineMax) return ExpandLine(text, length, out, LineMax, true, tabWidth);
  }
  u16 n = std::min<u16>(length, LineMax);
  if (n) std::memcpy(out, text, n);
  return n;
}

FarPtr InsertNodeAfter(Editor& ed, u16 length, const u8* text, FileRecord& file) {
  FarPtr node = AllocLine(ed, length);
  if (!node) return 0;
  // With no current node the new line goes after the sentinel and becomes the first line. The
  // file's curNode and lineNo don't change, so the caller decides whether to move to it.
  FarPtr cur = file.curNode ? file.curNode : file.sentinel;
  FarPtr after = nodeNext(ed, cur);
  setPrev(ed, node, cur);
  setNext(ed, node, after);
  setPrev(ed, after, node);
  setNext(ed, cur, node);
  // The length may carry the PartialLine bit. It is masked for the copy but stored whole in the
  // node.
  u16 n = length & 0x7FFF;
  if (n) std::memcpy(farBytes(ed.heap, node + NodeHeader, n), text, n);
  farPut16(ed.heap, node + 8, length);
  file.lineCount++;
  return node;
}

u8 InsertLineAfter(Editor& ed, u16 length, const u8* text) {
  if (!EnsureLine(ed)) return 0;
  FileRecord& f = ed.files.cur;
  if (!InsertNodeAfter(ed, length, text, f)) return 0;
  BlockState& b = ed.block;
  if (b.fileId && b.fileId == f.id) {
    if (f.lineNo < b.beginLine) b.beginLine++;
    if (f.lineNo < b.endLine) b.endLine++;
  }
  AdjustWindows(ed, LinesInserted, f, 1);
  f.modified = 1;
  return 1;
}

u8 InsertLineBefore(Editor& ed, u16 length, const u8* text) {
  if (!EnsureLine(ed)) return 0;
  FileRecord& f = ed.files.cur;
  if (!StepPrev(ed)) {
    f.lineNo = 0;
    f.curNode = f.sentinel;
  }
  u8 ok = InsertLineAfter(ed, length, text);
  StepNext(ed);
  if (ok) StepNext(ed);
  return ok;
}

// The line number stays and now names the line that followed. The line buffer isn't reloaded, so
// the caller has to call LoadLine before using it.
u8 DeleteCurLine(Editor& ed) {
  FileRecord& f = ed.files.cur;
  if (f.lineNo > f.lineCount || f.lineNo == 0) return 0;
  FarPtr old = f.curNode;
  f.curNode = nodeNext(ed, old);
  UnlinkLine(ed, old);
  f.modified = 1;
  f.lineCount--;
  // The last line was deleted, so the cursor is on the end-of-file row, where curNode must be 0.
  if (f.lineNo > f.lineCount) f.curNode = 0;
  BlockState& b = ed.block;
  if (b.fileId && b.fileId == f.id && b.tracking) {
    u16 n = f.lineNo;
    if (b.beginLine == n && b.endLine == n) {
      UnmarkBlockState(ed);
    } else {
      if (n == b.beginLine) {
        if (b.type != 3) b.beginColumn = 1;
      } else if (n < b.beginLine) {
        if (b.beginLine == b.anchorLine) b.anchorLine--;
        b.beginLine--;
      }
      if (n <= b.endLine) {
        // The block's last line is gone, so the block now ends on the line above, at column 1000
        // instead of the old column.
        if (n == b.endLine && b.type != 3) b.endColumn = 1000;
        if (b.endLine == b.anchorLine) b.anchorLine--;
        b.endLine--;
      }
    }
  }
  AdjustWindows(ed, LineDeleted, f, 1);
  return 1;
}

u8 AddToKillBuffer(Editor& ed, FarPtr killPtr, u16 length, const u8* text) {
  FileRecord kill = readFileRecord(ed, killPtr);
  if (kill.type == TypeKill) {
    // A limit of 0 keeps nothing and still reports success, so the deletion can go on.
    if (ed.set.KillMax == 0) return 1;
    if (kill.lineCount >= ed.set.KillMax) {
      FarPtr oldest = nodeNext(ed, kill.sentinel);
      // The current node must leave the oldest line before that line is freed, since
      // InsertNodeAfter links the new line behind it.
      if (kill.curNode == oldest) kill.curNode = kill.sentinel;
      UnlinkLine(ed, oldest);
      kill.lineCount--;
      if (kill.lineCount == 0) kill.curNode = kill.sentinel;
    }
  }
  FarPtr node = InsertNodeAfter(ed, length, text, kill);
  if (!node) {
    // The record is written back even on failure, because the oldest line may already have been
    // freed and the stored count must agree.
    writeFileRecord(ed, killPtr, kill);
    return 0;
  }
  // Making the new line current puts the next one after it, so the oldest line stays right behind
  // the sentinel, where the limit above removes it.
  kill.curNode = node;
  kill.lineNo = kill.lineCount;
  kill.modified = 1;
  writeFileRecord(ed, killPtr, kill);
  return 1;
}

void FreeAllLinesOf(Editor& ed, FileRecord& f) {
  FarPtr n = nodeNext(ed, f.sentinel);
  for (u16 i = 0; i < f.lineCount && n != f.sentinel; ++i) {
    // The link is read before the node is freed. Afterwards the sentinel points to itself both
    // ways, which is the form of an empty list.
    FarPtr next = nodeNext(ed, n);
    FreeLine(ed, n);
    n = next;
  }
  f.lineCount = 0;
  f.lineNo = 0;
  f.curNode = f.sentinel;
  setNext(ed, f.sentinel, f.sentinel);
  setPrev(ed, f.sentinel, f.sentinel);
}

void FreeAllLines(Editor& ed) { FreeAllLinesOf(ed, ed.files.cur); }

// Called after the file record has been changed, since it copies file.curNode. For inserted lines
// file.lineNo is the line above them, so a window on that line stays where it is.
void AdjustWindows(Editor& ed, AdjustKind kind, const FileRecord& file, u16 amount) {
  if (ed.windows.count < 2 || ed.windows.current == 0) return;
  FarPtr w = farGet32(ed.heap, ed.windows.current);  // the window after the current one
  // The current window is skipped because its position is the live record in ed.files.cur. The
  // loop therefore visits count − 1 windows.
  for (u16 i = 0; i + 1 < ed.windows.count; ++i, w = readWindowRecord(ed, w).next) {
    WindowRecord r = readWindowRecord(ed, w);
    if (r.view.fileId != file.id) continue;
    u16 W = r.view.lineNo, L = file.lineNo;
    if (kind == LinesInserted && W > L) r.view.lineNo = static_cast<u16>(W + amount);
    else if (kind == LineDeleted && W > L) r.view.lineNo = static_cast<u16>(W - 1);
    else if ((kind == LineDeleted || kind == NodeReplaced) && W == L) r.view.curNode = file.curNode;
    else continue;
    writeWindowRecord(ed, w, r);
  }
}

}  // namespace tavlo
