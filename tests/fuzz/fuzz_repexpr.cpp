// The report expression parser over any text, and a walk of what it built.
#include "FuzzInput.h"
#include "RepExpr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    for (const TRepTextPart& part : RepParseText(FuzzText(data, size)))
      RepForEachNode(part.Expr, [](TRepExprNode&) {});
  } catch (const ERepError&) {
  }
  return 0;
}
