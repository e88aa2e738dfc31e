// Name lookups over the variable table.
#include "bytecode/variables.h"

namespace bytecode {

varref findvariable(std::string_view name) {
  for (varclass c : {varclass::scalar, varclass::index1, varclass::index2})
    for (const variable& v : vartable(c))
      if (name == v.name) return {c, &v};
  return {varclass::scalar, nullptr};
}

}  // namespace bytecode
