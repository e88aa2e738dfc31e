// The ncurses terminal backend of the text screen and the BIOS keyboard.
#include "textscreen/cursesterm.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>

#include <curses.h>
#include <term.h>
// term.h names terminal capabilities as macros that clash with ordinary words.
#undef columns
#undef lines

#include "textscreen/cp437.h"
#include "textscreen/keydecode.h"

namespace textscreen {

namespace {

volatile sig_atomic_t gBreak = 0;
volatile sig_atomic_t gResized = 0;

void onInterrupt(int) { gBreak = 1; }
void onResize(int) { gResized = 1; }

struct Terminal {
  SCREEN* screen = nullptr;
  std::string input;        // bytes read and not yet decoded
  bool wideColours = false;  // 16 colours and 256 pairs
  bool colours = false;
  struct sigaction oldInt {}, oldWinch {}, oldQuit {}, oldTstp {};
  bool open = false;
  CursorLook style = CursorLook::Hidden;  // the style last set; Hidden: the terminal's own
  bool userShown = false;                 // the user's screen is up: nothing is drawn
};

Terminal gTerm;

// The PC's colour order is blue-green-red from bit 0; the terminal's is red-green-blue.
const short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pair numbers are laid out so that light grey on black, the attribute 07h, is pair 0.
int pairIndex(int fg, int bg, bool wide) {
  return wide ? ((bg << 4) | fg) ^ 7 : ((bg & 7) << 3 | (fg & 7)) ^ 7;
}

short cursesColour(int pc, bool wide) {
  short c = kPcToCurses[pc & 7];
  return (wide && (pc & 8)) ? static_cast<short>(c + 8) : c;
}

void initPairs() {
  gTerm.colours = has_colors() && start_color() == OK;
  if (!gTerm.colours) return;
  gTerm.wideColours = COLORS >= 16 && COLOR_PAIRS >= 256;
  int n = gTerm.wideColours ? 16 : 8;
  if (!gTerm.wideColours && COLOR_PAIRS < 64) {
    gTerm.colours = false;
    return;
  }
  for (int bg = 0; bg < n; ++bg)
    for (int fg = 0; fg < n; ++fg) {
      int p = pairIndex(fg, bg, gTerm.wideColours);
      if (p != 0) init_pair(static_cast<short>(p), cursesColour(fg, gTerm.wideColours), cursesColour(bg, gTerm.wideColours));
    }
}

void cellStyle(std::uint8_t attr, attr_t& a, short& pair) {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
  a = A_NORMAL;
  pair = 0;
  if (gTerm.colours) {
    if (gTerm.wideColours) {
      pair = static_cast<short>(pairIndex(fg, bg, true));
    } else {
      pair = static_cast<short>(pairIndex(fg, bg, false));
      if (fg & 8) a |= A_BOLD;
    }
    return;
  }
  // A monochrome terminal: a lit background shows reversed, a bright foreground bold.
  if (bg & 7) a |= A_REVERSE;
  if (fg & 8) a |= A_BOLD;
  if ((fg & 7) == 1 && !(bg & 7)) a |= A_UNDERLINE;
}

// A string capability of the terminal, or null where it has none.
const char* capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return s && s != reinterpret_cast<char*>(-1) ? s : nullptr;
}

void putCapability(const char* name) {
  if (const char* s = capability(name)) putp(s);
}

// A terminal that can set its cursor's style (the Ss capability) shows an underline or a
// block as the editor asks; others keep their own cursor.
void setCursorStyle(CursorLook look) {
  if (look == CursorLook::Hidden || look == gTerm.style) return;
  gTerm.style = look;
  const char* ss = capability("Ss");
  if (!ss) return;
  putp(tiparm(ss, look == CursorLook::Block ? 2 : 4));
  fflush(stdout);
}

void restoreCursorStyle() {
  if (gTerm.style == CursorLook::Hidden) return;
  gTerm.style = CursorLook::Hidden;
  putCapability("Se");
  fflush(stdout);
}

void show(void*, const TextScreen& s) {
  if (!gTerm.open || gTerm.userShown) return;
  int maxRows = 0, maxCols = 0;
  getmaxyx(stdscr, maxRows, maxCols);
  for (int r = 0; r < s.rows && r < maxRows; ++r) {
    for (int c = 0; c < s.columns && c < maxCols; ++c) {
      Cell cell = getCell(s, c, r);
      wchar_t wc[2] = {static_cast<wchar_t>(cp437ToUnicode(cellChar(cell))), 0};
      attr_t a;
      short pair;
      cellStyle(cellAttr(cell), a, pair);
      cchar_t cc;
      setcchar(&cc, wc, a, pair, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  CursorLook look = cursorLook(s);
  curs_set(look == CursorLook::Hidden ? 0 : 1);
  setCursorStyle(look);
  move(s.cursorRow, s.cursorColumn);
  refresh();
}

// The terminal went away (its input ended): give it back and end as a hangup would.
[[noreturn]] void terminalGone() {
  closeTerminal();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(1);
}

// Reads what the terminal has sent, waiting at most timeoutMs (−1 for ever).
// False when nothing came within the time.
bool fillInput(int timeoutMs) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;
  char buf[256];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) terminalGone();
  if (n <= 0) return false;
  gTerm.input.append(buf, static_cast<std::size_t>(n));
  return true;
}

void takeUpResize() {
  if (!gResized) return;
  gResized = 0;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
}

bool keyReady(void*) {
  if (!gTerm.input.empty()) return true;
  return fillInput(0);
}

KeyWord readKey(void*) {
  for (;;) {
    if (!gTerm.input.empty()) {
      DecodedKey d = decodeKey(gTerm.input, false);
      if (d.kind == DecodedKey::Incomplete) {
        // Alt arrives as an ESC prefix: wait a little for the rest of the sequence.
        if (fillInput(50)) continue;
        d = decodeKey(gTerm.input, true);
      }
      if (d.kind != DecodedKey::Incomplete) {
        gTerm.input.erase(0, d.used ? d.used : 1);
        if (d.kind == DecodedKey::Key) return d.word;
        continue;
      }
    }
    // The editor lays its screen out for the new size at once, not at the next key.
    if (!fillInput(-1) && errno == EINTR && gResized) {
      takeUpResize();
      return keys::ScreenResized;
    }
  }
}

void size(void*, int& columns, int& rows) {
  takeUpResize();
  getmaxyx(stdscr, rows, columns);
}

void beepKey(void*) { beep(); }

std::uint32_t clock(void*) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
                                    ts.tv_nsec / 10000000);
}

