// Test entry: the Firebird root folder of the build, one QApplication
// (offscreen unless told otherwise) for the whole test program, then GoogleTest.
#include "FbRoot.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // The source and build folders of the tests, when CTest did not give them.
  if (qEnvironmentVariableIsEmpty("CORVINA_SOURCE_DIR")) qputenv("CORVINA_SOURCE_DIR", CORVINA_TEST_SOURCE_DIR);
  if (qEnvironmentVariableIsEmpty("CORVINA_BINARY_DIR")) qputenv("CORVINA_BINARY_DIR", CORVINA_TEST_BINARY_DIR);
  SetFirebirdRoot();  // before the Firebird client is first used
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("CorvinaTests"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
