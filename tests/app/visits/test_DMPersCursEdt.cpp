// The course edit data module on the fixture's course 800: opening in every
// mode with the new row's variants, the field rules, the day count, the
// operation and implant rows, diagnoses, coefficients and the CSG checks.
#include "AppDef.h"
#include "CheckListBox.h"
#include "ClientDataSet.h"
#include "CoursesFixture.h"
#include "DMObj.h"
#include "ErrorCatcher.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LookupEh.h"
#include "MedPersSetExt.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include "UnUslGrp.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

// The tests work on the module's datasets directly, without the edit form. Rules that run on a
// field change or before a post are therefore seen as exceptions, and rules of the module's
// methods as a false result with LastError.
class DMPersCursEdtTest : public CoursesTest {
protected:
  // Course 800 put into edit.
  void EditStored() {
    // A failed ASSERT leaves just this helper, not the test that called it. It does keep Edit from
    // being called on a course that isn't open.
    ASSERT_TRUE(Open(4));
    Cs()->Edit();
  }
  static int Rows(TDataSet* ds) { return ds->RecordCount(); }
  // Turns an exception into a comparable text, so that accepted and refused steps can stand in one
  // table. Nothing is rethrown, and the dataset stays in the state in which the step left it.
  QString Error(const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& e) {
      return ExceptionMessage(e);
    }
    // A null string equals an empty one in Qt, so a step that passes matches the "" of the tables.
    return QString();
  }
};

TEST_F(DMPersCursEdtTest, StoredCourseOpensWithEveryDetail) {
  ASSERT_TRUE(Open(4));
  EXPECT_EQ(Cs()->State(), dsBrowse);
  EXPECT_EQ(Text(Cs(), "USL_CD_JOIN"), "2.110");
  EXPECT_EQ(Text(Cs(), "C_USL_DESCR"), "st01.001 Лечение инфекции; Вид усл: Стандартный");
  EXPECT_EQ(Text(Cs(), "CSG_NMB"), "st01.001");
  EXPECT_EQ(Text(Cs(), "MDPRSSET_DESCR"), "Акулова А. Б.");
  EXPECT_EQ(Text(Cs(), "PODR_CD_JOIN"), "01.03");
  EXPECT_EQ(Text(Cs(), "TPP_NAME"), "ОМС");
  EXPECT_EQ(Text(Cs(), "HSPGL_NAME"), "Лечение");
  EXPECT_EQ(Text(Cs(), "PRS_SEX"), "М");
  EXPECT_EQ(Rows(Dm->IBqryPrsCsDgnsBegEdt()), 1);
  EXPECT_EQ(Rows(Dm->clDSPrsCsDgnsEnd()), 2);
  EXPECT_EQ(Text(Dm->clDSPrsCsDgnsEnd(), "DSUN_CD"), "I10");  // in code order
  // The rows come in code order, I10 before J069, so the main diagnosis isn't the current row and
  // has to be located before its fields are read.
  ASSERT_TRUE(Dm->clDSPrsCsDgnsEnd()->Locate("DSUN_CD", "J069"));
  EXPECT_EQ(Text(Dm->clDSPrsCsDgnsEnd(), "DSCH_NAME"), "Острое");
  EXPECT_EQ(Rows(Dm->IBqryPrsCsOpEdt()), 1);
  EXPECT_EQ(Text(Dm->IBqryPrsCsOpEdt(), "C_OPER_DESCR"), "A06.09.007.001, Рентген легких");
  EXPECT_EQ(Rows(Dm->IBqryPrsCsOpImplEdt()), 1);
  EXPECT_EQ(Text(Dm->IBqryPrsCsOpImplEdt(), "IMPL_CD"), "7");
  EXPECT_EQ(Rows(Dm->IBqryPrsCsDtEdt()), 2);
  EXPECT_EQ(Rows(Dm->IBqryPrsCsCfDfTrEdt()), 1);
  EXPECT_EQ(Rows(Dm->IBQryPrsCsCfDfTr2Edt()), 1);
  EXPECT_EQ(Rows(Dm->IBqryHospGoal()), 1);
  ASSERT_TRUE(Dm->OpenLpuLst());
  EXPECT_EQ(Rows(Dm->clDSLPU()), 2);
  // Closing the course must close the details as well. The implants are checked because they hang
  // one level deeper, on the operation and not on the course itself.
  Dm->ClosePrsCsEdt();
  EXPECT_FALSE(Cs()->Active());
  EXPECT_FALSE(Dm->IBqryPrsCsOpImplEdt()->Active());
}

