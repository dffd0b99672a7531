// The cases of a request: the computed and the working list with the
// specialty filter and the counts, and the changes of a case's place in the
// request, each logged per case.
#include "RequestFixture.h"

#include "AppProc.h"
#include "DMObj.h"
#include "DTools2Win.h"
#include "DMPersSluchEdt.h"
#include "DMRequestEdt.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "ModalDriver.h"
#include "PersEdt.h"
#include "PersSluchEdt.h"
#include "PersSluchMdExm.h"
#include "PersSluchPrmClose.h"
#include "UnPersSluch.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "RequestEdt.h"
#include "Screenshot.h"
#include "SqlRows.h"
#include "StrList.h"
#include "UnRqst.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using rqsttest::RequestTest;

namespace {
// Case 1 of the woman in the computed list with both sets and a performed
// scheme service of specialty 27; case 2 of the man only in the working
// list; case 3 of the man bound to no request.
const QStringList cCases = {
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (9, 27, 'Терапия')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (900, 'A01', 'Осмотр', 'Осмотр')",
    "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (900, 9)",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, TPP_ID) VALUES (1, 2, 1, '01.02.2024', 3)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC, FCTHRMSET_ID, WRKKNDSET_ID, PRSSL_DT_CREATE) "
    "VALUES (1, 1, 1, 1, 1, 2, '01.03.2024')",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (1, 1, 900, 1)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC) VALUES (2, 2, 1, 0)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, TPP_CD) VALUES (3, 2, 1)",
};

class RequestPrsSlTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    ExecCommitted(cCases);
    Edt = std::make_unique<TDtMdRequestEdt>(nullptr, DtMdObj());
    ASSERT_TRUE(Edt->OpenRqst(1)) << Edt->LastError().toStdString();
  }
  void TearDown() override {
    Edt.reset();
    RequestTest::TearDown();
  }
  static QString Ids(TDataSet* q) {
    QStringList ids;
    for (q->First(); !q->Eof(); q->Next()) ids << q->FieldByName("PRSSL_ID")->AsString();
    return ids.join(',');
  }
  QString Case(int id) {
    return Value(QStringLiteral("SELECT COALESCE(RQST_ID, '-') || ' ' || PRSSL_RQST_CALC || ' ' || COALESCE(TPP_CD, '-') "
                                "|| ' ' || PRSSL_SCHM_VALID FROM PERSSLUCH WHERE PRSSL_ID = %1")
                     .arg(id))
        .toString();
  }
  QString Log() {
    return Value("SELECT LIST(L, ' ') FROM (SELECT LGCH_ACTION || LGCH_KEY_ID || ':' || PRS_ID AS L FROM LOGCHANGE "
                 "WHERE LGCH_TABLE_NAME = 'PERSSLUCH' ORDER BY LGCH_DT, LGCH_KEY_ID)")
        .toString();
  }
  std::unique_ptr<TDtMdRequestEdt> Edt;
};
}  // namespace

