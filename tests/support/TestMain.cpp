// Test entry: the Firebird root folder of the build, one QApplication
// (offscreen unless told otherwise) for the whole test program, then GoogleTest.
#include "FbRoot.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  SetFirebirdRoot();  // before the Firebird client is first used
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("CorvinaTests"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
