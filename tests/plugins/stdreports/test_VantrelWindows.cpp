// The print buttons of the places of work, the insurers and the districts,
// offscreen, print through the real standard-report library: each opens the
// library's preview (pictured, searched for its title and a printed value
// through the preview's own find box, and closed) and reports no error.
#include "DllProc.h"
#include "ErrorCatcher.h"
#include "RefInsCmp.h"
#include "RefJob.h"
#include "RefWindowFixture.h"
#include "RepPrm.h"
#include "AppProc.h"
#include "AppType.h"
#include "Screenshot.h"
#include "Uch.h"
#include "UnGlbVar.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
class VantrelWindows : public RefWindowTest {
protected:
  void SetUp() override {
    RefWindowTest::SetUp();
    SetPlugInDir(QStringLiteral(CORVINA_BIN_DIR));
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) VALUES (5, '000005', "
        "'Поликлиника 5', 'П-ка 5', 1)",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME, JOB_NAME_JOIN, JOB_LEV) VALUES (901, '000001', "
        "'000001', 'Машиностроительный завод', 'Машиностроительный завод', 0)",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGN_OKATO) VALUES ('72', 'Тюменская', 'обл', '71000')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (901, '72001', 'Страховая Тюмень', '72')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN) VALUES (901, 5, '01', "
        "'01', 'Терапевтическое', 'Терапевтическое')",
        "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_DESCR) VALUES (901, '7200000100000', 'Тюмень', 'г', "
        "'Тюменская,обл,,,Тюмень,г,,')",
        "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR) VALUES (901, '72000001000001', 'Ленина', 'ул')",
        "INSERT INTO UCH (UCH_CD, LPU_ID, PODR_ID, UCH_NAME, UCH_DT_BEG) VALUES (901, 5, 901, 'Первый', "
        "'01.01.2000')",
        "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_KEY, UCHAH_HS_NMB, UCHAH_HS_LIT, "
        "UCHAH_CRPS_NMB) VALUES (901, 901, 901, 901, '0012', 12, 'А', 2)",
    });
    SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
    GlbVarGet(DtMdObj())->SetLpu(5);
    gGlbVar->UnloadDll = false;
    gReportPrm = TReportPrm();
    // Every modal window that opens: a preview is pictured under the next
    // name and searched for the next texts; a box is noted; all are closed.
    QObject::connect(&FCloser, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || dlg == FLast) return;
      FLast = dlg;
      if (qobject_cast<QMessageBox*>(dlg)) return;
      Titles << dlg->windowTitle();
      if (!PictureNames.isEmpty()) SaveScreenshot(*dlg, PictureNames.takeFirst());
      for (QLineEdit* find : dlg->findChildren<QLineEdit*>())
        if (find->placeholderText() == QStringLiteral("Найти"))
          for (const QString& text : Texts) {
            find->setText(text);
            emit find->returnPressed();
          }
      dlg->reject();
    });
    FCloser.start(50);
    // The boxes, also those the find box opens while the preview is handled.
    QObject::connect(&FBoxCloser, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == FLastBox) return;
      FLastBox = box;
      Boxes << box->text();
      box->reject();
    });
    FBoxCloser.start(50);
  }
  void TearDown() override {
    FCloser.stop();
    FBoxCloser.stop();
    for (void*& h : gPlugInHandles) DllFree(h);
    GlbVarFree();
    SetReportDir(QString());
    SetPlugInDir(QString());
    RefWindowTest::TearDown();
  }
  // The action triggered; the preview seen once, the texts found in it
  // (boxes: those a text not found brings).
  void PrintShows(QAction* print, const QString& picture, const QStringList& texts,
                  const QStringList& boxes = QStringList()) {
    Titles.clear();
    Boxes.clear();
    PictureNames = {picture};
    Texts = texts;
    print->trigger();
    EXPECT_EQ(Titles, QStringList{"Предварительный просмотр"}) << picture.toStdString();
    EXPECT_EQ(Boxes, boxes);
    EXPECT_TRUE(Errors.Messages.isEmpty()) << Errors.Messages.join('\n').toStdString();
  }

  ErrorCatcher Errors;
  QStringList Titles, Boxes, PictureNames, Texts;

private:
  QTimer FCloser, FBoxCloser;
  QPointer<QDialog> FLast;
  QPointer<QMessageBox> FLastBox;
};
}  // namespace

// The second print after the library was unloaded (as the program does it
// when the settings ask so): the library's fonts left nothing behind.
TEST_F(VantrelWindows, ThePlacesOfWorkAndTheInsurersPrintTheirLists) {
  auto* job = Open<TfrmRefJob>(QStringLiteral("Справочник|Предприятие"));
  ASSERT_NE(job, nullptr);
  PrintShows(job->actPrint, "VantrelJobLst", {"Место работы", "Машиностроительный завод"});
  EXPECT_EQ(gReportPrm.RepFileName.Get(), ReportDir() + "JobLst.fr3");
  job->close();
  for (void*& h : gPlugInHandles) DllFree(h);

  auto* insCmp = Open<TfrmRefInsCmp>(QStringLiteral("Справочник|Регламентированный|Страховая компания (F002)"));
  ASSERT_NE(insCmp, nullptr);
  PrintShows(insCmp->actPrint, "VantrelInsCmp", {"Справочник \"Страховая компания\"", "Страховая Тюмень"});
  insCmp->close();
}

TEST_F(VantrelWindows, TheDistrictsPrintTheirHouses) {
  std::unique_ptr<TfrmUch> win(TFormBase::CreateObj<TfrmUch>(nullptr, DtMdObj()));
  win->show();
  PrintShows(win->actPrint, "VantrelUchLst", {"Список участков", "12А крп.2"});
  // A text the print does not hold is reported by the find box: the search works.
  PrintShows(win->actPrint, "VantrelUchLstFind", {"Нет такого текста"},
             {"Текст \"Нет такого текста\" не найден"});
}
