// The real library Bin/libMiravo.so loaded through the host's launcher:
// the hand-over of the connection and the user, and the operations that
// end in the library's own boxes and windows (answered as a user would).
#include "DllProc.h"
#include "EPMRFrameFixture.h"
#include "ErrorCatcher.h"
#include "MiravoProc.h"
#include "ModalDriver.h"
#include "PrintQString.h"
#include "Screenshot.h"
#include "SharedFolder.h"
#include "UnEPMCPrm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {
class MiravoLibTest : public EPMRFrameFixture {
protected:
  void SetUp() override {
    EPMRFrameFixture::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    gEPMCPrm = TEPMCPrm();
  }
  void TearDown() override {
    MiravoFree();
    SetPlugInDir(QString());
    gEPMCPrm = TEPMCPrm();
    EPMRFrameFixture::TearDown();
  }
  // The text of the next message box of the library, answered with its default button.
  void AnswerBox(QString& text) {
    OnModal<QMessageBox>([&text](QMessageBox* b) {
      text = b->text();
      b->accept();
    });
  }
};
}  // namespace

TEST_F(MiravoLibTest, TheConnectionAndTheUserAreHandedOver) {
  QString box;
  AnswerBox(box);
  EXPECT_TRUE(MiravoRunOp(nullptr, Db(), 5, 0));  // no "EPMRTp.fr3" beside the test program
  EXPECT_TRUE(box.startsWith("Файл отчета:")) << box.toStdString();
  EXPECT_TRUE(box.endsWith("не найден")) << box.toStdString();
  EXPECT_NE(MiravoIntf(), nullptr);
  EXPECT_EQ(gEPMCPrm.UserId, 1);
  MiravoFree();
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMRTP").toInt(), 2);  // the host's connection works on
  // A user without a USGRANT row.
  ExecCommitted({"DELETE FROM USGRANT"});
  AnswerBox(box);
  MiravoRunOp(nullptr, Db(), 5, 0);
  EXPECT_EQ(gEPMCPrm.UserId, -1);
}

TEST_F(MiravoLibTest, ATemplateInUseIsNotDeleted) {
  ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (301, '01.01.2000', 0, 0)",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (302, '01.01.2000', 0, 0)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID) VALUES (1, 1, 300, 1)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID) VALUES (2, 1, 301, 1)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID) VALUES (3, 1, 302, 1)"});
  gEPMCPrm.EPMRTpId = 1;
  QString box;
  AnswerBox(box);
  MiravoRunOp(nullptr, Db(), 1, 0);
  EXPECT_EQ(box, "Текущий шаблон используется в ЭПМЗ для пациентов: 300, 301, 302");
  EXPECT_EQ(ValueCommitted("SELECT COUNT(*) FROM EPMRTP WHERE EPMRTP_ID = 1").toInt(), 1);
}

TEST_F(MiravoLibTest, ClosingThroughTheLibrary) {
  ErrorCatcher errors;
  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (2, 'OTHER')",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG) VALUES (1, 1, 300, 2, 5, "
                 "'02.03.2026 09:00')",
                 "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 1)",
                 "INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, MDPRSSET_ID, EPMR_DTTM_BEG) VALUES (2, 1, 300, 1, 5, "
                 "'02.03.2026 09:00')",
                 "INSERT INTO EPMRFIXFIELD (EPMR_ID, EPMRTPFXFLD_ID, EPMRFXFLD_VAL) VALUES (2, 1, 120)"});
  const auto confirm = [] {
    OnModal<QDialog>([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "frmEPMRWriteEdt");
      if (auto* ok = d->findChild<QPushButton*>("btnOk")) ok->click();
      else d->reject();
    });
  };
  gEPMCPrm.EPMRId = 1;
  confirm();
  MiravoRunOp(nullptr, Db(), 6, 0);
  ASSERT_FALSE(errors.Messages.isEmpty());
  EXPECT_EQ(errors.Messages.last(), "Нельзя закрыть ЭПМЗ созданную другим пользователем!");
  EXPECT_TRUE(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 1").isNull() ||
              VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 1")));
  // The user's own record is closed and keeps its fixed values.
  gEPMCPrm.EPMRId = 2;
  confirm();
  MiravoRunOp(nullptr, Db(), 6, 0);
  EXPECT_FALSE(VarIsClear(ValueCommitted("SELECT EPMR_DTTM_END FROM EPMR WHERE EPMR_ID = 2")));
  EXPECT_DOUBLE_EQ(ValueCommitted("SELECT EPMRFXFLD_VAL FROM EPMRFIXFIELD WHERE EPMR_ID = 2 AND EPMRTPFXFLD_ID = 1").toDouble(),
                   120);
}

