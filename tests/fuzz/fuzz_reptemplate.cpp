// The report template loader over any text: a report or the loader's error.
#include "FuzzInput.h"
#include "RepReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TfrxReport rep;
    rep.LoadFromText(FuzzText(data, size), QStringLiteral("fuzz.fr3"));
  } catch (const ERepError&) {
  }
  return 0;
}
