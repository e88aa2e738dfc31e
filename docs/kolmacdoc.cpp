// kolmacdoc TEMPLATE OUTPUT: the KolmaC reference, its tables filled from the shared
// byte-code tables, which carry the description of every routine and variable.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bytecode/builtins.h"
#include "bytecode/variables.h"

namespace {

// What the call looks like: the argument names with their kinds.
std::string signature(const bytecode::builtin& b) {
  if (b.kind == bytecode::builtinkind::ret) return std::string("`") + b.name + ";`";
  std::string out = std::string("`") + b.name + "(";
  std::istringstream names(b.argnames);
  std::string name;
  for (const char* p = b.args; *p; ++p) {
    std::getline(names, name, ',');
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    if (p != b.args) out += ", ";
    out += (*p == bytecode::argstring ? "S " : "E ") + name;
    if (*p == bytecode::argcalllist) {
      std::getline(names, name, ',');
      out += "," + name;
    }
  }
  return out + ");`";
}

std::string builtintable() {
  std::string t = "| n | routine | what it does |\n|---|---|---|\n";
  for (const bytecode::builtin& b : bytecode::builtins)
    t += "| " + std::to_string(b.number) + " | " + signature(b) + " | " + b.does + " |\n";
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

// Puts a table in place of its marker and the line end behind it, if any: a template whose
// last line is the marker often has no line end. False when the marker is not there.
bool fill(std::string& text, const std::string& marker, const std::string& with) {
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  std::size_t length = marker.size();
  if (text.compare(at + length, 1, "\n") == 0) ++length;
  text.replace(at, length, with);
  return true;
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
  const struct {
    const char* marker;
    std::string table;
  } tables[] = {{"@BUILTINS@", builtintable()}, {"@VARIABLES@", variabletable()}};
  for (const auto& t : tables)
    if (!fill(text, t.marker, t.table)) {
      std::fprintf(stderr, "kolmacdoc: %s has no %s\n", argv[1], t.marker);
      return 1;
    }
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "kolmacdoc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
