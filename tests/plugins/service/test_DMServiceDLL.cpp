// The bulk-operation skeleton of the service data module with a test body
// over one table, and the module's fixed statements against the schema.
#include "DMObj.h"
#include "DMServiceDLL.h"
#include "DTools2Sql.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "MsgRecorder.h"
#include "ServiceTest.h"

#include <QPushButton>
#include <gtest/gtest.h>

class DMServiceDLL : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ExecCommitted({"INSERT INTO PERSON (PRS_CD, PRS_SNILS, PRS_DT_BITH, PRS_SEX) VALUES (1, 'A', '1980-05-01', 'М')",
                   "INSERT INTO PERSON (PRS_CD, PRS_SNILS) VALUES (2, 'B')",
                   "INSERT INTO PERSON (PRS_CD, PRS_SNILS) VALUES (3, 'C')"});
    Dm = std::make_unique<TDtMdServiceDLL>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    ServiceTest::TearDown();
  }
  QString Snils() {
    return ValueCommitted(QStringLiteral("SELECT LIST(PRS_SNILS, ',') FROM (SELECT PRS_SNILS FROM PERSON ORDER BY PRS_CD)"))
        .toString();
  }
  // The test operation: every patient gets the new value of its row; the
  // value of patient 3 is too long for the column when failLast.
  bool RunUpdate(bool failLast, TBulkErrStyle style, bool& cancelShown, QString& status) {
    return Dm->RunBulk(
        QStringLiteral("Подстановка СНИЛС..."), true,
        [&](TBulkRun& run) {
          cancelShown = !run.Indic->btnCancel->isHidden() && run.Indic->isVisible();
          status = run.Indic->StatusText;
          TIBQuery* q = Dm->IBqryTmp;
          EXPECT_EQ(Dm->OpenBulkSel(run, q, QStringLiteral("SELECT PRS_CD FROM PERSON WHERE PRS_CD >= :CD ORDER BY PRS_CD"),
                                    {{QStringLiteral("CD"), 1}}),
                    3);
          EXPECT_EQ(run.Indic->MaxValue, 3);
          for (; !q->Eof(); q->Next()) {
            const int cd = q->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
            run.PrsCd = cd;
            const QString value = failLast && cd == 3 ? QString(15, QLatin1Char('9')) : QStringLiteral("N%1").arg(cd);
            Dm->SqlExecTmp(QStringLiteral("UPDATE PERSON SET PRS_SNILS = :SNILS WHERE PRS_CD = :CD"),
                           {{QStringLiteral("SNILS"), value}, {QStringLiteral("CD"), cd}});
            run.Indic->StepIt();
          }
          q->Close();
        },
        style);
  }

  std::unique_ptr<TDtMdServiceDLL> Dm;
};

// All rows in one commit; a failure on the last row leaves the table as it
// was, whichever way it is reported: through the handler, in an error box
// at once, or as the module's error text "Код: <patient>; <message>". The
// progress form offers "Отмена" throughout.
TEST_F(DMServiceDLL, OneCommitOrNothingAndTheThreeErrorStyles) {
  struct Case {
    const char* Name;
    bool FailLast;
    TBulkErrStyle Style;
    int Handled, Boxes;
    bool ErrText;
  };
  const Case cases[] = {
      {"handler", true, TBulkErrStyle::Handler, 1, 0, false},
      {"message", true, TBulkErrStyle::Message, 0, 1, false},
      {"error text", true, TBulkErrStyle::ErrText, 0, 0, true},
      {"success", false, TBulkErrStyle::ErrText, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Errors.Messages.clear();
    MsgRecorder boxes;
    bool cancelShown = false;
    QString status;
    EXPECT_EQ(RunUpdate(c.FailLast, c.Style, cancelShown, status), !c.FailLast);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(status, QStringLiteral("Подстановка СНИЛС..."));
    EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
    EXPECT_EQ(Snils(), c.FailLast ? QStringLiteral("A,B,C") : QStringLiteral("N1,N2,N3"));
    EXPECT_EQ(Errors.Messages.size(), c.Handled);
    ASSERT_EQ(int(boxes.Boxes().size()), c.Boxes);
    if (c.Boxes) {
      EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgKind::Error);
    }
    if (c.ErrText) {
      EXPECT_TRUE(Dm->LastErrMsg.startsWith(QStringLiteral("Код: 3; "))) << Dm->LastErrMsg.toStdString();
    } else if (!c.FailLast) {
      EXPECT_TRUE(Dm->LastErrMsg.isEmpty());
    }
    EXPECT_EQ(Dm->SqlText, QStringLiteral("UPDATE PERSON SET PRS_SNILS = :SNILS WHERE PRS_CD = :CD"));
  }
}

// A write transaction someone else has open is refused (the operation
// commits its own work only); nothing is written.
TEST_F(DMServiceDLL, AnOpenWriteTransactionIsRefused) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  bool ran = false;
  EXPECT_FALSE(Dm->RunBulk(QString(), true, [&](TBulkRun&) { ran = true; }, TBulkErrStyle::ErrText));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(Dm->LastErrMsg.isEmpty());
  EXPECT_TRUE(DtMdObj()->IBTrWrite()->InTransaction());
  DtMdObj()->IBTrWrite()->Rollback();
}