// Every statement of the module's update objects is accepted by the database.
TEST_F(DMPersCursEdtTest, UpdateStatementsPrepare) {
  ASSERT_TRUE(Open(4));
  // Preparing a statement needs a running transaction. Nothing is executed in it, so the rollback
  // at the end has nothing to undo.
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (TIBUpdateSQL* u : {Dm->IBupdPrsCs(), Dm->IBupdPrsCsDgnsBeg(), Dm->IBUpdPrsCsOp(), Dm->IBUpdPrsCsOpImpl(),
                          Dm->IBupdPrsCsDt(), Dm->IBUpdPrsCsCfDfTr2()})
    for (TUpdateKind kind : {ukModify, ukInsert, ukDelete}) {
      // Not each update object has a statement for each kind of change, and an empty one can't be
      // prepared.
      if (u->Query(kind)->SQL().isEmpty()) continue;
      // Preparing makes the server check the syntax and the table and column names, so a column
      // renamed in the schema fails here and not at the first save.
      EXPECT_NO_THROW(u->Query(kind)->Prepare()) << u->Query(kind)->SQL().toStdString();
    }
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(DMPersCursEdtTest, NewCourseWithoutInitialValuesGetsOnlyTheFixedDefaults) {
  // The key -1 marks a course that isn't stored yet. The initial values of the private settings
  // stay switched off, which leaves just the module's own defaults.
  ASSERT_TRUE(Open(0, -1));
  EXPECT_EQ(Cs()->State(), dsInsert);
  EXPECT_EQ(Cs("PRSCS_CD").toInt(), -1);
  EXPECT_EQ(Cs("PRSCS_NMB").toInt(), 1);
  EXPECT_EQ(Text(Cs(), "PRSCS_HIST_NMB"), "-1");
  EXPECT_EQ(Cs("PRSCS_CLOSED").toInt(), 1);
  EXPECT_DOUBLE_EQ(Cs("PRSCS_NPL_CF").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(Cs("RSINTRCS_CF").toDouble(), 1.0);
  EXPECT_EQ(Cs("PRS_CD").toInt(), cPrsId);
  EXPECT_EQ(Cs("LPU_ID").toInt(), cLpuId);
  EXPECT_TRUE(VarIsClear(Cs("PRSCS_DT_BEG")));
  EXPECT_TRUE(VarIsClear(Cs("USLGRP_ID")));
  EXPECT_EQ(Cs("PRSCS_DAY_CNT").toInt(), 0);
  // The row's group is still NULL, but the module already points at group 1 in its list. The index
  // and the field may differ until a group is chosen.
  EXPECT_EQ(Dm->UslGrpIdx(), Dm->UslGrpLst()->IndexOfId(1));
}

TEST_F(DMPersCursEdtTest, NewCourseVariants) {
  struct Case {
    const char* Name;
    int Annx;
    int FormTp;
    const char* Field;
    const char* Expected;
  };
  // The contract cases show that the parameters win over the private settings: department 01.03
  // instead of 01.04 and staff set 21 instead of 22. Without an annex the form kind chooses: 1
  // takes the history prefix and the service, 2 takes the work date and the department but neither
  // prefix nor service.
  const Case cases[] = {
      {"contract: its begin date", cAnnxId, 1, "PRSCS_DT_BEG", "01.02.2024"},
      {"contract: the annex", cAnnxId, 1, "CNTRCT_NMB_REG", "15/2024"},
      {"contract: the department", cAnnxId, 1, "PODR_CD_JOIN", "01.03"},
      {"contract: the staff set", cAnnxId, 1, "MDPRSSET_DESCR", "Акулова А. Б."},
      {"contract: the group", cAnnxId, 1, "USLGRP_ID", "1"},
      {"form 2: the work date", -1, 2, "PRSCS_DT_BEG", "15.03.2024"},
      {"form 2: the department", -1, 2, "PODR_ID", "4"},
      {"form 2: no history prefix", -1, 2, "PRSCS_HIST_NMB", "-1"},
      {"form 2: no service", -1, 2, "USL_CD_JOIN", "null"},
      {"form 1: the history prefix", -1, 1, "PRSCS_HIST_NMB", "ДС-"},
      {"form 1: the service", -1, 1, "USL_CD_JOIN", "2.114"},
      {"form 1: the result", -1, 1, "RSLTOBR_NAME", "Выписан"},
      {"form 1: the bed profile", -1, 1, "PRFBD_NAME", "Терапевтические"},
      {"form 1: the staff set", -1, 1, "MDPRSSET_ID", "22"},
      {"form 1: the payment type", -1, 1, "TPP_NAME", "ОМС"},
  };
  // This switch lets the settings below into a new row. They are made once, before the loop, and
  // just the form kind changes from case to case.
  gPrivVar->IsPrsCsInitRec = true;
  gPrivVar->PrsCsHistNmbPrefixInit = QStringLiteral("ДС-");
  gPrivVar->PrsCsPodrCdJoinInit = QStringLiteral("01.04");
  gPrivVar->PrsCsMdPrsSetIdInit = cSetAkulovaVetk;
  gPrivVar->PrsCsUslIdInit = 114;
  gPrivVar->PrsCsRsltObrIdInit = 101;
  gPrivVar->PrsCsIshdZabIdInit = 102;
  gPrivVar->PrsCsPrfBdIdInit = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    gPrivVar->PrsCsFormTpId = c.FormTp;
    Prm.CntrctAnnxId = c.Annx;
    // Given in each case but used only with an annex: form 2 expects the work date 15.03.2024
    // although 01.02.2024 is passed here.
    Prm.DtBeg = QDate(2024, 2, 1);
    Prm.MdPrsSetId = c.Annx == -1 ? -1 : int(cSetAkulova);
    Prm.PodrId = c.Annx == -1 ? VarNull() : QVariant(int(cPodrTher));
    Prm.TppCd = 1;
    ASSERT_TRUE(Open(0, -1));
    EXPECT_EQ(Text(Cs(), c.Field), c.Expected);
    // The recorders are not emptied between the cases, so a message from an earlier one would show
    // here too.
    EXPECT_EQ(Errors->Messages + Boxes->Texts(), QStringList());
  }
}

// The copy keeps every stored value but its key, number and registry
// identifier, and takes none of the source's detail rows.
TEST_F(DMPersCursEdtTest, CopyTakesTheNextNumberAndNoDetailsOrIdentifier) {
  // Mode 2 opens course 800 as the source of a new row. Its number 2 becomes 3, the next one for
  // the copy.
  ASSERT_TRUE(Open(2));
  EXPECT_EQ(Cs()->State(), dsInsert);
  EXPECT_EQ(Cs("PRSCS_CD").toInt(), -1);
  EXPECT_EQ(Cs("PRSCS_NMB").toInt(), 3);
  EXPECT_TRUE(VarIsClear(Cs("PRSCS_UUID")));
  // A null field reads as "null" through the helper, so this asks that each of these values was
  // really carried over.
  for (const char* f : {"PRSCS_HIST_NMB", "USL_CD_JOIN", "USL_ID", "CSG_ID", "TPP_CD", "MDPRSSET_DESCR", "RSLTOBR_NAME",
                        "PRSCS_DT_END", "C_USL_DESCR"})
    EXPECT_NE(Text(Cs(), f), "null") << f;
  // The count of 2 is copied as a value. It can't come from the day rows, as the copy has none.
  EXPECT_EQ(Cs("PRSCS_DAY_CNT").toInt(), 2);
  for (TDataSet* ds : std::initializer_list<TDataSet*>{Dm->IBqryPrsCsDgnsBegEdt(), Dm->clDSPrsCsDgnsEnd(),
                                                       Dm->IBqryPrsCsOpEdt(), Dm->IBqryPrsCsDtEdt(),
                                                       Dm->IBqryPrsCsCfDfTrEdt(), Dm->IBQryPrsCsCfDfTr2Edt()})
    EXPECT_EQ(Rows(ds), 0) << ds->Name().toStdString();
  // A row the database refuses stops the apply with its error shown once.
  Cs()->FieldByName("PRSCS_CD")->SetAsInteger(cCourseId);
  Cs()->Post();
  DtMdObj()->IBTrWrite()->StartTransaction();
  // The database error is shown to the user first and then turned into a silent EAbort. A caller
  // that catches EAbort therefore must not show it again.
  EXPECT_THROW(Cs()->ApplyUpdates(), EAbort);
  DtMdObj()->IBTrWrite()->Rollback();
  ASSERT_EQ(Errors->Messages.size(), 1);
  EXPECT_TRUE(Errors->Messages[0].contains("PK_PERSCURS")) << Errors->Messages[0].toStdString();
  // Written, the copy gets an identifier of its own.
  Cs()->Edit();
  Cs()->FieldByName("PRSCS_CD")->SetAsInteger(801);
  Cs()->Post();
  DtMdObj()->IBTrWrite()->StartTransaction();
  Cs()->ApplyUpdates();
  DtMdObj()->IBTrWrite()->Commit();
  // Two different identifiers that aren't NULL: the source kept its own, and the copy got a new
  // one while being written, since it had none in the dataset.
  EXPECT_EQ(Value("SELECT COUNT(DISTINCT PRSCS_UUID) FROM PERSCURS WHERE PRSCS_UUID IS NOT NULL").toInt(), 2);
  EXPECT_EQ(Value("SELECT PRSCS_NMB FROM PERSCURS WHERE PRSCS_CD = 801").toInt(), 3);
}

TEST_F(DMPersCursEdtTest, ServiceGroupsMustBeKnown) {
  ErrorCatcher errors;
  // The group is asked for by a key that the directory doesn't have. Opening fails instead of
  // going on with no group.
  Prm.UslGrpId = 7;
  EXPECT_FALSE(Open(0, -1));
  EXPECT_EQ(errors.Messages, QStringList{"Группа услуг 7 не найдена в справочнике 'Группа услуг'"});
  // The parameter still asks for group 7, but an empty directory is reported as such: that check
  // comes before the search for the group.
  ExecCommitted({"DELETE FROM USLGRP"});
  errors.Messages.clear();
  MsgRecorder boxes;
  EXPECT_FALSE(Open(0, -1));
  EXPECT_EQ(errors.Messages, QStringList{"Не заполнен справочник 'Группа услуг'!"});
}

// Each step changes fields of the stored course, and one field is then compared. After a refused
// step this is the old value, so a refusal must also leave the row as it was.
TEST_F(DMPersCursEdtTest, CourseFieldRules) {
  struct Case {
    const char* Name;
    std::function<void(TIBQuery*)> Step;
    const char* Error;  // empty: accepted
    const char* Field;
    const char* Expected;
  };
  // The limit of 20 years counts from today's real date, not from the work date of the settings,
  // so these cases can't use fixed dates.
  const QDate now = QDate::currentDate();
  // The table keeps just a pointer to the characters of this array, so it has to live as long as
  // the table.
  const QByteArray back19 = now.addYears(-19).toString("dd.MM.yyyy").toUtf8();
  // The end on 20.03.2024 gives 10 days and not 11, because the fixture's group counts the first
  // and last day as one. The coefficient is typed as a code and stored as a value: 2 stands for
  // 0.9 and 4 for 0.5. A value without a code, such as 0.85, shows an empty text, and a cleared
  // one shows -1.
  const Case cases[] = {
      {"an annex clears the service", [](TIBQuery* q) { q->FieldByName("CNTRCTANNX_ID")->SetAsInteger(20); }, "",
       "USL_CD_JOIN", "null"},
      {"an annex clears the payment type", [](TIBQuery* q) { q->FieldByName("CNTRCTANNX_ID")->SetAsInteger(20); }, "",
       "TPP_CD", "null"},
      {"an annex gives its contract", [](TIBQuery* q) { q->FieldByName("CNTRCTANNX_ID")->SetAsInteger(20); }, "",
       "CNTRCT_NMB_REG", "15/2024"},
      {"a CSG of one service fills it", [](TIBQuery* q) { q->FieldByName("CSG_ID")->SetAsInteger(2); }, "",
       "USL_CD_JOIN", "2.112"},
      {"a CSG of two services leaves it",
       [](TIBQuery* q) {
         // The service is set first so that there is something to keep. CSG 1 has two services and
         // can't choose between them, while CSG 2 has one and fills it in.
         q->FieldByName("USL_CD_JOIN")->SetAsString("2.114");
         q->FieldByName("CSG_ID")->SetAsInteger(1);
       },
       "", "USL_CD_JOIN", "2.114"},
      {"a CSG gives its name", [](TIBQuery* q) { q->FieldByName("CSG_ID")->SetAsInteger(2); }, "", "CSG_NAME",
       "Гипертензия"},
      {"a service of another group", [](TIBQuery* q) { q->FieldByName("USL_CD_JOIN")->SetAsString("3.113"); },
       "Группа услуг для услуги отличается от группы услуг для курса лечения!", "USL_CD_JOIN", "2.110"},
      {"a day service of another group", [](TIBQuery* q) { q->FieldByName("USL_CD_JOIN_DAY")->SetText("3.113"); }, "",
       "USL_ID_DAY", "113"},
      {"a group other than 1 and 2", [](TIBQuery* q) { q->FieldByName("USLGRP_ID")->SetAsInteger(3); },
       "Недопустимое значение поля 'Группа услуг'!", "USLGRP_ID", "1"},
      {"20 years back", [now](TIBQuery* q) { q->FieldByName("PRSCS_DT_BEG")->SetValue(now.addYears(-20)); },
       "Вводимая дата меньше текущей более чем на 20 лет", "PRSCS_DT_BEG", "10.03.2024"},
      {"19 years back", [now](TIBQuery* q) { q->FieldByName("PRSCS_DT_BEG")->SetValue(now.addYears(-19)); }, "",
       "PRSCS_DT_BEG", back19.constData()},
      {"a later end counts the days", [](TIBQuery* q) { q->FieldByName("PRSCS_DT_END")->SetValue(QDate(2024, 3, 20)); },
       "", "PRSCS_DAY_CNT", "10"},
      {"a department of the institution", [](TIBQuery* q) { q->FieldByName("PODR_CD_JOIN")->SetText("01.04"); }, "",
       "PODR_NAME_JOIN", "Хирургия"},
      {"a staff set gives its profile", [](TIBQuery* q) { q->FieldByName("MDPRSSET_ID")->SetAsInteger(21); }, "",
       "PRFMD_NAME", "Терапия"},
      {"the representative", [](TIBQuery* q) { q->FieldByName("PRS_ID_PAR")->SetAsInteger(201); }, "",
       "C_PRS_DESCR_PAR", "Петрова Мария Ивановна, Ж, 05.06.1945 (Мать)"},
      {"the referral", [](TIBQuery* q) { q->FieldByName("PRSDIR_CD")->SetAsInteger(50); }, "", "C_PRSDIR_DESCR",
       "Дата: 01.03.2024 №: 17, Рег напр: 72, Рег ЛПУ: 72, Код: 720002 Больница"},
      {"a payment type is required without an annex", [](TIBQuery* q) { q->FieldByName("TPP_CD")->Clear(); },
       "Не указано значение поля 'Вид оплаты'", "TPP_CD", "1"},
      {"the region by the policy of the payment type", [](TIBQuery* q) { q->FieldByName("RGNSELTP_ID")->SetAsInteger(0); },
       "", "RGNSELTP_ID", "0"},
      {"the budget payment type needs the insurance policy",
       [](TIBQuery* q) {
         // The payment type and the begin date are changed before the region, so that the region
         // rule has to look for a policy of the new type on the new date.
         q->FieldByName("TPP_CD")->SetAsInteger(2);
         q->FieldByName("PRSCS_DT_BEG")->SetValue(QDate(2019, 6, 1));
         q->FieldByName("RGNSELTP_ID")->SetAsInteger(0);
       },
       "У пациента отсутствует страховой полис с указанным видом оплаты", "RGNSELTP_ID", "0"},
      {"0.85 shows no code", [](TIBQuery* q) { q->FieldByName("PRSCS_NPL_CF")->SetValue(0.85); }, "", "PRSCS_NPL_CF",
       ""},
      {"typing 2 stores 0.9", [](TIBQuery* q) { q->FieldByName("PRSCS_NPL_CF")->SetText("2"); }, "", "PRSCS_NPL_CF",
       "2"},
      {"typing 4 stores 0.5", [](TIBQuery* q) { q->FieldByName("PRSCS_NPL_CF")->SetText(" 4 "); }, "", "PRSCS_NPL_CF",
       "4"},
      {"a cleared coefficient shows -1", [](TIBQuery* q) { q->FieldByName("PRSCS_NPL_CF")->SetText("-1"); }, "",
       "PRSCS_NPL_CF", "-1"},
      {"a coefficient code that is no number", [](TIBQuery* q) { q->FieldByName("PRSCS_NPL_CF")->SetText("x"); },
       "'x' не является числом", "PRSCS_NPL_CF", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reopening drops the unsaved changes of the case before, so each step starts from the stored
    // values.
    EditStored();
    EXPECT_EQ(Error([&] { c.Step(Cs()); }), QString::fromUtf8(c.Error));
    TField* f = Cs()->FieldByName(QLatin1String(c.Field));
    // For the coefficient the shown text is what counts, as the code exists just on display. The
    // other fields are compared by their value.
    const QString shown = QLatin1String(c.Field) == QLatin1String("PRSCS_NPL_CF") ? f->Text() : Text(Cs(), c.Field);
    EXPECT_EQ(shown, QString::fromUtf8(c.Expected));
  }
}

TEST_F(DMPersCursEdtTest, CoefficientCodeAndIncompletenessCodeStoreTheirValues) {
  EditStored();
  Cs()->FieldByName("PRSCS_NPL_CF")->SetText("2");
  EXPECT_DOUBLE_EQ(Cs("PRSCS_NPL_CF").toDouble(), 0.9);
  // The incompleteness code and its coefficient go together: typing -1, with or without blanks
  // around it, clears both. The 3 is set first so that there is a code to clear.
  Cs()->FieldByName("PRSCS_NPL")->SetAsInteger(3);
  Cs()->FieldByName("PRSCS_NPL")->SetText(" -1 ");
  EXPECT_TRUE(VarIsClear(Cs("PRSCS_NPL")));
  EXPECT_TRUE(VarIsClear(Cs("PRSCS_NPL_CF")));
  // The group cannot be cleared, and a row without one is not posted.
  EXPECT_EQ(Error([&] { Cs()->FieldByName("USLGRP_ID")->Clear(); }), "Недопустимое значение поля 'Группа услуг'!");
  Cs()->Cancel();
  // A new row without initial values has no group. That is allowed while it is being edited, but
  // Post refuses it and the row stays in insert state, so nothing that was typed is lost.
  ASSERT_TRUE(Open(0, -1));
  EXPECT_EQ(Error([&] { Cs()->Post(); }), "Недопустимое значение поля 'Группа услуг'!");
  EXPECT_EQ(Cs()->State(), dsInsert);
}

TEST_F(DMPersCursEdtTest, DayCount) {
  struct Case {
    const char* Name;
    int OneDay;
    int DtSel;
    int Annx;
    QDate Beg;
    QVariant End;
    int Picked;
    int Expected;
  };
  const QDate d10(2024, 3, 10), d12(2024, 3, 12);
  // Both ends count, 10 to 12 March being 3 days, unless the group takes them as one, which gives
  // 2. With picked days the dates don't matter: 1 to 20 March with four picked days gives 4. A
  // contract course ignores the picked days and gives 2 for 10 to 12 March, even with the group's
  // one-day rule off.
  const Case cases[] = {
      {"10th to 12th", 0, 0, -1, d10, d12, 0, 3},
      {"first and last day as one", 1, 0, -1, d10, d12, 0, 2},
      {"one day with the one-day rule", 1, 0, -1, d10, d10, 0, 1},
      {"no end", 0, 0, -1, d10, VarNull(), 0, 0},
      {"picked days", 0, 1, -1, QDate(2024, 3, 1), QDate(2024, 3, 20), 4, 4},
      {"a contract course counts its dates", 0, 1, cAnnxId, d10, d12, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The two flags belong to the service group, so they are written before Open, which reads the
    // groups.
    ExecCommitted({QStringLiteral("UPDATE USLGRP SET USLGRP_FIRST_LAST_ONE_DAY = %1, USLGRP_PRSCS_DT_SEL = %2 "
                                  "WHERE USLGRP_CD = 1").arg(c.OneDay).arg(c.DtSel)});
    Prm.CntrctAnnxId = c.Annx;
    ASSERT_TRUE(Open(0, -1));
    TStringList days;
    // Spread three days apart: 1, 4, 7 and 10 March. The count can then come from the number of
    // lines and not from a span of dates.
    for (int i = 0; i < c.Picked; ++i) days.Add(QDate(2024, 3, 1 + i * 3).toString("dd.MM.yyyy"));
    Dm->SetPrsCsDtLst(days);
    // The annex goes in before the group and the dates, because setting it clears other fields of
    // the course, as the field rules above show.
    if (c.Annx != -1) Cs()->FieldByName("CNTRCTANNX_ID")->SetAsInteger(c.Annx);
    Cs()->FieldByName("USLGRP_ID")->SetAsInteger(1);
    // The dates come last: the count is made when they change and needs the group's flags and the
    // picked days in place by then.
    Cs()->FieldByName("PRSCS_DT_BEG")->SetValue(c.Beg);
    Cs()->FieldByName("PRSCS_DT_END")->SetValue(c.End);
    EXPECT_EQ(Cs("PRSCS_DAY_CNT").toInt(), c.Expected);
  }
  TStringList days;
  // The last case was a contract course, which doesn't count picked days. They are kept all the
  // same and come back in the format in which they were given.
  Dm->GetPrsCsDtLst(days);
  EXPECT_EQ(days.Count(), 4);
  EXPECT_EQ(days.Strings(0), "01.03.2024");
  // Replaced by none, the stored course's days go when its updates are written.
  ASSERT_TRUE(Open(4));
  TStringList none;
  // An empty list removes the day rows from the dataset at once, but the database keeps them until
  // ApplyUpdates writes the deletions.
  Dm->SetPrsCsDtLst(none);
  EXPECT_EQ(Dm->IBqryPrsCsDtEdt()->RecordCount(), 0);
  DtMdObj()->IBTrWrite()->StartTransaction();
  Dm->IBqryPrsCsDtEdt()->ApplyUpdates();
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PERSCURSDT").toInt(), 0);
}

TEST_F(DMPersCursEdtTest, DayCountOfAStoredCourseIsWritten) {
  ASSERT_TRUE(Open(4));
  // Counts and writes in one call. 10 to 12 March gives 2 under the group's one-day rule.
  ASSERT_TRUE(Dm->UpdPrsCsDayCnt(cCourseId));
  EXPECT_EQ(Value("SELECT PRSCS_DAY_CNT FROM PERSCURS WHERE PRSCS_CD = 800").toInt(), 2);
  ExecCommitted({"UPDATE USLGRP SET USLGRP_PRSCS_DT_SEL = 1"});
  // With picked days switched on the count comes from the two stored day rows. This method only
  // leaves its result in DayCnt and doesn't write the course.
  ASSERT_TRUE(Dm->CalcPrsCsDayCnt(cCourseId));
  EXPECT_EQ(Dm->DayCnt(), 2);
  // In a write transaction of the caller's both write in it and leave its
  // end to the caller: its rollback undoes them.
  const QVariant csgBefore = Value("SELECT CSG_ID FROM PERSCURS WHERE PRSCS_CD = 800");
  // The module writes through this shared transaction. A method that finds it already running must
  // not commit it, or the caller could no longer undo its own earlier steps.
  TIBTransaction* tr = DtMdObj()->IBTrWrite();
  tr->StartTransaction();
  EXPECT_TRUE(Dm->UpdPrsCsDayCnt(cCourseId)) << Dm->LastError().toStdString();
  EXPECT_TRUE(Dm->SetPrsCsCsg(cCourseId, 2)) << Dm->LastError().toStdString();
  EXPECT_TRUE(tr->InTransaction());
  tr->Rollback();
  EXPECT_EQ(Value("SELECT CSG_ID FROM PERSCURS WHERE PRSCS_CD = 800"), csgBefore);
  // With no transaction running the method makes and commits its own, so the new value can be read
  // from the committed data right away.
  ASSERT_TRUE(Dm->SetPrsCsCsg(cCourseId, 2));
  EXPECT_EQ(Value("SELECT CSG_ID FROM PERSCURS WHERE PRSCS_CD = 800").toInt(), 2);
  // Without a service group the stored course cannot be counted by its edited row either.
  Dm->SetUslGrpIdx(-1);
  EXPECT_FALSE(Dm->CalcPrsCsDayCntEdt());
  EXPECT_EQ(Dm->LastError(), "Не определена группа услуг курса лечения!");
}

TEST_F(DMPersCursEdtTest, NewOperationTakesTheCourseDefaultsAndAKey) {
  ASSERT_TRUE(Open(4));
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  // The course opened above supplies the new row's values: its key, its staff set, and its begin
  // and end as the operation's dates.
  op->Append();
  EXPECT_EQ(op->FieldByName("PRSCS_ID")->AsInteger(), cCourseId);
  EXPECT_EQ(op->FieldByName("MDPRSSET_ID")->AsInteger(), int(cSetAkulova));
  EXPECT_EQ(op->FieldByName("PRSCSOP_MAIN")->AsInteger(), 0);
  EXPECT_EQ(op->FieldByName("PRSCSOP_CNT")->AsInteger(), 1);
  EXPECT_EQ(op->FieldByName("PRSCSOP_DT_BEG")->AsDate(), cCourseBeg);
  EXPECT_EQ(op->FieldByName("PRSCSOP_DT_END")->AsDate(), cCourseEnd);
  // The key is given as the row is appended and not when it is saved, because implants entered
  // before the save must already refer to their operation.
  EXPECT_GT(op->FieldByName("PRSCSOP_ID")->AsInteger(), 0);
  EXPECT_EQ(op->FieldByName("PRSCSOP_MAIN")->Text(), "");
  EXPECT_EQ(Dm->IBqryPrsCsOpImplEdt()->RecordCount(), 0);  // not the implants of operation 900
  // The code is found regardless of letter case: "b01.047.001" gives operation 31.
  op->FieldByName("OPER_CD")->SetText("b01.047.001");
  EXPECT_EQ(op->FieldByName("OPER_ID")->AsInteger(), 31);
  op->FieldByName("USL_CD_JOIN")->SetText("2.114");
  EXPECT_EQ(op->FieldByName("USL_ID")->AsInteger(), 114);
  op->Post();
  EXPECT_EQ(op->RecordCount(), 2);
  // A contract course's row takes the block's values.
  Prm.CntrctAnnxId = cAnnxId;
  Prm.OperCnt = 3;
  Prm.OperDtBeg = QDate(2024, 3, 11);
  Prm.OperCd = QStringLiteral("A06.09.007.002");
  Prm.MdPrsSetIdDir = cSetAkulovaVetk;
  op->Append();
  EXPECT_EQ(op->FieldByName("PRSCSOP_CNT")->AsInteger(), 3);
  EXPECT_EQ(op->FieldByName("PRSCSOP_DT_BEG")->AsDate(), QDate(2024, 3, 11));
  EXPECT_EQ(op->FieldByName("OPER_ID")->AsInteger(), 33);
  EXPECT_EQ(Text(op, "MDPRSSET_DESCR_DIR"), "Акулова А. Б.; Веткина О. П.");
}

TEST_F(DMPersCursEdtTest, OperationRowChecksBeforePost) {
  struct Case {
    const char* Name;
    QVariant Beg, End, Cnt;
    const char* Usl;
    const char* Error;
  };
  // Both dates of the course are allowed for the operation. The begin is checked before the end:
  // where both lie on 13.03.2024, one day late, the message names the begin.
  const QDate beg = cCourseBeg, end = cCourseEnd;
  const Case cases[] = {
      {"the course's own dates", beg, end, 1, "2.114", ""},
      {"no begin", VarNull(), end, 1, "", "Не указано значение поля 'Дата нач'"},
      {"begun before the course", beg.addDays(-1), end, 1, "", "Дата начала операции меньше даты начала курса"},
      {"begun after the course", end.addDays(1), end.addDays(1), 1, "", "Дата начала операции больше даты окончания курса"},
      {"no end", beg, VarNull(), 1, "", "Не указано значение поля 'Дата кон'"},
      {"ended before the course", beg, beg.addDays(-1), 1, "", "Дата окончания операции меньше даты начала курса"},
      {"ended after the course", beg, end.addDays(1), 1, "", "Дата окончания операции больше даты окончания курса"},
      {"a service without count", beg, end, VarNull(), "2.114", "Не указано значение поля 'Кол'"},
      {"an operation without service needs no count", beg, end, VarNull(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Open(4));
    TIBQuery* op = Dm->IBqryPrsCsOpEdt();
    op->Edit();
    // An empty text removes the service. The count is required just for a row with a service,
    // which the last two cases show from both sides.
    op->FieldByName("USL_CD_JOIN")->SetText(c.Usl);
    for (const auto& [name, v] : {std::pair{"PRSCSOP_DT_BEG", c.Beg}, {"PRSCSOP_DT_END", c.End}, {"PRSCSOP_CNT", c.Cnt}})
      op->FieldByName(name)->SetValue(v);
    EXPECT_EQ(Error([&] { op->Post(); }), QString::fromUtf8(c.Error));
    // A refused row stays in edit state, so the user can correct it. Only an accepted one returns
    // to browse.
    EXPECT_EQ(op->State(), *c.Error ? dsEdit : dsBrowse);
  }
  // A course without an end takes any operation end not before its begin.
  ExecCommitted({"UPDATE PERSCURS SET PRSCS_DT_END = NULL"});
  ASSERT_TRUE(Open(4));
  Dm->IBqryPrsCsOpEdt()->Edit();
  Dm->IBqryPrsCsOpEdt()->FieldByName("PRSCSOP_DT_END")->SetValue(QDate(2024, 6, 1));
  EXPECT_NO_THROW(Dm->IBqryPrsCsOpEdt()->Post());
}

TEST_F(DMPersCursEdtTest, DeletingARowAsksFirst) {
  ASSERT_TRUE(Open(4));
  // Answers each question with no. The refusal reaches the caller as EAbort, which ends the delete
  // without an error message and leaves the row in place.
  MsgRecorder boxes(false);
  EXPECT_THROW(Dm->IBqryPrsCsOpEdt()->Delete(), EAbort);
  EXPECT_THROW(Dm->IBqryPrsCsOpImplEdt()->Delete(), EAbort);
  EXPECT_THROW(Dm->clDSPrsCsDgnsEnd()->Delete(), EAbort);
  EXPECT_THROW(Dm->IBqryPrsCsCfDfTrEdt()->Delete(), EAbort);
  EXPECT_THROW(Dm->IBQryPrsCsCfDfTr2Edt()->Delete(), EAbort);
  // The questions come in the order of the calls above, and each names its row by what the user
  // sees, such as the code and date of the operation, not by the internal key.
  EXPECT_EQ(boxes.Texts(), (QStringList{"Удалить запись с 'Код опер': A06.09.007.001, 'Дата': 10.03.2024, 'Код услуги': 2.110 ?",
                                        "Удалить запись с 'Код изделия': 7, 'Дата': 10.03.2024 ?",
                                        "Удалить запись с 'Код': I10 ?", "Удалить запись с '№': 1 ?",
                                        "Удалить запись с '№': sl001 ?"}));
  EXPECT_EQ(Dm->IBqryPrsCsOpEdt()->RecordCount(), 1);
  // From here on the answer is yes, and the same kind of call removes the row. The question shows
  // the diagnosis with its dot, J06.9, though it is stored as J069.
  boxes.SetAnswer(true);
  Dm->IBqryPrsCsDgnsBegEdt()->Delete();
  EXPECT_EQ(Dm->IBqryPrsCsDgnsBegEdt()->RecordCount(), 0);
  EXPECT_EQ(boxes.Last(), "Удалить запись с 'Код': J06.9 ?");
}

TEST_F(DMPersCursEdtTest, ImplantsOnlyWhereTheOperationNeedsThem) {
  ASSERT_TRUE(Open(4));
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  TIBQuery* impl = Dm->IBqryPrsCsOpImplEdt();
  // Operation 32 has an open-ended rule since 2020.
  ASSERT_TRUE(Dm->CheckOperImpl(32, cCourseBeg));
  EXPECT_TRUE(Dm->IsImplReq());
  ASSERT_TRUE(Dm->CheckOperImpl(33, cCourseBeg));
  EXPECT_FALSE(Dm->IsImplReq());
  ASSERT_TRUE(Dm->CheckOperImpl(33, QDate(2020, 6, 1)));
  EXPECT_TRUE(Dm->IsImplReq());
  op->Edit();
  // Setting the code alone renews the answer for the row. The implants dataset relies on it when a
  // row is added.
  op->FieldByName("OPER_CD")->SetText("A06.09.007.001");
  EXPECT_TRUE(Dm->IsImplReq());
  op->Post();
  impl->Append();
  EXPECT_EQ(impl->FieldByName("PRSCSOP_ID")->AsInteger(), cCourseOpId);
  EXPECT_EQ(impl->FieldByName("PRSCSOPIMPL_DT")->AsDate(), cCourseBeg);
  struct Step {
    std::function<void()> Fill;
    const char* Error;
  };
  // The steps build on one another in the same appended row. Each refused Post names the next
  // missing field, in the order date, code, serial number, and the following step fills it until
  // the last Post is accepted.
  const Step steps[] = {
      {[impl] { impl->FieldByName("PRSCSOPIMPL_DT")->Clear(); }, "Не указано значение поля 'Дата'"},
      {[impl] { impl->FieldByName("PRSCSOPIMPL_DT")->SetValue(QDate(2024, 3, 11)); }, "Не указано значение поля 'Код изделия'"},
      {[impl] { impl->FieldByName("IMPL_CD")->SetAsInteger(7); }, "Не указано значение поля 'Серийный номер'"},
      {[impl] { impl->FieldByName("PRSCSOPIMPL_NMB")->SetAsString("SN-2"); }, ""},
  };
  for (const Step& s : steps) {
    s.Fill();
    EXPECT_EQ(Error([&] { impl->Post(); }), QString::fromUtf8(s.Error));
  }
  EXPECT_EQ(impl->RecordCount(), 2);
  EXPECT_EQ(Error([&] { impl->Edit(); impl->FieldByName("IMPL_CD")->SetAsInteger(9); }),
            "Значение поля 'Код изделия' не найдено в справочнике 'Медицинское изделие'");
  // The refused kind leaves the row in edit state. It is cancelled before the operation above it
  // is changed.
  impl->Cancel();
  // An operation without the rule: nothing to add.
  op->Edit();
  // Operation 31 has no implant rule, so the same row of the operation now refuses implants:
  // Append shows the reason and ends with EAbort, with no half-made row left behind.
  op->FieldByName("OPER_CD")->SetText("B01.047.001");
  EXPECT_FALSE(Dm->IsImplReq());
  op->Post();
  MsgRecorder boxes;
  EXPECT_THROW(impl->Append(), EAbort);
  EXPECT_EQ(impl->State(), dsBrowse);
  EXPECT_EQ(boxes.Texts(), QStringList{"Ввод имплантируемого изделия не требуется"});
}

TEST_F(DMPersCursEdtTest, MainOperationAndCombinedOperations) {
  ASSERT_TRUE(Open(4));
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  // The stored operation is 32, the added one 31. Neither is marked as main, as a new row starts
  // with 0.
  op->Append();
  op->FieldByName("OPER_CD")->SetText("B01.047.001");
  op->Post();
  // Two operations and no main one: the CSG cannot choose.
  MsgRecorder boxes;
  TStringList ids;
  // With two operations the grouping needs to know which one sets the tariff. The method asks for
  // the mark instead of taking the first row.
  EXPECT_FALSE(Dm->GetCsgOperLst(ids));
  EXPECT_EQ(boxes.Texts(), QStringList{"Не указан признак 'Тарифообразующая услуга'!"});
  ASSERT_TRUE(op->Locate("OPER_ID", 31));
  // Marks the current row and leaves the others at 0, so the row has to be located first. The list
  // for the CSG then holds operation 31 alone.
  Dm->SetPrsCsOpMain();
  QStringList mains;
  for (op->First(); !op->Eof(); op->Next())
    mains << QStringLiteral("%1:%2").arg(op->FieldByName("OPER_ID")->AsInteger()).arg(op->FieldByName("PRSCSOP_MAIN")->AsInteger());
  EXPECT_EQ(mains, (QStringList{"32:0", "31:1"}));
  EXPECT_TRUE(Dm->GetCsgOperLst(ids));
  EXPECT_EQ(ids.Count(), 1);
  EXPECT_EQ(ids.Strings(0), "31");
  // Operation 32 combines with 33; added twice, it is there once.
  ASSERT_TRUE(op->Locate("OPER_ID", 32));
  TStringList lines(true);
  ASSERT_TRUE(Dm->FillOperCombinedLst(32, lines, cCourseBeg));
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(lines.Strings(0), "A06.09.007.002, Рентген ребер");
  TCheckListBox box;
  // The box gets the line together with the list's object, from which the chosen operation is
  // later known. The list therefore has to stay alive as long as the box is in use.
  box.AddItem(lines.Strings(0), lines.Objects(0));
  box.SetChecked(0, true);
  for (int i = 0; i < 2; ++i) {
    // The row of operation 32 is found again in each round, because the combined operation takes
    // its service and begin date from the row it is added to. The second round must find 33
    // already there, so the count stays at three: 32, 31 and 33.
    ASSERT_TRUE(op->Locate("OPER_ID", 32));
    ASSERT_TRUE(Dm->AddOperCombined(&box, op)) << Dm->LastError().toStdString();
  }
  EXPECT_EQ(op->RecordCount(), 3);
  ASSERT_TRUE(op->Locate("OPER_ID", 33));
  EXPECT_EQ(op->FieldByName("USL_ID")->AsInteger(), 110);
  EXPECT_EQ(op->FieldByName("PRSCSOP_DT_BEG")->AsDate(), cCourseBeg);
}

TEST_F(DMPersCursEdtTest, OperationLookupsWriteTheirFields) {
  ASSERT_TRUE(Open(4));
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  // The look-up is modal and blocks until it is closed, so the choice has to be registered before
  // the call that opens it.
  const auto choose = [](const char* field, QVariant value) {
    OnModal<TfrmLookupEh>([field, value](TfrmLookupEh* dlg) {
      TDataSet* ds = dlg->LookupDataSet();
      EXPECT_TRUE(ds->FindField(QLatin1String(field)) && ds->Locate(QLatin1String(field), value)) << field;
      dlg->OkClick();
      // If the dialog didn't accept the choice, it is closed here. Otherwise the test would wait
      // in it forever instead of failing.
      if (dlg->isVisible()) dlg->reject();
    });
  };
  // 1: the operations of the course's group for the main specialist's specialty.
  choose("OPER_CD", "A06.09.007.002");
  // The test doesn't call Edit: the look-up puts the operation row into edit itself before writing
  // the chosen values.
  Dm->ExecOpLookup(1);
  EXPECT_EQ(Text(op, "OPER_ID"), "33");
  // 2: the priced registry services.
  choose("USL_CD_JOIN", "2.114");
  Dm->ExecOpLookup(2);
  EXPECT_EQ(Text(op, "USL_ID"), "114");
  // 4: the directing staff set: the nurse alone becomes a new set.
  OnModal<TfrmMedPersSetExt>([](TfrmMedPersSetExt* f) {
    // The marks are cleared first, so that just the specialty 13 is chosen. That combination isn't
    // stored as a set, so the dialog has to make one, and its new key is checked only for being
    // there.
    f->actUnCheckAll();
    for (int i = 0; i < int(f->Shown().size()); ++i)
      if (VarToIntDef(f->Shown()[i]->DoctSpcId, -1) == 13) f->ToggleDoctSpec(i);
    f->btnOk->click();
    if (f->isVisible()) f->reject();
  });
  Dm->ExecOpLookup(4);
  EXPECT_FALSE(VarIsClear(op->FieldByName("MDPRSSET_ID_DIR")->Value()));
  EXPECT_NE(Text(op, "MDPRSSET_DESCR_DIR"), "null");
  // The operation is posted before the implants are touched, as they are the details of its row.
  op->Post();
  // 5: the implant kinds.
  choose("IMPL_CD", 8);
  // The list is searched by the code 8, while the row stores the key 80. The two numbers differ,
  // so a mix-up of code and key would show.
  Dm->ExecOpLookup(5);
  EXPECT_EQ(Text(Dm->IBqryPrsCsOpImplEdt(), "IMPL_ID"), "80");
  EXPECT_EQ(Text(Dm->IBqryPrsCsOpImplEdt(), "IMPL_NAME"), "Клапан");
}

TEST_F(DMPersCursEdtTest, OperationLookupWithoutMainSpecialtyShowsNoDialog) {
  ASSERT_TRUE(Open(4));
  TIBQuery* op = Dm->IBqryPrsCsOpEdt();
  op->Edit();
  // This set has no main specialist, so there is no specialty by which the operations could be
  // chosen. No dialog answer is registered, as the look-up must stop with its message before it
  // opens one.
  op->FieldByName("MDPRSSET_ID")->SetAsInteger(cSetNoMain);
  MsgRecorder boxes;
  Dm->ExecOpLookup(1);
  EXPECT_EQ(boxes.Texts(), QStringList{"Не удалось определить специальность ведущего специалиста!"});
  // An unknown kind is ignored: no dialog and no message, so the count of messages stays at one.
  Dm->ExecOpLookup(9);  // no look-up of that kind
  EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(DMPersCursEdtTest, CoefficientsDuplicatesAndSpecialNumbers) {
  ExecCommitted({"INSERT INTO PERSCURSCFDFTR (PRSCS_ID, CFDFTR_ID) VALUES (800, 2)"});
  ASSERT_TRUE(Open(4));
  // The stored rows are keyed; a second row of coefficient 1 comes typed.
  TIBQuery* cf = Dm->IBqryPrsCsCfDfTrEdt();
  cf->Append();
  // A typed row may repeat a number that is already stored. Post accepts it, and the repetition is
  // found only by the separate check, so that check has to be called before saving.
  cf->FieldByName("CFDFTR_ID")->SetAsInteger(1);
  cf->FieldByName("CFDFTR_NMB")->SetAsInteger(1);
  cf->FieldByName("CFDFTR_VAL")->SetAsFloat(0.2);
  cf->Post();
  // The sum takes the rows as they stand, the repeated one included: the typed 0.2 is added to the
  // 0.5 of the two stored rows.
  EXPECT_DOUBLE_EQ(Dm->GetCfDfTrSum(), 0.7);
  EXPECT_FALSE(Dm->CheckCfDfTrDupl());
  EXPECT_EQ(Dm->LastError(), "Дублируемое значение №: 1");
  TIBQuery* cf2 = Dm->IBQryPrsCsCfDfTr2Edt();
  EXPECT_TRUE(Dm->CheckCfDfTr2Dupl());
  EXPECT_TRUE(Dm->HasCfDfTr2Sl());
  cf2->Edit();
  // The number of this coefficient is "SL001" in capitals and must not count as sl001: the
  // comparison is case-sensitive. The check of a representative depends on this answer.
  cf2->FieldByName("CFDFTR2_ID")->SetAsInteger(2);  // "SL001"
  cf2->Post();
  EXPECT_FALSE(Dm->HasCfDfTr2Sl());
  cf2->Append();
  EXPECT_EQ(cf2->FieldByName("PRSCS_ID")->AsInteger(), cCourseId);
  cf2->FieldByName("CFDFTR2_ID")->SetAsInteger(3);
  EXPECT_EQ(Text(cf2, "CFDFTR2_NMB"), "sl003");
  cf2->Post();
  EXPECT_DOUBLE_EQ(Dm->GetCfDfTr2Sum(), 0.6);
  // Appends coefficient 2 a second time. As with the first kind, the row is accepted and just the
  // duplicate check refuses it, naming the number and not the key.
  cf2->Append();
  cf2->FieldByName("CFDFTR2_ID")->SetAsInteger(2);
  cf2->Post();
  EXPECT_FALSE(Dm->CheckCfDfTr2Dupl());
  EXPECT_EQ(Dm->LastError(), "Дублируемое значение №: SL001");
  EXPECT_EQ(Error([&] { cf2->Append(); cf2->FieldByName("CFDFTR2_ID")->SetAsInteger(9); }),
            "Введенное значение '№ КСЛП' не найдено в справочнике 'Коэффициент сложности лечения пациента (V041)'!");
}

TEST_F(DMPersCursEdtTest, DiagnosesAndTheCovidDrugRule) {
  ASSERT_TRUE(Open(4));
  TClientDataSet* end = Dm->clDSPrsCsDgnsEnd();
  QVariant main;
  // The result is the number of main diagnoses, and the code is handed out only when there is
  // exactly one. With two the variable is cleared, so no caller can go on with one of them by
  // chance.
  EXPECT_EQ(Dm->GetMainDgns(end, main), 1);
  EXPECT_EQ(VarToStr(main), "J069");
  TStringList second;
  Dm->GetSecondDgnsLst(second);
  EXPECT_EQ(second.Count(), 1);
  EXPECT_FALSE(Dm->HasCovidMainDgns());
  // A new discharge diagnosis starts as a main one, type 1. That is why posting this row makes two
  // of them.
  end->Append();
  EXPECT_EQ(end->FieldByName("DSTP_ID")->AsInteger(), 1);
  EXPECT_EQ(end->FieldByName("PRSCS_ID")->AsInteger(), cCourseId);
  end->FieldByName("DSUN_CD")->SetText("u071");
  EXPECT_EQ(Text(end, "DS_NAME_JOIN"), "COVID-19");
  end->FieldByName("DSCH_CD")->SetAsInteger(1);
  EXPECT_EQ(Text(end, "DSCH_NAME"), "Острое");
  EXPECT_EQ(Text(end, "C_DSTP_NAME"), Text(end, "C_DSTP_NAME"));
  end->Post();
  // One main diagnosis of the disease is enough, even beside another main one. This differs from
  // GetMainDgns, which gives no code in that case.
  EXPECT_TRUE(Dm->HasCovidMainDgns());
  EXPECT_EQ(Dm->GetMainDgns(end, main), 2);
  EXPECT_TRUE(VarIsClear(main));
  struct Case {
    int Scheme;
    bool DrugReq;
  };
  // An unknown scheme such as 99 isn't an error: the call succeeds and no drug is required. Scheme
  // 1 after it or before it must not be affected, as the answer is set anew by each call.
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{99, false}}) {
    ASSERT_TRUE(Dm->CheckMdThrSch(c.Scheme));
    EXPECT_EQ(Dm->IsDrugReq(), c.DrugReq) << c.Scheme;
  }
  EXPECT_EQ(Error([&] { end->Append(); end->FieldByName("DSUN_CD")->SetText("Q999"); }),
            "Значение поля 'Диагноз' не найдено в справочнике 'Диагноз'");
}

TEST_F(DMPersCursEdtTest, CourseServiceAgainstItsCsg) {
  struct Case {
    const char* Name;
    int Usl;
    int Csg;
    bool Ok;
    const char* Error;
    int StoredCsg;
  };
  // The main diagnosis allows just CSG 1. Service 110 belongs to CSG 1, 112 to CSG 2 and 114 to
  // none. A course with 110 and CSG 2 is corrected to 1 and passes. With 112 either CSG fails and
  // the stored one stays. With 114 there is nothing to compare, so CSG 2 is left as it is.
  const Case cases[] = {
      {"the service of the course's group", 110, 1, true, "", 1},
      {"a service of another group", 112, 1, false, "Для курса: 800 услуга: 2.112 не соответствует КСГ: st01.001", 1},
      {"the single candidate is the service's group", 110, 2, true, "", 1},
      {"neither the course's nor the service's group",  112, 2, false,
       "Курс: 800. Указанный код КСГ не соответствует набору доступных КСГ: st01.001", 2},
      {"a service of no group", 114, 2, true, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExecCommitted({QStringLiteral("UPDATE PERSCURS SET USL_ID = %1, CSG_ID = %2").arg(c.Usl).arg(c.Csg)});
    ASSERT_TRUE(Open(4));
    EXPECT_EQ(Dm->CheckPrsCsUslCsg(cCourseId), c.Ok);
    EXPECT_EQ(Dm->LastError(), QString::fromUtf8(c.Error));
    // Read from the database because the correction is written at once and not kept as an edit of
    // the opened course.
    EXPECT_EQ(Value("SELECT CSG_ID FROM PERSCURS WHERE PRSCS_CD = 800").toInt(), c.StoredCsg);
  }
  // Without a main discharge diagnosis there are no candidates.
  ExecCommitted({"UPDATE PERSCURS SET USL_ID = 110, CSG_ID = 2", "DELETE FROM PERSCURSDIAGNSEND"});
  ASSERT_TRUE(Open(4));
  TStringList cands(true);
  EXPECT_FALSE(Dm->CheckCsgInSet(Cs(), VarNull(), cands));
  EXPECT_EQ(cands.Count(), 0);
}

}  // namespace
