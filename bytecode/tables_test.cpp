// The shared tables: numbering, name lookups and the patterns the two programs walk.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bytecode/builtins.h"
#include "bytecode/variables.h"

namespace {

using namespace bytecode;

TEST(BuiltinTable, NumberedInOrderWithUniqueNamesAndValidPatterns) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < builtins.size(); ++i) {
    const builtin& b = builtins[i];
    EXPECT_EQ(b.number, i + 1) << b.name;
    EXPECT_TRUE(names.insert(b.name).second) << b.name;
    for (const char* p = b.args; *p; ++p)
      EXPECT_NE(std::string("ESCL").find(*p), std::string::npos) << b.name;
    EXPECT_EQ(findbuiltin(b.name), &b);
  }
  EXPECT_EQ(findbuiltin("mapswitch"), nullptr);  // callers upper-case first
  EXPECT_EQ(builtinbynumber(0), nullptr);
  EXPECT_EQ(builtinbynumber(90), nullptr);
}

// Routines that take only expressions, by count: the compiler's generic parser serves
// them, so their patterns must be runs of E of exactly this length.
TEST(BuiltinTable, ExpressionOnlyRoutinesHaveTheirCounts) {
  struct row {
    int count;
    std::vector<int> numbers;
  };
  const row rows[] = {
      {0, {9, 12, 13, 19, 20, 27, 28, 29, 32, 34, 35, 50, 57, 61, 64, 66, 68, 69, 71, 75, 76}},
      {1, {3, 4, 5, 15, 16, 17, 30, 36, 39, 40, 41, 42, 52, 53, 72, 87}},
      {2, {21, 25, 31, 37, 44, 45, 46, 77, 86}},
      {3, {2, 14, 26, 43, 65, 78, 88}},
      {4, {7, 8, 38, 58, 82, 89}},
      {5, {48, 55, 60, 80}},
  };
  int total = 0;
  for (const row& r : rows)
    for (int n : r.numbers) {
      EXPECT_EQ(std::string(builtinbynumber(n)->args), std::string(r.count, 'E')) << n;
      EXPECT_EQ(builtinbynumber(n)->kind, builtinkind::call) << n;
      ++total;
    }
  EXPECT_EQ(total, 63);
}

TEST(BuiltinTable, SpecialPatterns) {
  const struct {
    const char* name;
    const char* args;
  } rows[] = {
      {"MAPSWITCH", "SEEE"}, {"TEXT", "ESSS"},       {"PROMPT", "ESSSESS"},
      {"CHANGECHR", "ES"},   {"KCLOADRAW", "SEEE"},  {"KCCOLORTEXT", "EEES"},
      {"CALLEVENT", "C"},    {"CHAINEVENT", "C"},    {"CALLENEMY", "C"},
      {"SHOP", "L"},         {"QUIT", "S"},          {"PLAYFLI", "S"},
  };
  for (const auto& r : rows) EXPECT_STREQ(findbuiltin(r.name)->args, r.args) << r.name;
  EXPECT_EQ(findbuiltin("RETURN")->kind, builtinkind::ret);
  EXPECT_EQ(findbuiltin("PLAYFLI")->kind, builtinkind::refused);
  EXPECT_EQ(builtinbynumber(biexit)->name, std::string("EXIT"));
  EXPECT_EQ(builtinbynumber(biquit)->name, std::string("QUIT"));
}

TEST(VariableTable, NumberedInOrderAndNamesUniqueAcrossClasses) {
  std::set<std::string> names;
  for (varclass c : {varclass::scalar, varclass::index1, varclass::index2}) {
    auto t = vartable(c);
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].number, i) << t[i].name;
      EXPECT_TRUE(names.insert(t[i].name).second) << t[i].name;
      varref r = findvariable(t[i].name);
      EXPECT_EQ(r.var, &t[i]);
      EXPECT_EQ(r.cls, c);
      EXPECT_EQ(findbuiltin(t[i].name), nullptr) << t[i].name;
    }
  }
  EXPECT_EQ(names.size(), 131u);
  EXPECT_EQ(findvariable("ENTITY").var, nullptr);
}

// The compiler refuses exactly these assignments.
TEST(VariableTable, ReadOnlyMarks) {
  const struct {
    varclass cls;
    std::set<int> numbers;
  } rows[] = {
      {varclass::scalar, {26, 28, 29, 60, 61, 62}},
      {varclass::index1, {1, 2, 3, 5, 6, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 48,
                          49, 50, 51, 52, 53, 54, 55, 56, 57, 58}},
      {varclass::index2, {0}},
  };
  for (const auto& r : rows)
    for (const variable& v : vartable(r.cls))
      EXPECT_EQ(v.readonly, r.numbers.count(v.number) == 1) << v.name;
}

TEST(VariableTable, SampleNamesAndWidths) {
  const struct {
    const char* name;
    varclass cls;
    int number;
    varwidth width;
  } rows[] = {
      {"A", varclass::scalar, 0, varwidth::i32},
      {"Z", varclass::scalar, 25, varwidth::i32},
      {"TIMER", varclass::scalar, 30, varwidth::u32},
      {"LAYERKCTRANS", varclass::scalar, 67, varwidth::s8},
      {"FLAGS", varclass::index1, 0, varwidth::s16},
      {"ENTITY.LOCX", varclass::index1, 23, varwidth::u16},
      {"ENEMY.SCRIPT", varclass::index1, 59, varwidth::i32},
      {"ITEMS", varclass::index2, 2, varwidth::u16},
  };
  for (const auto& r : rows) {
    varref v = findvariable(r.name);
    ASSERT_NE(v.var, nullptr) << r.name;
    EXPECT_EQ(v.cls, r.cls) << r.name;
    EXPECT_EQ(v.var->number, r.number) << r.name;
    EXPECT_EQ(v.var->width, r.width) << r.name;
  }
}

}  // namespace
