// The window walk's own tables: each opener and each class not walked yet
// names a registered window, and the registry holds the program's windows.
#include "WindowWalker.h"

#include <gtest/gtest.h>

TEST(WindowWalk, ItsTablesNameRegisteredWindows) {
  EXPECT_TRUE(WalkTablesStale().isEmpty()) << WalkTablesStale().join('\n').toStdString();
  EXPECT_GT(WalkedClasses().size(), 100u);
}
