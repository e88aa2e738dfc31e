// End to end through both programs: kcc compiles a start-up script into a minimal game and
// the kolma program runs it headless.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "compiler/testing/kcctest.h"
#include "fixtures/minimalgame.h"

namespace {

// The script tests itself: A is (2 + 3) * 4 = 20, B is 1 + 2 + 3 = 6, and C stays 1 only if CASE 6
// does not fall through into CASE 7. A wrong value in any of them leads to the second QUIT.
TEST(EndToEnd, KolmaRunsWhatKccCompiled) {
  fixtures::gamedir dir("kcce2e");
  fixtures::writeminimalgame(dir.path);
  dir.write("startup.kc",
            "#define SAY(t) @QUIT(\"t@\n"
            "SCRIPT {\n"
            "  A = 2 + 3 * 4;                 // 20: no precedence\n"
            "  FOR (I, 1, 3, 1) { B += I; }   // 6\n"
            "  SWITCH (B) { CASE 6: C = 1; CASE 7: C = 2; }\n"
            "  IF (A = 20 && B = 6 AND C == 1) { SAY(\"All in step\"); }\n"
            "  QUIT(\"Out of step\");\n"
            "}\n");
  auto r = kcctest::kcc(dir, {"startup", "q"});
  ASSERT_EQ(r.status, 0);
  std::string command = "cd '" + dir.path +
                        "' && KOLMA_PLATFORM=headless KOLMA_TICKS=3000 ASAN_OPTIONS=detect_leaks=0 '" +
                        KOLMA_BIN_DIR + "/kolma' . > out.txt 2>&1";
  // kolma is the last command in the line, so its exit status is the one that WEXITSTATUS yields.
  int status = std::system(command.c_str());
  auto out = kcctest::readbytes(dir.file("out.txt"));
  std::string output(out.begin(), out.end());
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 255) << output;
  // The text shows that the first QUIT was reached.
  EXPECT_NE(output.find("All in step \n"), std::string::npos) << output;
}

}  // namespace
