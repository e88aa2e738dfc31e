// The shared tables: numbering, name lookups and the patterns the two programs walk.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bytecode/builtins.h"
#include "bytecode/variables.h"

namespace {

using namespace bytecode;

// Walks the routine table and the three variable tables, checking that numbers follow position,
// names are unique and a lookup by name leads back to the same row. Routine numbers start at 1,
// variable numbers at 0 in each class.
TEST(BuiltinTable, NumberedInOrderWithUniqueNamesAndValidPatterns) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < builtins.size(); ++i) {
    const builtin& b = builtins[i];
    EXPECT_EQ(b.number, i + 1) << b.name;
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(b.name).second) << b.name;
    for (const char* p = b.args; *p; ++p)
      EXPECT_NE(std::string("ESCL").find(*p), std::string::npos) << b.name;
    EXPECT_EQ(findbuiltin(b.name), &b);
  }
  EXPECT_EQ(findbuiltin("mapswitch"), nullptr);  // callers upper-case first
  EXPECT_EQ(builtinbynumber(0), nullptr);
  EXPECT_EQ(builtinbynumber(numbuiltins), &builtins.back());
  EXPECT_EQ(builtinbynumber(numbuiltins + 1), nullptr);
}

TEST(VariableTable, NumberedInOrderAndNamesUniqueAcrossClasses) {
  std::set<std::string> names;
  std::size_t rows = 0;
  for (varclass c : {varclass::scalar, varclass::index1, varclass::index2}) {
    auto t = vartable(c);
    rows += t.size();
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].number, i) << t[i].name;
      EXPECT_TRUE(names.insert(t[i].name).second) << t[i].name;
      varref r = findvariable(t[i].name);
      EXPECT_EQ(r.var, &t[i]);
      EXPECT_EQ(r.cls, c);
      // No name may stand for both a variable and a routine.
      EXPECT_EQ(findbuiltin(t[i].name), nullptr) << t[i].name;
    }
  }
  EXPECT_EQ(names.size(), rows);
  // ENTITY is only the start of names such as ENTITY.MOVING, and a lookup needs the whole name.
  EXPECT_EQ(findvariable("ENTITY").var, nullptr);
}

}  // namespace