TEST_F(MiravoLibTest, ANewRecordAppliedAndCancelledKeepsItsId) {
  ExecCommitted({"UPDATE VISITMED SET MDPRSSET_ID = 5 WHERE VISMD_CD = 300"});
  gEPMCPrm.EPMRTpId = 1;
  gEPMCPrm.PrsId = 300;
  gEPMCPrm.EPMRKnd = 0;
  gEPMCPrm.VisMdCd = 300;
  gEPMCPrm.EPMRId = -1;
  gEPMCPrm.EPMRDt = DateTimeToPrm(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  bool shown = false;
  OnModal<QDialog>([&](QDialog* d) {
    shown = d->objectName() == "frmEPMREdt";
    EXPECT_EQ(d->windowTitle(), "ЭПМЗ (шаблон: Осмотр)");
    if (auto* apply = d->findChild<QAction*>("actApply")) apply->trigger();
    d->findChild<QPushButton*>("btnCancel")->click();
  });
  MiravoRunOp(nullptr, Db(), 2, 0);
  EXPECT_TRUE(shown);
  EXPECT_NE(gEPMCPrm.EPMRId, -1);
  EXPECT_EQ(ValueCommitted(QStringLiteral("SELECT PRS_ID FROM EPMR WHERE EPMR_ID = %1").arg(gEPMCPrm.EPMRId)).toInt(), 300);
}

TEST_F(MiravoLibTest, AnUnknownTemplateOpensNoEditor) {
  gEPMCPrm.EPMRTpId = 999;
  QString box;
  AnswerBox(box);
  MiravoRunOp(nullptr, Db(), 0, 0);
  EXPECT_EQ(box, "Шаблон ЭПМЗ с Id: 999 не найден!");
  EXPECT_EQ(gEPMCPrm.EPMRTpPrmId, -1);
}

// The library finds its templates in the program's own Report folder (beside
// Bin): without "EPMR.fr3" there, operation 4 says so; with it, it prepares
// the record's page and shows it in the library's preview, whose search runs
// over the prepared pages. One test, so that no other run sees the copy.
TEST_F(MiravoLibTest, PrintingNeedsTheTemplateAndPreparesTheRecordsPage) {
  ExecCommitted({"INSERT INTO EPMR (EPMR_ID, EPMRTP_ID, PRS_ID, USER_ID, EPMR_DTTM_BEG) VALUES (1, 1, 300, 1, '02.03.2026 09:00')"});
  gEPMCPrm.EPMRId = 1;
  gEPMCPrm.EPMRTpId = 1;
  gEPMCPrm.PrsId = 300;
  gEPMCPrm.EPMRDt = DateTimeToPrm(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  const QString dir = SharedFolder(TSharedFolder::Report);
  const QString file = dir + QStringLiteral("/EPMR.fr3");
  QFile::remove(file);
  {
    QString box;
    // A stored record without values has no sections to choose: the report-file rule's message comes at once.
    AnswerBox(box);
    MiravoRunOp(nullptr, Db(), 4, 0);
    EXPECT_TRUE(box.contains("EPMR.fr3")) << box.toStdString();
  }
  ASSERT_TRUE(QDir().mkpath(dir));
  ASSERT_TRUE(QFile::copy(QStringLiteral(CORVINA_SOURCE_REPORT_DIR "/EPMR.fr3"), file));
  const auto removeTemplate = qScopeGuard([&file] { QFile::remove(file); });
  // Boxes (the settings' own before the preview, a text not found over it)
  // are closed, those over the preview noted; the preview is searched once.
  struct TSeen {
    QStringList Boxes, NotFound;
    QString Title, Pages;
    bool InPreview = false, Done = false;
  };
  auto seen = std::make_shared<TSeen>();
  // Two timers: a timer does not fire again while its own handler runs a box's loop.
  QTimer closer, previewer;
  QObject::connect(&closer, &QTimer::timeout, [seen] {
    if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (seen->InPreview) seen->Boxes << b->text();
      b->accept();
    }
  });
  QObject::connect(&previewer, &QTimer::timeout, [seen] {
    QWidget* w = QApplication::activeModalWidget();
    auto* d = qobject_cast<QDialog*>(w);
    if (!d || qobject_cast<QMessageBox*>(w) || seen->Done || !d->isVisible()) return;
    seen->InPreview = seen->Done = true;
    seen->Title = d->windowTitle();
    if (auto* l = d->findChild<QLabel*>()) seen->Pages = l->text();
    for (QLineEdit* find : d->findChildren<QLineEdit*>()) {
      if (find->placeholderText() != "Найти") continue;
      for (const char* text : {"Осмотр", "Пациент:", "Нет такого текста в записи"}) {
        const qsizetype before = seen->Boxes.size();
        find->setText(QString::fromUtf8(text));
        emit find->returnPressed();
        if (seen->Boxes.size() > before) seen->NotFound << QString::fromUtf8(text);
      }
    }
    seen->InPreview = false;
    d->accept();
  });
  closer.start(20);
  previewer.start(20);
  EXPECT_TRUE(MiravoRunOp(nullptr, Db(), 4, 0));
  closer.stop();
  previewer.stop();
  EXPECT_EQ(seen->Title, "Предварительный просмотр");
  EXPECT_EQ(seen->Pages.trimmed(), "из 1");
  EXPECT_EQ(seen->NotFound, QStringList{"Нет такого текста в записи"});
  EXPECT_EQ(seen->Boxes, QStringList{"Текст \"Нет такого текста в записи\" не найден"});
}

// Operation 3 opens the library's template test window on the template (pictured).
TEST_F(MiravoLibTest, TheTemplateTestWindowOpensOnTheTemplate) {
  gEPMCPrm.EPMRTpId = 1;
  QString name, title;
  int items = -1;
  OnModal<QDialog>([&](QDialog* d) {
    name = d->objectName();
    title = d->windowTitle();
    if (auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("lstVwEPMRTpItm"))) items = tree->topLevelItemCount();
    SaveScreenshot(*d, "frmEPMRTest");
    d->reject();
  });
  MiravoRunOp(nullptr, Db(), 3, 0);
  EXPECT_EQ(name, "frmEPMRTest");
  EXPECT_EQ(title, "Тестирование шаблона ЭПМЗ");
  EXPECT_EQ(items, 5);
}