void date(void*, int& year, int& month, int& day, int& weekday) {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  year = local.tm_year + 1900, month = local.tm_mon + 1, day = local.tm_mday, weekday = local.tm_wday;
}

bool takeBreak(void*) {
  bool b = gBreak != 0;
  gBreak = 0;
  return b;
}

// Raw input, but with signals on: Ctrl-\ interrupts, nothing quits or suspends, and
// ^S, ^Q, ^V, ^O, ^C reach the editor as keys.
void editorTermios() {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT));
  t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  t.c_lflag |= ISIG;
  t.c_cc[VINTR] = 0x1C;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

void suspend(void*) {
  if (!gTerm.open) return;
  restoreCursorStyle();
  endwin();
}

// The terminal's own screen comes back while keys are still read one by one.
void showUserScreen(void*) {
  if (!gTerm.open) return;
  restoreCursorStyle();
  endwin();
  editorTermios();
  gTerm.userShown = true;
}

void resume(void*) {
  if (!gTerm.open) return;
  gTerm.userShown = false;
  reset_prog_mode();
  editorTermios();
  // A child program may have switched the keypad back to numeric mode.
  putCapability("smkx");
  refresh();
}

void userClear(void*) {
  putCapability("clear");
  std::fflush(stdout);
}

void userWrite(void*, const char* text, bool lastRow) {
  if (lastRow) {
    std::fputs("\r\n", stdout);
    if (const char* cup = capability("cup")) putp(tiparm(cup, LINES - 1, 0));
  }
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// After a child, even one that was killed in the middle of its own terminal set-up: the
// user's modes as they were at the start, and the terminal's foreground, which a job-control
// shell may have kept, back with the editor's process group.
void userModes(void*) {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  // Where the editor is not the terminal's controlling process the foreground stays as it is.
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &old, nullptr);
  reset_shell_mode();
}

}  // namespace

bool openTerminal(TextBackend& b, std::string& error) {
  std::setlocale(LC_ALL, "");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "Not a terminal";
    return false;
  }
  gTerm.screen = newterm(nullptr, stdout, stdin);
  if (!gTerm.screen) {
    error = "Unknown terminal type";
    return false;
  }
  set_term(gTerm.screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // sends the terminal's keypad-transmit string
  putCapability("smkx");
  initPairs();
  editorTermios();
  def_prog_mode();

  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &gTerm.oldInt);
  sa.sa_handler = onResize;
  sigaction(SIGWINCH, &sa, &gTerm.oldWinch);
  sa.sa_handler = SIG_IGN;
  sigaction(SIGQUIT, &sa, &gTerm.oldQuit);
  sigaction(SIGTSTP, &sa, &gTerm.oldTstp);
  gTerm.open = true;

  b = TextBackend{};
  b.name = "terminal";
  b.show = show;
  b.keyReady = keyReady;
  b.readKey = readKey;
  b.size = size;
  b.beep = beepKey;
  b.clock = clock;
  b.date = date;
  b.takeBreak = takeBreak;
  b.suspend = suspend;
  b.showUserScreen = showUserScreen;
  b.resume = resume;
  b.userClear = userClear;
  b.userWrite = userWrite;
  b.userModes = userModes;
  return true;
}

void closeTerminal() {
  if (!gTerm.open) return;
  restoreCursorStyle();
  gTerm.open = false;
  putCapability("rmkx");
  endwin();
  delscreen(gTerm.screen);
  gTerm.screen = nullptr;
  sigaction(SIGINT, &gTerm.oldInt, nullptr);
  sigaction(SIGWINCH, &gTerm.oldWinch, nullptr);
  sigaction(SIGQUIT, &gTerm.oldQuit, nullptr);
  sigaction(SIGTSTP, &gTerm.oldTstp, nullptr);
}

}  // namespace textscreen