TEST_F(RequestPrsSlTest, ListsSpecialtyFilterAndCounts) {
  EXPECT_EQ(Ids(Edt->IBqryPrsSlCalc), "1");
  EXPECT_EQ(Ids(Edt->IBqryPrsSlFact), "1,2");
  TDataSet* c = Edt->IBqryPrsSlCalc;
  c->First();
  EXPECT_EQ(c->FieldByName("C_PRS_DESCR")->AsString(), "1, Иванова Анна , Ж, 15.03.1980");
  EXPECT_EQ(c->FieldByName("C_PRFS_DESCR")->AsString(), "100, Сварщик");
  EXPECT_EQ(c->FieldByName("C_WRKENVSET_DESCR")->AsString(), "Факторы вредности: 1.1 Шум\rВиды работ: 2.1 Высота");
  EXPECT_EQ(c->FieldByName("C_MDEXM_SCHM_EXISTS")->AsInteger(), 1);
  EXPECT_EQ(c->FieldByName("C_MDEXM_SCHM_EXISTS")->DisplayText(), "");
  TDataSet* f = Edt->IBqryPrsSlFact;
  f->Locate("PRSSL_ID", 1);
  EXPECT_DOUBLE_EQ(f->FieldByName("C_MDEXM_PERCENT")->AsFloat(), 0.0);
  EXPECT_EQ(f->FieldByName("C_PRSSL_CLOSED")->AsInteger(), 0);
  QString err;
  ASSERT_TRUE(Edt->OpenPrsSlFact(1, 9, err)) << err.toStdString();
  EXPECT_EQ(Ids(Edt->IBqryPrsSlFact), "1");
  EXPECT_EQ(Edt->GetPrsSlCnt(1, true), 1);
  EXPECT_EQ(Edt->GetPrsSlCnt(1, false), 2);
  TStringList items(true);
  ASSERT_TRUE(Edt->FillMdSpcLst(1, items));
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Strings(0), "");
  EXPECT_EQ(items.Strings(1), "27, Терапия");
}

