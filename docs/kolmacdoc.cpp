// kolmacdoc TEMPLATE OUTPUT: the KolmaC reference, its tables filled from the shared
// byte-code tables and from the engine's own list of the routines it runs. A description
// whose name or argument count does not match the routine table stops the build.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bytecode/builtindocs.h"
#include "bytecode/builtins.h"
#include "bytecode/variables.h"
#include "engine/builtins.h"

namespace {

// Counts the commas and adds one, so "x, y" gives 2. The empty text is handled first because it
// has no comma either and would otherwise count as 1.
int argcount(const char* names) {
  std::string s = names;
  if (s.empty()) return 0;
  int n = 1;
  for (char c : s) n += c == ',';
  return n;
}

// What the call looks like: the argument names with their kinds.
std::string signature(const bytecode::builtin& b, const bytecode::builtindoc& d) {
  // A routine of kind ret is shown as a bare statement without parentheses, and its argument names
  // are not read.
  if (b.kind == bytecode::builtinkind::ret) return std::string("`") + b.name + ";`";
  std::string out = std::string("`") + b.name + "(";
  std::istringstream names(d.args);
  std::string name;
  // Takes one name from d.args for each kind code in b.args, so both must be in the same order;
  // builtintable compares their counts. Splitting at the comma leaves the space after it, which is
  // stripped below.
  for (const char* p = b.args; *p; ++p) {
    std::getline(names, name, ',');
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    if (p != b.args) out += ", ";
    out += (*p == bytecode::argstring ? "S " : "E ") + name;
    // This code reads a single name but also stands for the list after it, so ", values..." is
    // added unless the name already carries the dots.
    if (*p == bytecode::argcalllist && name.find("...") == std::string::npos) out += ", values...";
  }
  return out + ");`";
}

std::string builtintable(bool& ok) {
  std::string t = "| n | routine | what it does | engine |\n|---|---|---|---|\n";
  for (int i = 0; i < bytecode::numbuiltins; ++i) {
    const bytecode::builtin& b = bytecode::builtins[static_cast<std::size_t>(i)];
    const bytecode::builtindoc& d = bytecode::builtindocs[static_cast<std::size_t>(i)];
    // A leading argcalllist needs one name more than there are codes: a lone code expects 2 names,
    // the second for the list itself.
    const int expected = static_cast<int>(std::string(b.args).size()) +
                         (b.args[0] == bytecode::argcalllist ? 1 : 0);
    if (std::string(b.name) != d.name || argcount(d.args) != expected) {
      std::fprintf(stderr, "kolmacdoc: the description of routine %d (%s) does not match %s\n", i + 1,
                   d.name, b.name);
      // The loop goes on after a mismatch, so one run reports them all; main then drops the table.
      ok = false;
    }
    // The kind decides first: builtinavailable is asked only about routines that are neither
    // refused nor ret.
    std::string engine = b.kind == bytecode::builtinkind::refused ? "refused"
                         : b.kind == bytecode::builtinkind::ret || kolma::builtinavailable(b.number)
                             ? "yes"
                             : "not yet";
    t += "| " + std::to_string(b.number) + " | " + signature(b, d) + " | " + d.does + " | " + engine + " |\n";
  }
  return t;
}

std::string variabletable() {
  std::string t = "| class | variables |\n|---|---|\n";
  struct row {
    bytecode::varclass c;
    const char* what;
  } rows[] = {{bytecode::varclass::scalar, "scalar"},
              {bytecode::varclass::index1, "one index"},
              {bytecode::varclass::index2, "two indexes"}};
  for (const row& r : rows) {
    std::string names;
    for (const bytecode::variable& v : bytecode::vartable(r.c)) {
      if (!names.empty()) names += ", ";
      names += std::string("`") + v.name + "`" + (v.readonly ? " (read-only)" : "");
    }
    t += std::string("| ") + r.what + " | " + names + " |\n";
  }
  return t;
}

// Replaces the first occurrence only and leaves the text alone when the marker is absent. The
// markers include their newline because each table ends with its own.
void fill(std::string& text, const std::string& marker, const std::string& with) {
  std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kolmacdoc TEMPLATE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  if (!in || text.empty()) {
    std::fprintf(stderr, "kolmacdoc: cannot read %s\n", argv[1]);
    return 1;
  }
  bool ok = true;
  std::string table = builtintable(ok);
  // Stopping before the output is opened leaves an earlier output file untouched.
  if (!ok) return 1;
  fill(text, "@BUILTINS@\n", table);
  fill(text, "@VARIABLES@\n", variabletable());
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  // Closing flushes the buffered text, so the test below also sees a write that fails only then.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kolmacdoc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
