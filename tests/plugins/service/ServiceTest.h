#pragma once
// The service library's tests: institutions 5 and 6 with their settings
// (system key DSCH_CD_FIRST 3; GLBV_DAY_BEG 15 for 5 and 20 for 6) and
// departments (31 and 32 of institution 5, 61 of institution 6).
#include "LoadedLibraryTest.h"
#include "PlugInPrm.h"

#include <vector>

class ServiceTest : public LoadedLibraryTest {
protected:
  void SetUp() override;
  // Transactions of the test's attachment now (the asking one among them).
  int Transactions();

  TReportPrm Prm;
};

// A copy of a block's bytes, to tell that nothing was written.
template <class T>
std::vector<char> Bytes(const T& block) {
  const char* p = reinterpret_cast<const char*>(&block);
  return std::vector<char>(p, p + sizeof(T));
}