TEST_F(RequestPrsSlTest, PlaceInTheRequestChangesAreLoggedPerCase) {
  ASSERT_TRUE(Edt->AddPrsSlToRqst(1, 3, true));
  EXPECT_EQ(Case(3), "1 1 1 0");
  ASSERT_TRUE(Edt->RemovePrsSlFromRqst(3, true, 3));  // leaves the computed list only
  EXPECT_EQ(Case(3), "1 0 1 0");
  ASSERT_TRUE(Edt->RemovePrsSlFromRqst(3, false, 3));  // leaves the request with its payment type
  EXPECT_EQ(Case(3), "- 0 3 0");
  ASSERT_TRUE(Edt->AddPrsSlToRqst(1, 3, false));
  ASSERT_TRUE(Edt->RemovePrsSlFromRqst(3, false, QVariant()));
  EXPECT_EQ(Case(3), "- 0 - 0");
  ASSERT_TRUE(Edt->SetPrsSlSchmValid(1, true));  // the computed list only
  EXPECT_EQ(Case(1), "1 1 - 1");
  EXPECT_EQ(Case(2), "1 0 - 0");
  EXPECT_EQ(Log(), "U3:2 U3:2 U3:2 U3:2 U3:2 U1:1");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

TEST_F(RequestPrsSlTest, DeletingACaseTakesItsDependantsAndIsRefusedWhileVisitsAreBound) {
  ExecCommitted({"INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID) VALUES (1, 1)"});
  EXPECT_FALSE(Edt->DelPrsSl(1));
  EXPECT_EQ(Boxes->Texts().size(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCHUSL").toInt(), 1);
  ExecCommitted({"INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (2, 2, 900)"});
  ASSERT_TRUE(Edt->DelPrsSl(2));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCH WHERE PRSSL_ID = 2").toInt(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSSLUCHUSL WHERE PRSSL_ID = 2").toInt(), 0);
  EXPECT_EQ(Log(), "D2:2");
}

TEST_F(RequestPrsSlTest, TheWindowsListsRemoveAndHandOutTheCard) {
  TfrmRequestEdt* w = rqsttest::ShowRequestEdt(DtMdObj(), 1);
  EXPECT_EQ(w->lblPrsSlCalcCnt->text(), "1");
  EXPECT_EQ(w->lblPrsSlFactCnt->text(), "2");
  // On the working list the case of the computed list can be neither deleted nor removed.
  w->PageControl->setCurrentIndex(2);
  EXPECT_FALSE(w->CurListCalc());
  ASSERT_EQ(w->cmbBxMdSpcRqst->count(), 2);
  w->DtMd()->IBqryPrsSlFact->Locate("PRSSL_ID", 1);
  EXPECT_FALSE(w->actPrsSlDel->isEnabled());
  EXPECT_FALSE(w->actPrsSlDelFromRqstLst->isEnabled());
  // The card handed out on the work date, then returned.
  ASSERT_TRUE(w->actPrsSlPrsCrdBeg->isEnabled());
  w->actPrsSlPrsCrdBeg->trigger();
  EXPECT_EQ(Value("SELECT PRSSL_DT_PRSCRD_BEG FROM PERSSLUCH WHERE PRSSL_ID = 1").toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(w->DtMd()->IBqryPrsSlFact->FieldByName("PRSSL_ID")->AsInteger(), 1);
  EXPECT_FALSE(w->actPrsSlPrsCrdBeg->isEnabled());
  ASSERT_TRUE(w->actPrsSlPrsCrdEnd->isEnabled());
  w->actPrsSlPrsCrdEnd->trigger();
  EXPECT_FALSE(Value("SELECT PRSSL_DT_PRSCRD_END FROM PERSSLUCH WHERE PRSSL_ID = 1").isNull());
  w->actPrsSlPrsCrdBegClear->trigger();
  EXPECT_TRUE(Value("SELECT PRSSL_DT_PRSCRD_BEG FROM PERSSLUCH WHERE PRSSL_ID = 1").isNull());
  EXPECT_TRUE(Value("SELECT PRSSL_DT_PRSCRD_END FROM PERSSLUCH WHERE PRSSL_ID = 1").isNull());
  // The specialty filter: only the case with a service of it; the count stays.
  w->cmbBxMdSpcRqstChange(1);
  EXPECT_EQ(w->DtMd()->IBqryPrsSlFact->RecordCount(), 1);
  EXPECT_EQ(w->lblPrsSlFactCnt->text(), "2");
  w->cmbBxMdSpcRqstChange(0);
  EXPECT_EQ(w->DtMd()->IBqryPrsSlFact->RecordCount(), 2);
  SaveScreenshot(*w, "RequestEdt_Cases");
  // On the computed list the case leaves the list after the question and stays in the working list.
  w->PageControl->setCurrentIndex(1);
  ASSERT_TRUE(w->actPrsSlDelFromRqstLst->isEnabled());
  Boxes->QueueAnswer(true);
  w->actPrsSlDelFromRqstLst->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить из списка случай обследования для пациента: 1, Иванова Анна , Ж, 15.03.1980?");
  EXPECT_EQ(Case(1), "1 0 - 0");
  EXPECT_EQ(w->lblPrsSlCalcCnt->text(), "0");
  EXPECT_EQ(w->lblPrsSlFactCnt->text(), "2");
  EXPECT_FALSE(w->actPrsSlDelFromRqst->isEnabled());
  delete w;
}

namespace {
// The editor of request 1 shown on the computed (tab 1) or working list (tab 2).
class RequestPrsSlWinTest : public RequestPrsSlTest {
protected:
  void SetUp() override {
    RequestPrsSlTest::SetUp();
    ExecCommitted({"UPDATE PERSSLUCH SET FCTHRMSET_ID = 1 WHERE PRSSL_ID IN (2, 3)"});
    W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  }
  void TearDown() override {
    W.reset();
    RequestPrsSlTest::TearDown();
  }
  void OnList(bool calc, int prsSlId = -1) {
    W->PageControl->setCurrentIndex(calc ? 1 : 2);
    if (prsSlId != -1) {
      ASSERT_TRUE(W->CurPrsSlList()->Locate("PRSSL_ID", prsSlId)) << prsSlId;
    }
    W->UpdateActions();
  }
  int Current() const { return W->CurPrsSlList()->FieldByName("PRSSL_ID")->AsInteger(); }
  // Request 1 opened on its computed list, the scheme calculation run and its question answered Yes.
  void CalcSchemes() {
    W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
    OnList(true);
    ASSERT_TRUE(W->actRqstPrsSlSchmCalc->isEnabled());
    Boxes->Clear();
    Boxes->QueueAnswer(true);
    W->actRqstPrsSlSchmCalc->trigger();
  }
  std::unique_ptr<TfrmRequestEdt> W;
};
}  // namespace

// The computed list offers the open free cases and those of the request's
// working list only, the working list the free ones; the chosen case joins
// the current list and becomes its current row.
TEST_F(RequestPrsSlWinTest, AttachOffersTheOpenCasesOfTheList) {
  const struct {
    bool Calc;
    QString Offered;
    int Chosen;
    QString After;
  } cases[] = {{true, "2,3", 2, "1 1 - 0"}, {false, "3", 3, "1 0 1 0"}};
  for (const auto& c : cases) {
    OnList(c.Calc);
    QStringList offered;
    OnModal<TfrmLookupEh>([&](TfrmLookupEh* d) {
      TDataSet* l = d->LookupDataSet();
      for (l->First(); !l->Eof(); l->Next()) offered << l->FieldByName("PRSSL_ID")->AsString();
      EXPECT_TRUE(l->Locate("PRSSL_ID", c.Chosen));
      d->btnOk->click();
    });
    ASSERT_TRUE(W->actPrsSlInsToRqst->isEnabled());
    W->actPrsSlInsToRqst->trigger();
    EXPECT_EQ(offered.join(','), c.Offered) << c.Calc;
    EXPECT_EQ(Case(c.Chosen), c.After);
    EXPECT_EQ(Current(), c.Chosen);
  }
  EXPECT_EQ(W->lblPrsSlCalcCnt->text(), "2");
  EXPECT_EQ(W->lblPrsSlFactCnt->text(), "3");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

// A case is created in the request on the current list and changed with the
// prices as stored on the computed list only.
TEST_F(RequestPrsSlWinTest, CreateAndChangeGoThroughTheCaseEditor) {
  ExecCommitted({"ALTER SEQUENCE GEN_PRSSL_ID RESTART WITH 100",
                 "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (3, '01.02.1990')",
                 "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) VALUES (3, 3, "
                 "'Сидоров', 'Олег', 'М', '01.01.2000')"});
  OnList(false);
  int saved = -1;
  OnModal<TfrmPersSluchEdt>([&](TfrmPersSluchEdt* d) {
    TDtMdPersSluchEdt* dm = d->DtMd();
    EXPECT_EQ(VarToStr(dm->PrsSl()->RqstId()), "1");
    dm->IBqryPrsSlEdt->FieldByName("PRS_CD")->SetValue(3);
    dm->IBqryPrsSlEdt->FieldByName("PRSSL_USL_PAY")->SetValue(0);
    dm->SetModified(true);
    d->actOkExecute();
    saved = dm->PrsSl()->Id();
    if (d->isVisible()) {  // refused: leave without saving
      Boxes->QueueAnswer(true);
      d->reject();
    }
  });
  W->actPrsSlIns->trigger();
  ASSERT_GT(saved, 0) << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Case(saved), "1 0 - 0") << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Current(), saved);
  EXPECT_EQ(W->lblPrsSlFactCnt->text(), "3");

  const struct {
    bool Calc;
    int Case;
  } edits[] = {{true, 1}, {false, 2}};
  for (const auto& e : edits) {
    OnList(e.Calc, e.Case);
    ASSERT_TRUE(W->actPrsSlEdt->isEnabled());
    bool asStored = !e.Calc;
    QString rqst;
    OnModal<TfrmPersSluchEdt>([&](TfrmPersSluchEdt* d) {
      asStored = d->DtMd()->PriceAsStored();
      rqst = VarToStr(d->DtMd()->PrsSl()->RqstId());
      d->done(QDialog::Accepted);
    });
    W->actPrsSlEdt->trigger();
    EXPECT_EQ(asStored, e.Calc) << e.Case;
    EXPECT_EQ(rqst, "1");
    EXPECT_EQ(Current(), e.Case);
  }
  // A read-only request still takes cases on the working list only.
  ExecCommitted({"UPDATE REQUEST SET RQST_READONLY = 1 WHERE RQST_ID = 1"});
  W.reset(rqsttest::ShowRequestEdt(DtMdObj(), 1));
  OnList(true, 1);
  EXPECT_FALSE(W->actPrsSlIns->isEnabled());
  EXPECT_FALSE(W->actPrsSlEdt->isEnabled());
  OnList(false, 1);
  EXPECT_TRUE(W->actPrsSlIns->isEnabled());
  EXPECT_TRUE(W->actPrsSlEdt->isEnabled());
}

// Results entry needs a scheme; closing keeps the special cases; unclosing
// is refused while the case is closed for editing; a case of a registry
// period closed for editing is not deleted.
TEST_F(RequestPrsSlWinTest, ResultsClosingUnclosingAndDeleting) {
  ExecCommitted({"INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME) VALUES (4, '7', 'Второй')",
                 "INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) VALUES (1, 4)",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Периодический')",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 3)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (80, 1, '05.03.2024')",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD) VALUES (81, 80, 1, 900)",
                 "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 81, 'Z00.0', 1)"});
  OnList(false, 2);
  Boxes->Clear();
  W->actPrsSlMdExmExec->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Для случая обследования не сформирована схема."});
  OnList(false, 1);
  int mode = 0;
  OnModal<TfrmPersSluchMdExm>([&mode](TfrmPersSluchMdExm* d) {
    mode = d->Mode();
    d->reject();
  });
  W->actPrsSlMdExmExec->trigger();
  EXPECT_EQ(mode, 1);

  ASSERT_TRUE(W->actPrsSlClose->isEnabled());
  Boxes->Clear();
  OnModal<TfrmPersSluchPrmClose>([](TfrmPersSluchPrmClose* d) {
    d->btnOk->click();
    if (d->isVisible()) d->btnCancel->click();
  });
  W->actPrsSlClose->trigger();
  EXPECT_EQ(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 1").toDate(), QDate(2024, 3, 5))
      << Boxes->Texts().join(" | ").toStdString();
  EXPECT_EQ(Value("SELECT LIST(SPCOCCUR_ID) FROM PERSSLUCHSPCOCCUR WHERE PRSSL_ID = 1").toString(), "4");
  EXPECT_EQ(Current(), 1);
  EXPECT_FALSE(W->actPrsSlMdExmExec->isEnabled());
  ASSERT_TRUE(W->actPrsSlClear->isEnabled());
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_EDIT_CLOSED = 1 WHERE PRSSL_ID = 1"});
  W->ReopenPrsSlLists();
  Boxes->Clear();
  W->actPrsSlClear->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Для данной записи запрещено изменение"});
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_EDIT_CLOSED = 0 WHERE PRSSL_ID = 1"});
  W->ReopenPrsSlLists();
  W->actPrsSlClear->trigger();
  EXPECT_TRUE(Value("SELECT PRSSL_DT_END FROM PERSSLUCH WHERE PRSSL_ID = 1").isNull());

  ExecCommitted({"INSERT INTO USGRANT (USER_ID, USER_NAME, REESTR_ENABLED) VALUES (1, 'SYSDBA', 0)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, OSSIDHDITM_CLOSED, OSSIDHDITM_EDIT_CLOSED) "
                 "VALUES (70, 2, 202402, 0, 1)"});
  for (bool closedPeriod : {false, true}) {
    ExecCommitted({QStringLiteral("UPDATE PERSSLUCH SET OSSIDHDITM_ID = %1 WHERE PRSSL_ID = 2")
                       .arg(closedPeriod ? QStringLiteral("70") : QStringLiteral("NULL"))});
    W->ReopenPrsSlLists();
    OnList(false, 2);
    EXPECT_EQ(W->actPrsSlDel->isEnabled(), !closedPeriod);
    EXPECT_TRUE(W->actPrsSlDelFromRqstLst->isEnabled());
  }
}

// Request 1 with its two cases on the computed list: case 1 open with an
// examination kind, case 2 with a closed scheme.
const char* const cSchemeRows[] = {
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (901, 'A02', 'Прием', 'Прием')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (1, 11, 901)",
    "UPDATE PERSSLUCH SET PRSSL_RQST_CALC = 1, PRSSL_SCHM_VALID = 1, PRSSL_DT_CREATE = '01.03.2024' "
    "WHERE PRSSL_ID = 2",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (2, 2, 900, 1)",
    "UPDATE REQUEST SET RQST_DT_CALC = '01.03.2024', RQST_SM_CNTRCT = 100 WHERE RQST_ID = 1",
    // Case 1 has an examination kind whose template gives A03 to women.
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (902, 'A03', 'ЭКГ', 'ЭКГ')",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Периодический')",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (1, 3)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_IN_OSSID) VALUES (1, 3, 902, 1)",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
    "TMPLMDEXMAGE_AGE_STEP) VALUES (1, 'Ж', 18, 99, 0)"};

// Open schemes are rebuilt from the working conditions, closed ones keep
// their services; the computed sum is stored only after the last case
// succeeded, the first failure stops with its text.
TEST_F(RequestPrsSlWinTest, SchemesOfTheComputedListAreCalculatedAndChecked) {
  for (const char* sql : cSchemeRows) ExecCommitted({QString::fromUtf8(sql)});
  const auto services = [this](int prsSlId) {
    return Value(QStringLiteral("SELECT LIST(USL_ID) FROM (SELECT USL_ID FROM PERSSLUCHUSL WHERE PRSSL_ID = %1 "
                                "ORDER BY USL_ID)")
                     .arg(prsSlId))
        .toString();
  };
  const struct {
    const char* Sql;
    QString Box;
    QString Case1;
    bool Stored;
  } runs[] = {
      // Case 1 (Иванова) first: without a creation date it stops the loop.
      {"UPDATE PERSSLUCH SET PRSSL_DT_CREATE = NULL WHERE PRSSL_ID = 1", "Не указана дата создания законченного случая!",
       "900", false},
      {"UPDATE PERSSLUCH SET PRSSL_DT_CREATE = '01.03.2024' WHERE PRSSL_ID = 1", "Схема для всего списка рассчитана успешно.",
       "901,902", true},
  };
  for (const auto& r : runs) {
    ExecCommitted({QString::fromUtf8(r.Sql)});
    ASSERT_NO_FATAL_FAILURE(CalcSchemes());
    ASSERT_EQ(Boxes->Texts().size(), 2) << Boxes->Texts().join(" | ").toStdString();
    EXPECT_EQ(Boxes->Texts()[0], "Рассчитать схемы для всего списка?");
    EXPECT_TRUE(Boxes->Last().startsWith(r.Box)) << Boxes->Last().toStdString();
    EXPECT_EQ(services(1), r.Case1);
    EXPECT_EQ(services(2), "900");  // the closed scheme keeps its services
    EXPECT_EQ(Value("SELECT RQST_SM_CALC FROM REQUEST WHERE RQST_ID = 1").isNull(), !r.Stored);
  }
  EXPECT_TRUE(Boxes->Last().contains("\rВремя расчета: ")) << Boxes->Last().toStdString();

  // The check finds no duplicates in these schemes.
  Boxes->Clear();
  Boxes->QueueAnswer(true);
  ASSERT_TRUE(W->actRqstPrsSlSchmCheck->isEnabled());
  W->actRqstPrsSlSchmCheck->trigger();
  EXPECT_EQ(Boxes->Texts(), (QStringList{"Проверить схемы всего списка пациентов?", "Проверка схем завершена успешно!"}));
}

// A case of the computed list that cannot be read is passed over; the run
// then says which schemes were not calculated, and neither the sum nor a
// success is given (the sum would hold the skipped case's old scheme).
TEST_F(RequestPrsSlWinTest, ASkippedCaseIsNoSuccess) {
  for (const char* sql : cSchemeRows) ExecCommitted({QString::fromUtf8(sql)});
  // The examination kind of case 1 fails to read: its DSPTP_ID raises on that row.
  ExecCommitted({"ALTER TABLE MEDEXMTP DROP DSPTP_ID",
                 "ALTER TABLE MEDEXMTP ADD DSPTP_ID COMPUTED BY "
                 "(CASE WHEN MDEXMTP_ID = 3 THEN CAST(1 / (MDEXMTP_ID - 3) AS CHAR(3)) END)"});
  ASSERT_NO_FATAL_FAILURE(CalcSchemes());
  const QStringList texts = Boxes->Texts();
  ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Рассчитать схемы для всего списка?");
  EXPECT_TRUE(texts[1].contains("divide by zero", Qt::CaseInsensitive)) << texts[1].toStdString();
  EXPECT_EQ(texts[2], "Схемы не рассчитаны для случаев: 1");
  EXPECT_TRUE(Value("SELECT RQST_SM_CALC FROM REQUEST WHERE RQST_ID = 1").isNull());
  EXPECT_TRUE(W->DtMd()->IBqryRqstEdt->FieldByName("RQST_SM_CALC")->IsNull());
}

// "Найти" searches the visible fields of the working list from its start for a new text.
TEST_F(RequestPrsSlWinTest, FindSearchesTheWorkingList) {
  OnList(false, 1);
  ASSERT_TRUE(W->actPrsSlFactFind->isEnabled());
  W->actPrsSlFactFind->trigger();
  auto* dlg = W->findChild<TFindDialog*>();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  dlg->SetFindText(QStringLiteral("Петров"));
  W->FindDialogFind();
  EXPECT_EQ(Current(), 2);
  dlg->close();
  EXPECT_EQ(dlg->FindText(), "");
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

// "Регистратура" opens the patient editor on the case's patient in change
// mode; after OK the list stands on the patient again.
TEST_F(RequestPrsSlWinTest, PatientEditorOnTheCasePatient) {
  OnList(false, 2);
  ASSERT_TRUE(W->actPrsEdt->isEnabled());
  int mode = -1;
  bool editing = false;
  OnModal<TfrmPersEdt>([&](TfrmPersEdt* d) {
    mode = d->EdtMode();
    editing = d->edPrsName->text() == "Иван" && d->mEdPrsDtBith->text() == "01.02.1970";
    d->done(QDialog::Accepted);
  });
  OnList(false, 1);
  W->CurPrsSlList()->Locate("PRSSL_ID", 2);
  W->actPrsEdt->trigger();
  EXPECT_EQ(mode, 1);
  EXPECT_TRUE(editing);
  EXPECT_EQ(Current(), 2);
  EXPECT_TRUE(Boxes->Texts().isEmpty()) << Boxes->Texts().join(" | ").toStdString();
}

// Deleting asks first; clearing the closed schemes goes over the computed
// list; a statement that fails on a row held elsewhere shows its error and
// changes nothing.
TEST_F(RequestPrsSlWinTest, DeleteQuestionSchemesClearedAndAFailedStatement) {
  ExecCommitted({"UPDATE PERSSLUCH SET PRSSL_SCHM_VALID = 1"});
  OnList(false, 2);
  ASSERT_TRUE(W->actPrsSlDel->isEnabled());
  Boxes->QueueAnswer(false);
  W->actPrsSlDel->trigger();
  EXPECT_EQ(Boxes->Last(), "Удалить полностью случай обследования для пациента: 2, Петров Иван , М, 01.02.1970?");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSSLUCH WHERE PRSSL_ID = 2"), 1);
  Boxes->QueueAnswer(true);
  W->actPrsSlDel->trigger();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSSLUCH WHERE PRSSL_ID = 2"), 0);
  EXPECT_EQ(W->lblPrsSlFactCnt->text(), "1");

  OnList(true, 1);
  ASSERT_TRUE(W->actRqstPrsSlSchmValidClear->isEnabled());
  Boxes->QueueAnswer(true);
  W->actRqstPrsSlSchmValidClear->trigger();
  EXPECT_EQ(Boxes->Last(), "Отменить закрытие схемы для всего списка пациентов?");
  EXPECT_EQ(Case(1), "1 1 - 0");
  EXPECT_EQ(Case(3), "- 0 1 1");  // not in the request

  OnList(false, 1);
  const QString logBefore = Log();
  {
    SqlRowLock lock(Db(), QStringLiteral("UPDATE PERSSLUCH SET PRSSL_WORK_LENGTH = 1 WHERE PRSSL_ID = 1"));
    Boxes->Clear();
    W->actPrsSlPrsCrdBeg->trigger();
    EXPECT_EQ(Boxes->Texts().size(), 1);
  }
  EXPECT_TRUE(Value("SELECT PRSSL_DT_PRSCRD_BEG FROM PERSSLUCH WHERE PRSSL_ID = 1").isNull());
  EXPECT_TRUE(W->actPrsSlPrsCrdBeg->isEnabled());
  EXPECT_EQ(Log(), logBefore);
}

// "Проверить схемы" prints the duplicate services of the computed list's
// cases through the message-log report; without its template the finder's
// message is shown.
TEST_F(RequestPrsSlWinTest, SchemeCheckPrintsTheDuplicates) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, SELR_CD, USLTP_ID, USL_LEV, "
                 "USL_DT_BEG) VALUES (910, 'U910', 'A10', 'Осмотры', 'Осмотры', 3, 4, 0, '01.01.2020')",
                 "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (901, 'A02', 'Прием', 'Прием')",
                 "UPDATE USL SET USL_ID_PAR = 910, USL_LEV = 1, USL_EXCLUDE_DOUBLE = 1 WHERE USL_CD IN (900, 901)",
                 "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (2, 1, 901, 1)"});
  QTemporaryDir tmp;
  SetReportDir(tmp.path() + QStringLiteral("/"));
  TRepRecorder recorder;
  RepSetRecorder(&recorder);
  RepSetShowHandler([](TfrxReport&) {});
  OnList(true, 1);
  Boxes->Clear();
  Boxes->QueueAnswer(true);
  W->actRqstPrsSlSchmCheck->trigger();
  ASSERT_EQ(Boxes->Texts().size(), 2);
  EXPECT_TRUE(Boxes->Last().contains("MsgLog.fr3")) << Boxes->Last().toStdString();
  EXPECT_EQ(recorder.Shows, 0);
  ASSERT_TRUE(QFile::copy(qEnvironmentVariable("CORVINA_SOURCE_DIR") + "/Report/MsgLog.fr3", ReportDir() + "MsgLog.fr3"));
  Boxes->Clear();
  Boxes->QueueAnswer(true);
  W->actRqstPrsSlSchmCheck->trigger();
  EXPECT_EQ(Boxes->Texts(), QStringList{"Проверить схемы всего списка пациентов?"});
  EXPECT_EQ(recorder.Shows, 1);
  EXPECT_EQ(recorder.VariableAnswer("RepTitle"), QVariant(QStringLiteral("Список случаев с дубликатами услуг")));
  const TRepRecordedLink* rows = recorder.Link(QStringLiteral("frxUserDataSet"));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Rows.size(), 2u);  // the duplicate and the empty last line
  RepSetRecorder(nullptr);
  RepSetShowHandler(nullptr);
  SetReportDir(QString());
}
