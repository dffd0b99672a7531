#pragma once
// A reference data module on a fresh database with the lookup and
// validation modules it calls, the working date 01.01.2020, and helpers to
// count rows and to answer the delete dialog with replacement.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "AppDef.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmDelWithReplace.h"
#include "VarUtils.h"
#include "SqlRows.h"

class DMRefBooksTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    FKeptDate = gPrivVar->DtWork;
    gPrivVar->DtWork = QDate(2020, 1, 1);
    Dm = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    gPrivVar->DtWork = FKeptDate;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  // The message an action raises: "(silent)" for a silent abort, empty when
  // it raises nothing.
  static QString Raised(const std::function<void()>& act) {
    try {
      act();
    } catch (const EAbort&) {
      return "(silent)";
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  // The first column of the first row, committed data.
  QString Text(const QString& sql) { return VarToStr(ValueCommitted(sql)).trimmed(); }
  int Count(const QString& table, const QString& where = QString()) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where)).toInt();
  }
  // Answers the next delete dialog: OK with the replacement code (nullopt:
  // without replacement), or Cancel.
  static void AnswerDelete(std::optional<QString> replacement, bool ok = true) {
    OnModal<TfrmPrmDelWithReplace>([replacement, ok](TfrmPrmDelWithReplace* d) {
      if (!ok) return d->reject();
      if (replacement) {
        d->chBxDelWithReplace->setChecked(true);
        d->edObjCdReplace->setText(*replacement);
      }
      d->btnOk->click();
    });
  }
  // Holds the rows an update writes (LockRows: every row of a table) in
  // another connection's open transaction, so that a write to them fails (no
  // wait); released when the lock goes.
  struct Lock {
    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<SqlRowLock> Rows;
  };
  std::unique_ptr<Lock> LockRowsBy(const QString& update) {
    auto l = std::make_unique<Lock>();
    l->Db = OpenConnection();
    l->Rows = std::make_unique<SqlRowLock>(l->Db.get(), update);
    return l;
  }
  std::unique_ptr<Lock> LockRows(const QString& table) { return LockRowsBy(QStringLiteral("DELETE FROM %1").arg(table)); }
  // Service 40000 (code "40"), an id beyond 16 bits.
  void AddServiceBeyondSixteenBits() {
    ExecCommitted({"INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USLTP_ID, SELR_CD, USL_DT_BEG) VALUES (40000, 0, "
                   "'40', 'Услуга 40000', 1, 1, '01.01.2000')",
                   "EXECUTE PROCEDURE UPD_USL_DESCR(40000, '.')"});
  }
  // A row of `rows` given the service code "40" takes service 40000, is
  // stored with it (`table` rows matching `where` and the service: one) and
  // is read back with its code.
  void ExpectServiceBeyondSixteenBitsKept(TDataSet* rows, const QString& table, const QString& where) {
    rows->Append();
    rows->FieldByName("USL_CD_JOIN")->SetText("40");
    EXPECT_EQ(rows->FieldByName("USL_ID")->AsInteger(), 40000);
    rows->Post();
    EXPECT_EQ(Count(table, QStringLiteral("WHERE %1 AND USL_ID = 40000").arg(where)), 1);
    rows->Close();
    rows->Open();
    ASSERT_TRUE(rows->Locate("USL_ID", 40000));
    EXPECT_EQ(rows->FieldByName("USL_CD_JOIN")->AsString(), "40");
  }
  // Regions 77 and 50; insurers 1 and 2 of region 77 and 3 of region 50
  // (delegate 2, valid in 2019); a policy and a contract naming insurer 2.
  void AddInsurers() {
    ExecCommitted({"INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGN_OKATO) VALUES ('77', 'Москва', 'г', '45000')",
                   "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGN_OKATO) VALUES ('50', 'Московская', 'обл', '46000')",
                   "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (1, '77001', 'Первая', '77')",
                   "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (2, '77002', 'Вторая', '77')",
                   "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD, INSC_ID_DLG, INSC_DT_BEG, INSC_DT_END) "
                   "VALUES (3, '50003', 'Третья', '50', 2, '01.01.2019', '31.12.2019')",
                   "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD) VALUES (10, 5, 2)",
                   "INSERT INTO CONTRACT (CNTRCT_ID, INSC_ID) VALUES (20, 2)",
                   "ALTER SEQUENCE GEN_INSC_CD RESTART WITH 10"});
  }
  // A small diagnosis tree: A00 (a header) with 0 (a header, 1 below it) and 1;
  // B00 with 1 and 2; the joined codes and names as the book writes them.
  void AddDiagnoses() {
    const auto row = [](int id, const char* par, const char* cd, const char* name, int header, int lev, const char* un,
                        const char* join, const char* nameJoin) {
      return QStringLiteral("INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DS_NAME, DS_HEADER, DS_LEV, DSUN_CD, DS_CD_JOIN, "
                            "DS_NAME_JOIN, DS_ENABLED, DS_DSP_UCH, DS_CD_CHLD_BEG, DS_CD_CHLD_END) VALUES (%1, %2, '%3', "
                            "'%4', %5, %6, '%7', '%8', '%9', 1, 0, '0', '9')")
          .arg(id).arg(QLatin1String(par), QLatin1String(cd), QString::fromUtf8(name)).arg(header).arg(lev)
          .arg(QLatin1String(un), QLatin1String(join), QString::fromUtf8(nameJoin));
    };
    ExecCommitted({row(1, "NULL", "A00", "Кишечные", 1, 0, "A00", "A00", "Кишечные"),
                   row(2, "NULL", "B00", "Герпес", 0, 0, "B00", "B00", "Герпес"),
                   row(10, "1", "0", "Холера", 1, 1, "A000", "A00.0", "Кишечные: Холера"),
                   row(11, "1", "1", "Тиф", 0, 1, "A001", "A00.1", "Кишечные: Тиф"),
                   row(100, "10", "1", "Классическая", 0, 2, "A0001", "A00.0.1", "Кишечные: Холера: Классическая"),
                   row(20, "2", "1", "Простой", 0, 1, "B001", "B00.1", "Герпес: Простой"),
                   row(21, "2", "2", "Опоясывающий", 0, 1, "B002", "B00.2", "Герпес: Опоясывающий"),
                   "SET GENERATOR GEN_DS_ID TO 1000"});
  }
  // Specialities 1 (27), 2 (76) and 3 (12, ended in 2010); a service group
  // and two operations for their details.
  void AddMedSpecs() {
    ExecCommitted({"INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')",
                   "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (2, 76, 'Педиатрия', '01.01.2000')",
                   "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG, MDSPC_DT_END) VALUES (3, 12, "
                   "'Старая', '01.01.2000', '31.12.2010')",
                   "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (5, 'Амбулаторные')",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.001', 'Осмотр', '01.01.2000')",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (2, 'A01.002', 'Прием', '01.01.2000')",
                   "SET GENERATOR GEN_MDSPC_ID TO 50"});
  }
  // Disease characters 1 and 2, character 2 named by a course's and a visit's diagnosis.
  void AddDiseaseCharacters() {
    ExecCommitted({"INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (1, 'Острое', '2019-01-01')",
                   "INSERT INTO DSCHAR (DSCH_CD, DSCH_NAME, DSCH_DT_BEG) VALUES (2, 'Хроническое', '2019-01-01')",
                   "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSCH_CD) VALUES (5, 'A01', 2)",
                   "INSERT INTO VISITDS (VISDS_ID, DSUN_CD, DSCH_CD) VALUES (6, 'A01', 2)"});
  }
  // Special cases 1 (code '1', carrying the flag of a cancer suspicion's end) and 5 (code
  // '5', carrying the flag of a suspicion), both of service kind 1.
  void AddSpecialCases() {
    ExecCommitted({"INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_REQ, "
                   "SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH) VALUES (1, 1, '1', 'Прежний', '2019-01-01', 0, 1, 0)",
                   "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_REQ, "
                   "SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH) VALUES (5, 1, '5', 'Другой', '2019-01-01', 0, 0, 1)",
                   "SET GENERATOR GEN_SPCOCCUR_ID TO 50"});
  }
  // Privileges 1 ('010') and 2 ('020'), privilege 2 held by patients 7 and 8.
  void AddPrivileges() {
    ExecCommitted({"INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Инвалид')",
                   "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (2, '020', 'Ветеран')",
                   "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (10, 7, 2)",
                   "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID) VALUES (11, 8, 2)"});
  }
  // Report name 'A.fr3', two referral templates printing with it and one with 'C.fr3'.
  void AddReportNames() {
    ExecCommitted({"INSERT INTO REPNAME (RPNM_FILE, RPNM_DESCR) VALUES ('A.fr3', 'Направление')",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, RPNM_FILE) VALUES (1, 'Окулист', 'A.fr3')",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, RPNM_FILE) VALUES (2, 'ЛОР', 'A.fr3')",
                   "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_NAME, RPNM_FILE) VALUES (3, 'Хирург', 'C.fr3')"});
  }
  // Services 901-903, each with one operation; examination kinds 3 (dispensary
  // ДВ1, services 901 and 902, the latter with its ages) and 4 (service 902);
  // a case of kind 3.
  void AddMedExmTemplates() {
    QStringList sql;
    for (int cd : {901, 902, 903})
      sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USLTP_ID, SELR_CD, USL_DT_BEG) VALUES (%1, 0, "
                            "'%2', 'Услуга %1', 1, 1, '01.01.2000')")
                 .arg(cd)
                 .arg(cd - 900, 2, 10, QLatin1Char('0'))
          << QStringLiteral("EXECUTE PROCEDURE UPD_USL_DESCR(%1, '.')").arg(cd)
          << QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_DT_BEG) VALUES (%1, 'A01.%1', '01.01.2000')").arg(cd)
          << QStringLiteral("INSERT INTO USLOPERATION (USLOPER_ID, OPER_ID, USL_ID, USLOPER_DT_BEG) VALUES (%1, %1, %1, "
                            "'01.01.2000')")
                 .arg(cd);
    sql << "INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME) VALUES ('ДВ1', 'Диспансеризация взрослых')"
        << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, SUFF_CD, VISGL_CD, DSPTP_ID) VALUES (3, 'Диспансеризация', 'Д', 5, "
           "'ДВ1')"
        << "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (4, 'Периодический')"
        << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ) VALUES "
           "(1, 3, 901, 1, 1, 0)"
        << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ) VALUES "
           "(2, 3, 902, 2, 0, 1)"
        << "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ) VALUES "
           "(3, 4, 902, 1, 1, 0)"
        << "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
           "TMPLMDEXMAGE_AGE_STEP, TMPLMDEXMAGE_AGE_SET) VALUES (2, 'Ж', 18, 30, 3, '18, 24')"
        << "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, MDEXMTP_ID) VALUES (1, 1, 3)"
        << "SET GENERATOR GEN_TMPLMDEXM_ID TO 10";
    ExecCommitted(sql);
  }
  std::unique_ptr<TDtMdRef> Dm;
  // Every box no case answers itself is recorded here, never shown: a box
  // shown offscreen would wait for ever.
  MsgRecorder Unanswered;

private:
  QDate FKeptDate;
};
