#pragma once
// A plug-in library loaded from Bin as the program loads it, on the test's
// database: the handle is freed and the loader's folder reset after each
// test; what reaches the exception handler is collected in Errors.
#include "DbFixture.h"
#include "DllProc.h"
#include "ErrorCatcher.h"

class LoadedLibraryTest : public DbTest {
protected:
  void TearDown() override {
    DllFree(FHandle);
    SetPlugInDir(QString());
    DbTest::TearDown();
  }
  void* FHandle = nullptr;
  ErrorCatcher Errors;
};
