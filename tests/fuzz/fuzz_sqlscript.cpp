// The SQL script splitter and its checked form over any text: statements,
// a told problem or a clear error.
#include "Exceptions.h"
#include "FuzzInput.h"
#include "SqlScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const QString text = FuzzText(data, size);
    SplitSqlScript(text);
    std::vector<TSqlStatement> statements;
    TSqlScriptProblem problem;
    if (!CheckSqlScript(text, statements, problem) && (problem.Line <= 0 || problem.Text.isEmpty())) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
