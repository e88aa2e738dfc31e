// For the tests: runs one of the kit's programs in a directory with text on its standard input.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/gamedir.h"

namespace tools {

struct toolrun {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;  // its standard output
  std::string err;  // its standard error
};

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs <bin>/program with args inside dir; input, output and error pass through files of a
// scratch directory of their own, so dir holds only what the program itself writes.
inline toolrun runtool(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::string& dir) {
  fixtures::gamedir io("toolrun");
  io.write("in", input);
  std::string exe = std::string(KOLMA_BIN_DIR) + "/" + program;
  std::vector<char*> argv;
  argv.push_back(exe.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string in = io.file("in"), out = io.file("out"), err = io.file("err");

  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int fin = ::open(in.c_str(), O_RDONLY);
    int fout = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int ferr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fin < 0 || fout < 0 || ferr < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(fin, 0);
    ::dup2(fout, 1);
    ::dup2(ferr, 2);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  toolrun r;
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
    r.status = WEXITSTATUS(wstatus);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

}  // namespace tools
