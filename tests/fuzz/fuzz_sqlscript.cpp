// The SQL script splitter over any text: statements or a clear error.
#include "Exceptions.h"
#include "FuzzInput.h"
#include "SqlScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    SplitSqlScript(FuzzText(data, size));
  } catch (const Exception&) {
  }
  return 0;
}
