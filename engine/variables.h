// The script variables: one table per class of reader and writer over the engine's state.
//
// Every index is checked: a read outside a variable's range gives 0 and a write there is
// ignored. Widths are those of the state each variable lives in; computed variables have
// no storage and ignore writes, as do the other read-only ones that the engine gives no
// meaning to.
#pragma once

#include <cstdint>

#include "bytecode/variables.h"

namespace kolma {

// A..Z.
extern std::int32_t letters[26];
// VAR(0..9): the extra arguments of the call built-ins and an item effect's target.
constexpr int numcallargs = 10;
extern std::int32_t callargs[numcallargs];

struct scalarvariable {
  const bytecode::variable& info;  // number, name and width
  std::int32_t (*read)();
  void (*write)(std::int32_t value);
};
struct indexvariable {
  const bytecode::variable& info;
  std::int32_t (*read)(std::int32_t index);
  void (*write)(std::int32_t index, std::int32_t value);
};
struct index2variable {
  const bytecode::variable& info;
  std::int32_t (*read)(std::int32_t index1, std::int32_t index2);
  void (*write)(std::int32_t index1, std::int32_t index2, std::int32_t value);
};

extern const scalarvariable scalarvariables[bytecode::numscalarvars];
extern const indexvariable indexvariables[bytecode::numindexvars];
extern const index2variable index2variables[bytecode::numindex2vars];

// Class 5, 6 and 7; a number outside its table reads 0 and writes nothing.
std::int32_t readvar(int n);
void writevar(int n, std::int32_t value);
std::int32_t readvar1(int n, std::int32_t index);
void writevar1(int n, std::int32_t index, std::int32_t value);
std::int32_t readvar2(int n, std::int32_t index1, std::int32_t index2);
void writevar2(int n, std::int32_t index1, std::int32_t index2, std::int32_t value);

}  // namespace kolma
