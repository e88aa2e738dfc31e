// Name lookups over the built-in and variable tables.
#include "bytecode/builtins.h"
#include "bytecode/variables.h"

namespace bytecode {

const builtin* findbuiltin(std::string_view name) {
  for (const builtin& b : builtins)
    if (name == b.name) return &b;
  return nullptr;
}

varref findvariable(std::string_view name) {
  for (varclass c : {varclass::scalar, varclass::index1, varclass::index2})
    for (const variable& v : vartable(c))
      if (name == v.name) return {c, &v};
  return {varclass::scalar, nullptr};
}

}  // namespace bytecode
