// The template item dialog driven through its controls on a fresh
// database: order numbers of new items, the name rule, the service and
// operation codes.
#include <QLineEdit>
#include <QPushButton>

#include "DMLookup.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "EPMRTpItmEdt.h"
#include "ErrorCatcher.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PlugInPrm.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "VarUtils.h"

namespace {
// Items 501 and 502 are both children of heading 500, numbered 1 and 2. The first carries
// indicator 7 and no name, the second a name and service 40, so the tests can edit one item of
// each kind.
class EPMRTpItmEdtTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // The last statement moves the id generator to 1000, well above the seeded ids, so an id over
    // 1000 can only belong to an item the dialog has added.
    ExecCommitted({
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (1, 'Осмотр')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRINDTP_ID) VALUES (7, 'Температура', 0)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (3, 'A01.01.001', 'Сбор анамнеза', '01.01.2000')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN, USL_DT_BEG, SELR_CD, USLTP_ID) VALUES (40, '1.2.3', 'Осмотр', "
        "'01.01.2000', 1, 1)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 1, 0, 1, 'Жалобы')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (501, 1, 500, 1, 1, 7)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME, USL_ID) "
        "VALUES (502, 1, 500, 1, 2, 'Кашель', 40)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)",
        "SET GENERATOR GEN_EPMRTPITM_ID TO 1000",
    });
    // Both modules are built on DtMdObj() and reached through globals, so they are created after
    // the base SetUp and before a test opens the dialog.
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The modules go before the base fixture they were built on. Setting the globals to null keeps
    // a later test from reaching a deleted object.
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  QStringList Rows(const QString& sql) const { return SqlRows(Db(), sql); }
  // Runs the dialog for the item with the controls set by fill; stayed
  // tells whether "Ok" left it open (it is cancelled then).
  int Run(int itemId, const QVariant& parent, int lev, const std::function<void(TfrmEPMRTpItmEdt*)>& fill, bool& stayed,
          const QString& screenshot = QString()) {
    // Prm starts blank for each run because the dialog writes to it: after an accepted insert
    // EPMRPrmId holds the id of the new item instead of -1.
    Prm = TEPMCPrm{};
    Prm.EPMRTpId = 1;
    Prm.EPMRPrmId = itemId;
    Prm.EPMRVar.Set(parent);
    Prm.EPMRPrmNmb = std::int16_t(lev);
    stayed = false;
    // The handler has to be installed before ExecEPMRTpItmEdt, which does not return until the
    // dialog closes. That blocking call also keeps the captured references valid.
    OnModal<TfrmEPMRTpItmEdt>([&](TfrmEPMRTpItmEdt* d) {
      fill(d);
      if (!screenshot.isEmpty()) SaveScreenshot(*d, screenshot);
      d->btnOk->click();
      // A dialog still visible after "Ok" has refused the input. It must then be cancelled, or the
      // modal loop would never end and the test would hang.
      stayed = d->isVisible();
      if (stayed) d->btnCancel->click();
    });
    return ExecEPMRTpItmEdt(&Prm, 0, DtMdObj());
  }
  TEPMCPrm Prm{};
  MsgRecorder Boxes;
  // Google Test builds a new fixture object for each test, so messages pile up only between the
  // runs of one test. A test with several runs therefore clears them in between.
  ErrorCatcher Errors;
};
}  // namespace

TEST_F(EPMRTpItmEdtTest, ANewItemGoesAfterItsSiblings) {
  bool stayed = true;
  // The id -1 asks for a new item; 500 is its parent and 1 its level.
  EXPECT_EQ(Run(-1, 500, 1, [](TfrmEPMRTpItmEdt* d) {
              EXPECT_EQ(d->lblState->text(), "Новая запись");
              d->edName->setText("Одышка");
              d->edOperCd->setText("A01.01.001");
            }, stayed, "frmEPMRTpItmEdt"),
            QDialog::Accepted)
      << Errors.Messages.join('|').toStdString();
  EXPECT_FALSE(stayed);
  EXPECT_GT(Prm.EPMRPrmId, 1000);
  // The siblings hold numbers 1 and 2, so the new item gets 3. The joined number is the parent's 1
  // and this 3, each padded to five digits: 00001.00003. The typed code A01.01.001 is stored as
  // the OPER_ID of its row, 3.
  EXPECT_EQ(Rows(QStringLiteral("SELECT EPMRTPITM_N_REC, EPMRTPITM_N_REC_JOIN, EPMRTPITM_LEV, OPER_ID FROM EPMRTPITM WHERE "
                                "EPMRTPITM_ID = %1").arg(Prm.EPMRPrmId)),
            QStringList("3,00001.00003,1,3"));
}

TEST_F(EPMRTpItmEdtTest, NameRuleServiceAndOperationCodes) {
  bool stayed = false;
  // An indicator item with a name of its own is refused, nothing written.
  Run(501, VarNull(), 0, [](TfrmEPMRTpItmEdt* d) {
    EXPECT_EQ(d->edInd->text(), "Температура");
    d->edName->setText("Лишнее");
  }, stayed);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Errors.Messages, QStringList("Наименование не указывается если указан показатель"));
  // An unknown operation code: its validator's message, nothing written.
  Errors.Messages.clear();
  Run(502, VarNull(), 0, [](TfrmEPMRTpItmEdt* d) { d->edOperCd->setText("B99"); }, stayed);
  EXPECT_TRUE(stayed);
  // ASSERT rather than EXPECT, since the next check reads element 0 and must not run on an empty
  // list.
  ASSERT_EQ(Errors.Messages.size(), 1) << Errors.Messages.join("|").toStdString();
  EXPECT_TRUE(Errors.Messages[0].contains("B99")) << Errors.Messages[0].toStdString();
  // A cleared service writes NULL; clearing the indicator lets a name in.
  Errors.Messages.clear();
  EXPECT_EQ(Run(502, VarNull(), 0, [](TfrmEPMRTpItmEdt* d) {
              EXPECT_EQ(d->edUslCd->text(), "1.2.3");
              EXPECT_EQ(d->lblUslName->text(), "Осмотр");
              d->edUslCd->clear();
            }, stayed),
            QDialog::Accepted)
      << Errors.Messages.join('|').toStdString();
  EXPECT_EQ(Run(501, VarNull(), 0, [](TfrmEPMRTpItmEdt* d) {
              d->btnIndClear->click();
              d->edName->setText("Температура тела");
            }, stayed),
            QDialog::Accepted)
      << Errors.Messages.join('|').toStdString();
  // COALESCE makes NULLs visible: 0 stands for a missing indicator or service. Item 501 has
  // swapped its indicator for a name, and 502 has lost service 40 but kept its name.
  EXPECT_EQ(Rows("SELECT EPMRTPITM_ID, COALESCE(EPMRTPITM_NAME, '-'), COALESCE(EPMRIND_ID, 0), COALESCE(USL_ID, 0) FROM "
                 "EPMRTPITM WHERE EPMRTPITM_ID IN (501, 502) ORDER BY 1"),
            QStringList({"501,Температура тела,0,0", "502,Кашель,0,0"}));
}
