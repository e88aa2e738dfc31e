// Compile errors: the message, the line, the exit status and that no output is written.
#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"

namespace {

// One bad source and its report. The number in parentheses is the source line on which the
// compiler stopped, so line breaks in source are part of the case.
struct failing {
  const char* source;   // a whole effects source
  const char* message;  // the last line printed
};

class Errors : public testing::TestWithParam<failing> {};

TEST_P(Errors, StopWithThisMessage) {
  const failing& f = GetParam();
  auto e = kcctest::compileeffects(f.source);
  EXPECT_EQ(e.status, 255);
  EXPECT_TRUE(e.file.empty()) << "no output after an error";
  // Only the banner's second line is searched for; whatever follows it is the report.
  std::string banner = "Compiles KolmaC sources into byte code for the KOLMA engine. \n";
  auto at = e.console.find(banner);
  ASSERT_NE(at, std::string::npos) << e.console;
  // The rest of the console must equal the message exactly, so a second report after the first
  // error would fail the test too.
  EXPECT_EQ(e.console.substr(at + banner.size()), f.message) << f.source;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Errors,
    testing::Values(
        failing{"EFFECT { + }", "error: Identifier expected (1) \n"},
        failing{"EFFECT {\n 5; }", "error: Function-identifier expected. (2) \n"},
        failing{"EFFECT { CASE; }", "error: Function-identifier expected. (1) \n"},
        failing{"EFFECT {\n\n LOCX = 1; }", "error: Variable is read-only. (3) \n"},
        failing{"EFFECT { ENEMY.ATK(1) = 1; }", "error: Variable is read-only. (1) \n"},
        failing{"EFFECT { RANDOM(1, 2) = 1; }", "error: Variable is read-only. (1) \n"},
        failing{"EFFECT { A = FOO; }", "error: Unknown identifier. (1) \n"},
        failing{"EFFECT { A = \"x\"; }", "error: Unknown identifier. (1) \n"},
        failing{"EFFECT { A = 0 - -5; }", "error: Unknown identifier. (1) \n"},
        failing{"EFFECT { IF (A ; 1) { } }", "error: Unknown IF relational operator (1) \n"},
        failing{"EFFECT { IF (A = 1 B) { } }", "error: &&, AND, or ) expected (1) \n"},
        // A negated comparison would be misread by the engine, which ends it at cndzero.
        failing{"EFFECT { IF (!A = 1) { } }", "error: &&, AND, or ) expected (1) \n"},
        // What follows a negated expression is looked up first: no comparison at all.
        failing{"EFFECT { IF (!A B) { } }", "error: Unknown IF relational operator (1) \n"},
        failing{"EFFECT { IF (!A { } }", "error: Unknown IF relational operator (1) \n"},
        failing{"EFFECT { FOR (5, 1, 2, 1) { } }", "Parse error in FOR loop. (1) \n"},
        failing{"EFFECT { FOR (RANDOM(1, 2), 1, 2, 1) { } }", "Parse error in FOR loop. (1) \n"},
        failing{"EFFECT { FOR (A, 1, 2, 1) { 5 } }", "error: } expected, or unknown identifier (1) \n"},
        failing{"EFFECT { IF (A) { + } }", "error: } expected, or unknown identifier (1) \n"},
        failing{"EFFECT { GOTO NOWHERE; }\n\n", "Undefined label NOWHERE. (3) \n"},
        failing{"EFFECT { A ** 2; }", "error: Unknown assignment operator. (1) \n"},
        failing{"EFFECT { A = 1; ", "Unexpected end of file (1) \n"},
        failing{"EFFECT { IF (A", "Unexpected end of file (1) \n"},
        // The lexer's own report: its text has no blank before the line end.
        failing{"EFFECT { EXIT; }", "error: ( expected, ; got (1)\n"},
        failing{"EFFECT { RETURN(); }", "error: ; expected, ( got (1)\n"},
        failing{"EFFECT { TEXT(0, A, \"\", \"\"); }", "error: \" expected, A got (1)\n"},
        failing{"EFFECT { WAIT(1, 2); }", "error: ) expected, , got (1)\n"},
        failing{"EFFECT { KCTEXT(1, \"x\"); }", "error: Unknown identifier. (1) \n"},
        failing{"EFFECT { SWITCH (A) { B = 1; } }", "error: CASE expected, B got (1)\n"},
        failing{"EFFECT { A = 1 }", "error: ; expected, } got (1)\n"},
        failing{"EFFECT A = 1;", "error: { expected, A got (1)\n"},
        failing{"EFFECT { QUIT(\"never closed); }", "error: String without its closing quote. (1) \n"}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.source); });

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The fixed tables and buffers: going past one is an error with the line, never an overrun.
TEST(Limits, EveryFixedBufferIsChecked) {
  struct row {
    std::string source;
    std::string message;
  };
  // 400 levels of parentheses around one number; the repeated IF below reaches the same depth
  // through statements, and both end in the same error.
  const std::string deep = repeat("(", 400) + "1" + repeat(")", 400);
  std::string labels;
  for (int i = 0; i < 201; ++i) labels += "LBL" + std::to_string(i) + ": ";
  const row rows[] = {
      {"EFFECT { A = " + std::string(2048, 'B') + "; }", "error: Token too long. (1) \n"},
      {"EFFECT { A = 1; }\n" + repeat("EFFECT { }\n", 1024), "error: Too many scripts. (1025) \n"},
      {"EFFECT {\n" + labels + "}", "error: Too many labels. (2) \n"},
      {"EFFECT {\n" + repeat("GOTO LBL; ", 201) + "LBL: }", "error: Too many GOTOs. (2) \n"},
      {"EFFECT { IF (" + repeat("A && ", 255) + "A) { } }", "error: Too many conditions. (1) \n"},
      {"EFFECT { CALLEVENT(0" + repeat(", 1", 256) + "); }", "error: Too many arguments. (1) \n"},
      {"EFFECT { SHOP(0" + repeat(", 1", 255) + "); }", "error: Too many arguments. (1) \n"},
      {"EFFECT { A = " + deep + "; }", "error: Statements or expressions nested too deeply. (1) \n"},
      {"EFFECT { " + repeat("IF (A) ", 400) + "A = 1; }",
       "error: Statements or expressions nested too deeply. (1) \n"},
      {"EFFECT {\nA = " + repeat("1+", 35000) + "1; }", "error: Code buffer full. (2) \n"},
      {std::string(200000, ' '), "error: Source text too large. (1) \n"},
  };
  for (const row& r : rows) {
    auto e = kcctest::compileeffects(r.source);
    EXPECT_EQ(e.status, 255) << r.message;
    EXPECT_TRUE(e.file.empty());
    // Guards the subtraction below, which would wrap around for a console shorter than the
    // message.
    ASSERT_GE(e.console.size(), r.message.size()) << e.console;
    EXPECT_EQ(e.console.substr(e.console.size() - r.message.size()), r.message);
  }
}

// The accepted side of the limits in EveryFixedBufferIsChecked, each one step below the refused
// size: 255 conditions, 255 arguments for SHOP and 256 for CALLEVENT. Raising or lowering one of
// these limits by one breaks this test or that one.
TEST(Limits, ListsAndConditionsUpToTheirCountByte) {
  auto e = kcctest::compileeffects("EFFECT { IF (" + repeat("A && ", 254) + "A) { } SHOP(0" +
                                   repeat(", 1", 254) + "); CALLEVENT(0" + repeat(", 1", 255) + "); }");
  ASSERT_EQ(e.status, 0) << e.console;
  // The IF is the first statement, so its count comes directly after the first code byte. 255 is
  // also the largest value a byte can hold.
  auto code = e.code();
  EXPECT_EQ(code[1], 255);  // the IF's count
}

}  // namespace
