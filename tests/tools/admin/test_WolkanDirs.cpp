// The folder dialog driven through its lists and buttons, from the settings
// page's "..." buttons; the installation folders the administration program
// takes from its program folder, in the project's own tree and in a
// versioned installation.
#include "AdmDirs.h"
#include "AdmVars.h"
#include "FrameParams.h"
#include "PrmDir.h"
#include "Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
void wlkDirsTouch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QStringList wlkDirsItems(QListWidget* l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// Runs act on the folder dialog once it is shown modally.
void wlkDirsOnDialog(std::function<void(TfrmPrmDir*)> act, bool* seen) {
  QTimer::singleShot(0, [act, seen] {
    auto* dlg = qobject_cast<TfrmPrmDir*>(QApplication::activeModalWidget());
    if (!dlg) return wlkDirsOnDialog(act, seen);
    *seen = true;
    act(dlg);
  });
}

TEST(WolkanPrmDir, ListsAndButtons) {
  QTemporaryDir dir;
  const QString root = dir.path();
  QDir().mkpath(root + "/bin/tools");
  QDir().mkpath(root + "/arch");
  wlkDirsTouch(root + "/bin/gbak");
  wlkDirsTouch(root + "/bin/isql-fb");
  // A value that no longer exists starts at the nearest folder above it.
  TfrmPrmDir dlg(QStringLiteral("Каталог копий БД"), root + "/bin/gone/deeper");
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Каталог"));
  EXPECT_EQ(dlg.lbCaption->text(), QStringLiteral("Каталог копий БД"));
  EXPECT_EQ(dlg.Dir(), QDir::cleanPath(root + "/bin"));
  EXPECT_EQ(wlkDirsItems(dlg.lstDirs), (QStringList{"..", "tools"}));
  EXPECT_EQ(wlkDirsItems(dlg.lstFiles), (QStringList{"gbak", "isql-fb"}));
  EXPECT_GE(dlg.cbDrive->count(), 1);
  EXPECT_EQ(dlg.cbDrive->currentData().toString(), QStorageInfo(root).rootPath());
  // Up by "..", then into "arch" by Enter on its line.
  const auto enter = [&](const QString& name) {
    const auto found = dlg.lstDirs->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    dlg.lstDirs->setCurrentItem(found.front());
    dlg.lstDirs->setFocus();
    QTest::keyClick(dlg.lstDirs, Qt::Key_Return);
  };
  enter("..");
  EXPECT_EQ(dlg.Dir(), QDir::cleanPath(root));
  EXPECT_EQ(wlkDirsItems(dlg.lstDirs), (QStringList{"..", "arch", "bin"}));
  enter("arch");
  EXPECT_EQ(dlg.Dir(), QDir::cleanPath(root + "/arch"));
  EXPECT_TRUE(wlkDirsItems(dlg.lstFiles).isEmpty());
  EXPECT_EQ(dlg.lbDir->text(), QDir::toNativeSeparators(QDir::cleanPath(root + "/arch")));
  enter("..");
  enter("bin");
  SaveScreenshot(dlg, QStringLiteral("wolkan-prmdir"));
  dlg.btnOk->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Dir(), QDir::cleanPath(root + "/bin"));
}

// The settings page's "..." buttons: Ok puts the folder shown into the edit,
// Отмена leaves the edit as it was; each dialog names its folder.
TEST(WolkanPrmDir, SettingsPageButtons) {
  QTemporaryDir dir;
  const QString root = QDir::cleanPath(dir.path());
  QDir().mkpath(root + "/fb/bin");
  TframeParams page;
  page.FillFromVars();
  page.show();
  const struct {
    const char* Button;
    QLineEdit* Edit;
    const char* Caption;
    bool Ok;
    QString Expected;
  } cases[] = {
      {"btnFirebirdDir", page.edFirebirdDir, "Расположение исполняемых файлов Firebird", true, root + "/fb/bin"},
      {"btnDBArchCopyDir", page.edDBArchCopyDir, "Каталог копий БД", false, root + "/fb"},
      {"btnDBArchCopyDir", page.edDBArchCopyDir, "Каталог копий БД", true, root},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Button);
    c.Edit->setText(root + "/fb");
    bool seen = false;
    QString caption, startedAt;
    wlkDirsOnDialog(
        [&](TfrmPrmDir* dlg) {
          caption = dlg->lbCaption->text();
          startedAt = dlg->Dir();
          const QString target = c.Expected == root ? QStringLiteral("..") : QStringLiteral("bin");
          const auto found = dlg->lstDirs->findItems(target, Qt::MatchExactly);
          if (!found.isEmpty()) emit dlg->lstDirs->itemActivated(found.front());
          (c.Ok ? dlg->btnOk : dlg->btnCancel)->click();
        },
        &seen);
    auto* b = page.findChild<QPushButton*>(QLatin1String(c.Button));
    ASSERT_TRUE(b);
    b->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(startedAt, root + "/fb");
    EXPECT_EQ(c.Edit->text(), c.Expected);
  }
  AdmVars() = TAdmVars();
}

TEST(WolkanDirs, FoldersOfTheInstallation) {
  QTemporaryDir dir;
  const QString root = QDir::cleanPath(dir.path());
  // The project's own tree (version "."): Common beside Bin.
  wlkDirsTouch(root + "/own/Common/AppInit.ini");
  QDir().mkpath(root + "/own/Bin");
  // A versioned installation: Common beside the version folder.
  wlkDirsTouch(root + "/inst/Common/AppInit.ini");
  QDir().mkpath(root + "/inst/2.4.17/Bin");
  const struct {
    const char* Name;
    QString Bin;
    QString Common;
    QString Version;
  } cases[] = {{"own tree", root + "/own/Bin", root + "/own/Common", root + "/own"},
               {"versioned", root + "/inst/2.4.17/Bin", root + "/inst/Common", root + "/inst/2.4.17"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TAdmDirs d = AdmDirsFor(c.Bin);
    EXPECT_EQ(d.BinDir, c.Bin);
    EXPECT_EQ(d.CommonDir, c.Common);
    EXPECT_EQ(d.DBUpdateDir, c.Version + "/DBUpdate");
    EXPECT_EQ(d.InitSqlDir, c.Version + "/Init/SQL");
    EXPECT_EQ(d.UpdateDir, QFileInfo(c.Common).path() + "/Update");
    EXPECT_EQ(d.StartDisabledFile, c.Common + "/AppStartDisabled.txt");
  }
}
}  // namespace