// An id list of the block reaches a statement only as a list of integers:
// "-1" filters nothing, a malformed list stops the operation with its
// conversion message before any statement runs.
TEST_F(DMServiceDLL, IdListsReachSqlOnlyAsIntegers) {
  EXPECT_EQ(TDtMdServiceDLL::IdSetCond(QStringLiteral("PRS_CD"), QStringLiteral("-1")), QString());
  EXPECT_EQ(TDtMdServiceDLL::IdSetCond(QStringLiteral("PRS_CD"), QStringLiteral(" 1,2 ,3")),
            QStringLiteral("(PRS_CD IN (1, 2, 3))"));
  for (const char* bad : {"1, 2) OR (1 = 1", "", "1;2"}) {
    SCOPED_TRACE(bad);
    Dm->SqlText.clear();
    EXPECT_FALSE(Dm->RunBulk(
        QString(), true,
        [&](TBulkRun&) {
          Dm->SqlExecTmp(QStringLiteral("UPDATE PERSON SET PRS_SNILS = 'X' WHERE ") +
                         TDtMdServiceDLL::IdSetCond(QStringLiteral("PRS_CD"), QLatin1String(bad)));
        },
        TBulkErrStyle::ErrText));
    EXPECT_TRUE(Dm->SqlText.isEmpty());
    EXPECT_FALSE(Dm->LastErrMsg.isEmpty());
  }
  EXPECT_EQ(Dm->LastErrMsg, QStringLiteral("Неверный идентификатор в списке: \"1;2\""));
  EXPECT_EQ(Snils(), QStringLiteral("A,B,C"));
}

// The module at creation, and its two fixed queries prepared and run
// against the schema: the patient's names (from the name history), birth
// date and sex; the policies of a payment kind valid on a date, newest
// first.
TEST_F(DMServiceDLL, FixedQueriesRunOnTheSchema) {
  EXPECT_EQ(Dm->Count, 0);
  EXPECT_TRUE(Dm->LastErrMsg.isEmpty());
  EXPECT_TRUE(Dm->XsdFileName.endsWith(QStringLiteral("/../Hlp/XMLInp.xsd"))) << Dm->XsdFileName.toStdString();
  EXPECT_EQ(Dm->IBqryTmpW->Transaction(), DtMdObj()->IBTrWrite());
  EXPECT_EQ(Dm->IBqryTmp->Transaction(), DtMdObj()->IBTrRead());
  EXPECT_TRUE(Dm->IBqryTmpDet->Unidirectional);
  EXPECT_EQ(Dm->IBSQLTmp->Transaction(), DtMdObj()->IBTrWrite());
  EXPECT_EQ(Dm->IBStPrTmp->Transaction(), DtMdObj()->IBTrWrite());
  EXPECT_EQ(TDtMdServiceDLL::VisPeriodCond(QStringLiteral("V.VIS_DT")),
            SqlDayPeriodCond(QStringLiteral("V.VIS_DT"), QStringLiteral(":DTBEG"), QStringLiteral(":DTEND")));
  ExecCommitted({"INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
                 "VALUES (1, 'Иванов', 'Петр', 'Ильич', 'М', '2000-01-01')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (11, 1, 1, '2020-01-01')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (12, 1, 1, '2023-01-01')",
                 "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_DT_BEG) VALUES (13, 1, 2, '2023-01-01')"});
  TIBQuery* fio = Dm->IBqryPersFIO;
  fio->ParamByName(QStringLiteral("PrsCd")).SetAsInteger(1);
  fio->Open();
  ASSERT_FALSE(fio->Eof());
  EXPECT_EQ(fio->FieldByName(QStringLiteral("PRS_SURNAME"))->AsString(), QStringLiteral("Иванов"));
  EXPECT_EQ(fio->FieldByName(QStringLiteral("PRS_PATRONYMIC"))->AsString(), QStringLiteral("Ильич"));
  EXPECT_EQ(fio->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate(), QDate(1980, 5, 1));
  EXPECT_EQ(fio->FieldByName(QStringLiteral("PRS_SEX"))->AsString(), QStringLiteral("М"));
  fio->Close();
  TIBQuery* pol = Dm->IBqryPrsPolicy;
  pol->ParamByName(QStringLiteral("PrsId")).SetAsInteger(1);
  pol->ParamByName(QStringLiteral("TppId")).SetAsInteger(1);
  pol->ParamByName(QStringLiteral("Dt")).SetAsDate(QDate(2024, 1, 1));
  pol->Open();
  QList<int> ids;
  for (; !pol->Eof(); pol->Next()) ids << pol->FieldByName(QStringLiteral("PRSINS_ID"))->AsInteger();
  pol->Close();
  EXPECT_EQ(ids, QList<int>({12, 11}));
}
