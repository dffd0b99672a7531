// Record-in-use checks and the work-environment ancestors.
#include "AppProc2Test.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "VarUtils.h"

namespace {

// Runs two checks of the shared `Obj` against rows committed to a real database. `CheckRecInUse`
// takes a kind number and a key, and answers whether other rows still depend on that record, with
// a message for the user. `AddWrkEnvParents` widens a list of work environments by their
// ancestors. Each test commits its rows first and then calls `Obj`; the failure cases also count
// the message boxes through a `MsgRecorder`.
class InUseTest : public AppProc2Test {};

TEST_F(InUseTest, EachKindWithItsMessage) {
  // The keys are chosen so that one check at a time decides. Contract 2 is only a child, so it is
  // free itself; annex 11 has a payment and annex 12 has an item; visit diagnosis 1 has a service
  // and diagnosis 2 has none.
  ExecCommitted({
      "INSERT INTO PERSCURSCFDFTR (CFDFTR_ID, PRSCS_ID) VALUES (5, 1)",
      // contract 1: a child contract and a payment; contract 3: a payment only
      "INSERT INTO CONTRACT (CNTRCT_ID) VALUES (1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_ID_PAR) VALUES (2, 1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, PRS_ID) VALUES (3, 9)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (10, 1)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (11, 3)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID) VALUES (1, 10)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID) VALUES (2, 11)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (12, 4)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID) VALUES (12, 7)",
      "INSERT INTO PERSCURSOPER (PRSCSOP_ID, CNTRCTANNX_ID, USL_ID) VALUES (1, 12, 7)",
      "INSERT INTO VISITDS (VISDS_ID, EPMR_ID, VISUSL_ID) VALUES (1, 3, 1)",
      "INSERT INTO VISITDS (VISDS_ID, EPMR_ID) VALUES (2, 4)",
      "INSERT INTO DSERR (MDSPC_ID) VALUES (8)",
      "INSERT INTO TIMESEGM (TMSGM_ID, MDSPC_ID) VALUES (1, 8)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD) VALUES (1, 9)",
      "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR) VALUES (20, 21)",
      "INSERT INTO REESTR (PRSINS_ID, OSSIDHD_ID) VALUES (4, 202403)",
      "INSERT INTO UCH (UCH_CD, PODR_ID) VALUES (1, 2)",
      "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (1, 6)",
      "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (2, 6)",
      "INSERT INTO REQUESTITM (RQSTI_ID, RQST_ID) VALUES (3, 6)",
      "INSERT INTO PERSSLUCH (PRSSL_ID, RQSTP_ID) VALUES (1, 2)",
  });
  // `Key` is a variant because most kinds take one number while kind 4 takes a list of two, annex
  // and service.
  struct Case {
    quint8 Kind;
    QVariant Key;
    bool InUse;
    const char* Msg;
  };
  const QVariant null = VarNull();
  // Contract 1 has both a child and a payment, and the child message is the one expected, so that
  // check comes first. Contract 3 reaches its payment through annex 11. For kind 4 a single 12
  // instead of a pair counts as in use, while a pair with a Null part is free. Kind 26 turns the
  // stored 202403 into "2024.03". Kind 6 and a Null key for kind 2 give no block and no text.
  const Case cases[] = {
      {1, 5, true, "Текущая запись уже используется!"},
      {1, 6, false, ""},
      {2, 1, true, "Для договора существует подчиненный договор!"},
      {2, 3, true, "Для приложения к договору введена оплата! Удалите сначала записи об оплате."},
      {2, 2, false, ""},
      {3, 11, true, "Для приложения существует оплата!"},
      {3, 12, true, "Для приложения существует состав!"},
      {4, QVariantList{12, 7}, true,
       "Для элемента договора существует операция в курсе лечения! (см. форму 'Курс лечения')"},
      {4, QVariantList{12, null}, false, ""},
      {4, 12, true, "Количество полей не соотвествует составному ключу!"},
      {5, 3, true, "Диагноз ЭПМЗ \"привязан\" к услуге! (см. форму 'Посещение')"},
      {5, 4, false, ""},
      {13, 8, true,
       "1. Для текущей записи существует зависимая запись в справочнике 'Ошибочный диагноз' (DSERR).\r\n"
       "2. Для текущей записи существует зависимая запись в расписании врача (TIMESEGM).\r\n"},
      {18, 9, true, "Удаление невозможно. Существует запись о платеже по договору на ПМУ! (см. форму 'Договор')"},
      {18, 21, true, "Удаление невозможно. Существует запись в родственных отношениях для пациента с кодом: 21!"},
      {26, 4, true, "Удаление невозможно!\rСуществует запись в реестре оказанных услуг за период: 2024.03!"},
      {26, 5, false, ""},
      {32, 2, true, "Для текущей записи существует зависимая запись в справочнике 'Участок' (Таблица: UCH)."},
      {37, 6, true, "Заявка содержит в составе составе 3 записей.\r\rУдаление невозможно!"},
      {37, 7, false, ""},
      {38, 2, true, "Для текущей записи существует зависимая запись в таблице ЗС (PERSSLUCH)."},
      {6, 1, false, ""},
      {2, null, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " " + VarToStr(c.Key).toStdString());
    // The old text must be gone after every call, also when the record is free and the expected
    // message is empty.
    QString msg = "stale";
    EXPECT_EQ(Obj->CheckRecInUse(c.Kind, c.Key, msg), c.InUse);
    EXPECT_EQ(msg, QString::fromUtf8(c.Msg));
  }
}

TEST_F(InUseTest, FailingSearchBlocksTheDelete) {
  // Kind 1 searches this table, so without it the search itself fails. The answer must then be
  // true, because false would let the delete go ahead unchecked.
  ExecCommitted({"DROP TABLE PERSCURSCFDFTR"});
  MsgRecorder rec;
  QString msg;
  EXPECT_TRUE(Obj->CheckRecInUse(1, 5, msg));
  EXPECT_TRUE(msg.contains("PERSCURSCFDFTR")) << msg.toStdString();
  EXPECT_EQ(rec.Boxes().size(), 1u);  // shown as well
  // A key that is no integer cannot reach the statement.
  EXPECT_TRUE(Obj->CheckRecInUse(2, "1) OR (1=1", msg));
}

TEST_F(InUseTest, AddWrkEnvParents) {
  // The tree is 1 with children 2 and 4, then 3 below 2. Record 5 is a second root that must stay
  // out of the result.
  ExecCommitted({"INSERT INTO WORKENV (WRKENV_ID, WRKENV_LEV) VALUES (1, 0)",
                 "INSERT INTO WORKENV (WRKENV_ID, WRKENV_ID_PAR, WRKENV_LEV) VALUES (2, 1, 1)",
                 "INSERT INTO WORKENV (WRKENV_ID, WRKENV_ID_PAR, WRKENV_LEV) VALUES (3, 2, 2)",
                 "INSERT INTO WORKENV (WRKENV_ID, WRKENV_ID_PAR, WRKENV_LEV) VALUES (4, 1, 1)",
                 "INSERT INTO WORKENV (WRKENV_ID, WRKENV_LEV) VALUES (5, 0)"});
  TStringList ids;
  ids.Add("3");
  ids.Add("4");
  ASSERT_TRUE(Obj->AddWrkEnvParents(ids));
  // Starting from 3 and 4, the call adds 2 and 1. Both branches lead to 1, yet it is listed once,
  // so the count is 4.
  ASSERT_EQ(ids.Count(), 4);
  EXPECT_EQ(ids.Strings(0), "1");
  // Records 2 and 4 share level 1, so their mutual order is left open; only root first and deepest
  // last are fixed.
  EXPECT_EQ(QSet<QString>({ids.Strings(1), ids.Strings(2)}), QSet<QString>({"2", "4"}));
  EXPECT_EQ(ids.Strings(3), "3");

  MsgRecorder rec;
  TStringList bad;
  bad.Add("1) OR (1=1");
  // An entry that is no integer makes the call return false and show one box.
  EXPECT_FALSE(Obj->AddWrkEnvParents(bad));
  EXPECT_EQ(rec.Boxes().size(), 1u);
}

}  // namespace
