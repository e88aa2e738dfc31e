// The driver: command line, mode, loading, preprocessing, compiling and writing, in order.
#include "compiler/driver.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compiler/compile.h"
#include "compiler/lexer.h"
#include "compiler/output.h"
#include "compiler/preprocess.h"
#include "compiler/session.h"
#include "dosfile/gamepath.h"

namespace kcc {

namespace {

void banner(session& s) {
  say(s, "KCC - KolmaC script compiler v4.26.98 \n");
  say(s, "Compiles KolmaC sources into byte code for the KOLMA engine. \n");
}

void usage(session& s) {
  say(s, "Usage: KCC <kc file> [flag] \n");
  say(s, "Where [flag] is one of the following: \n");
  say(s, "        q   Quiet mode - no output. \n");
  say(s, "        v   Super-Verbose mode - more output than you want. \n \n");
}

// Compares the whole upper-case name, so effects selects that mode while data\effects, with its
// directory, stays a map. The map settings are made first and kept when no row matches.
void choosemode(session& s) {
  struct row {
    const char* name;
    kcc::mode m;
    const char* keyword;
  };
  static const row rows[] = {{"EFFECTS", mode::effects, "EFFECT"},
                             {"STARTUP", mode::startup, "SCRIPT"},
                             {"ENEMIES", mode::enemies, "ENEMY"}};
  s.mode = mode::map;
  s.scriptkeyword = "EVENT";
  for (const row& r : rows)
    if (s.basename == r.name) {
      s.mode = r.m;
      s.scriptkeyword = r.keyword;
    }
}

bool endswithkc(const std::string& name) {
  return name.size() >= 3 && dosfile::sameName(name.substr(name.size() - 3), ".kc");
}

// Reads a whole text into sourcebuf, which ends at the text's first NUL byte; `shown` is
// the file's name as the user would write it, and `hint` a line for the error when not empty.
void loadtext(session& s, const std::string& path, const std::string& shown, const std::string& hint = "") {
  std::vector<std::uint8_t> bytes;
  if (int error = path.empty() ? ENOENT : dosfile::readhost(path, bytes)) {
    std::vector<std::string> lines{
        format("*error* Could not open input file %s (%s).", shown.c_str(), std::strerror(error))};
    if (!hint.empty()) lines.push_back(hint);
    reporterror(s, lines);
  }
  trace(s, "Reading source file into memory... \n");
  s.sourcebuf.assign(bytes.begin(), bytes.end());
  std::size_t nul = s.sourcebuf.find('\0');
  if (nul != std::string::npos) s.sourcebuf.resize(nul);
  s.codebuf.assign(codesize, 0);
  if (s.sourcebuf.size() >= sourcesize) compileerror(s, "error: Source text too large.");
}

// Runs in one directory share its temporary file, "ERROR.TXT" and the outputs: a run waits
// until no other holds the directory, so that none of them reads another's text.
struct dirlock {
  int fd = -1;
  explicit dirlock(session& s) {
    fd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // a directory that cannot be read cannot be shared either
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    say(s, "Waiting for another kcc run in this directory to end... \n");
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~dirlock() {
    if (fd >= 0) ::close(fd);
  }
  dirlock(const dirlock&) = delete;
  dirlock& operator=(const dirlock&) = delete;
};

int compile(session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    banner(s);
    usage(s);
    return 0;
  }
  if (args.empty()) {
    banner(s);
    usage(s);
    return 255;
  }
  if (args.size() > 2) {
    say(s, "KCC: Too many parameters. \n");
    return 255;
  }
  if (args.size() == 2) {
    s.quietmode = args[1][0] == 'q';
    s.verbosemode = args[1][0] == 'v';
  }
  const std::string& name = args[0];
  if (name.size() + std::strlen(".MAP") >= pathsize) compileerror(s, "error: Source name too long.");
  s.basename = name;
  s.typedname = name;
  for (char& c : s.basename)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  choosemode(s);
  banner(s);

  s.sourcename = sourcepath(s, name + ".kc");
  // kcc test.kc looks for test.kc.kc.
  std::string hint;
  if (endswithkc(name)) hint = "The source is named without its .kc: kcc " + name.substr(0, name.size() - 3);
  dirlock lock(s);
  loadtext(s, s.sourcename, name + ".kc", hint);
  preprocess(s);
  std::vector<place> places = std::move(s.places);
  if (auto why = refusal(s, tempname))
    reporterror(s, {format("*error* Could not open input file %s (%s).", tempname, why->c_str())});
  loadtext(s, sourcepath(s, tempname), tempname);
  // The places belong to the text as it was written; another text has none.
  if (places.size() == s.sourcebuf.size()) s.places = std::move(places);
  buildchrtable(s);
  compileall(s);
  writeoutput(s);
  removefile(s, errorname);
  removefile(s, tempname);
  return 0;
}

}  // namespace

// Each run has a session of its own, so nothing carries over between calls. Errors thrown as stop
// end here and become the exit status.
int run(const std::vector<std::string>& args, const options& o) {
  session s;
  s.dir = o.dir;
  s.console = o.console;
  try {
    return compile(s, args);
  } catch (const stop& e) {
    return e.status;
  }
}

}  // namespace kcc
