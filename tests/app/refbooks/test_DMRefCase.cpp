// The case, visit and diagnosis code lists of the reference data module on
// a fresh database: their statements prepare; disease characters and visit
// goals deleted with replacement (and refused or left whole when that
// fails); the diagnosis pair rules; the service-group check; the period
// filter on the working date; dispensary kinds with their results; the
// flags of the special cases.
#include "DMRefFixture.h"

#include "ErrorCatcher.h"
#include "Exceptions.h"
#include "IBSQL.h"
#include "MsgRecorder.h"
#include "ServerPair.h"

namespace {

class DMRefCaseTest : public DMRefBooksTest {
protected:
  // The values of a column over the rows of an open dataset.
  static QStringList Column(TDataSet* ds, const QString& field) {
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next()) out << ds->FieldByName(field)->AsString().trimmed();
    return out;
  }
};

TEST_F(DMRefCaseTest, EveryBookOpensAndItsStatementsPrepare) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  for (const auto* defs : {&TDtMdRef::CaseBooks(), &TDtMdRef::PersBooks(), &TDtMdRef::JobBooks()})
    for (const TRefBookDef& def : *defs) {
      SCOPED_TRACE(def.Name.toStdString());
      TIBCustomDataSet* ds = Dm->Book(def.Name);
      ASSERT_NE(ds, nullptr);
      ds->Open();
      EXPECT_TRUE(ds->Active());
      for (TUpdateKind k : {ukModify, ukInsert, ukDelete}) EXPECT_NO_THROW(Dm->UpdateObject(def.Name)->Query(k)->Prepare());
    }
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(DMRefCaseTest, DiseaseCharacterDeleteWithReplacement) {
  struct Case {
    const char* name;
    std::optional<QString> replacement;
    bool lockVisits;  // another user holds the visit diagnoses: the replacement fails
    QString raised;
    int left;  // disease characters left
    const char* refs;  // the dependants' codes afterwards
  };
  const Case cases[] = {
      {"moves both dependants", QString("1"), false, "", 1, "1,1"},
      {"an unknown replacement", QString("9"), false, "Указанный код замены: 9 не найден", 2, "2,2"},
      {"a failing replacement", QString("1"), true, "*", 2, "2,2"},
      {"a plain delete with dependants", std::nullopt, false,
       "Для текущей записи существует зависимая запись в таблице PERSCURSDIAGNSEND.", 2, "2,2"},
      {"cancelled", std::nullopt, false, "(silent)", 2, "2,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecCommitted({"DELETE FROM DSCHAR", "DELETE FROM PERSCURSDIAGNSEND", "DELETE FROM VISITDS"});
    AddDiseaseCharacters();
    TIBQuery* ds = Dm->IBqryDSChar;
    ds->Close();
    ds->Open();
    ASSERT_TRUE(ds->Locate("DSCH_CD", 2));
    std::unique_ptr<Lock> lock = c.lockVisits ? LockRows("VISITDS") : nullptr;
    AnswerDelete(c.replacement, QString(c.name) != "cancelled");
    MsgRecorder msgs;
    const QString raised = Raised([&] { ds->Delete(); });
    if (QString(c.raised) == "*") EXPECT_FALSE(raised.isEmpty());
    else EXPECT_EQ(raised, c.raised);
    lock.reset();
    EXPECT_EQ(Count("DSCHAR"), c.left);
    EXPECT_EQ(ds->RecordCount(), c.left);  // a refused delete comes back
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(Text("SELECT (SELECT DSCH_CD FROM PERSCURSDIAGNSEND) || ',' || (SELECT DSCH_CD FROM VISITDS) "
                   "FROM RDB$DATABASE"),
              c.refs);
  }
}

TEST_F(DMRefCaseTest, DiagnosisPairRules) {
  ExecCommitted({"INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (1, 'A01', 'Брюшной тиф', 1)",
                 "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_NAME_JOIN, DS_ENABLED) VALUES (2, 'A02', 'Сальмонеллез', 1)",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (3, 27, 'Терапия')"});
  struct Case {
    TIBQuery* ds;
    std::vector<std::pair<QString, QString>> texts;  // typed in order; the last one's result is checked
    QString raised;                                  // by the last text, or by the post when empty
  };
  const Case cases[] = {
      // A Z code is refused before the diagnosis is looked up (Z99 does not exist).
      {Dm->IBqryDSSmlr, {{"DSUN_CD", "z99"}}, "Код начинающийся с символа 'Z' в данный справочник не заносится"},
      {Dm->IBqryDSSmlr, {{"DSUN_CD_SMLR", "b99"}}, "Значение поля '"},  // no such diagnosis
      {Dm->IBqryDSSmlr, {{"DSUN_CD", "a02"}, {"DSUN_CD_SMLR", "a01"}},
       "Значение 'Код DS' должно быть меньше 'Код DS подобия'"},
      {Dm->IBqryDSSmlr, {{"DSUN_CD", "a01"}}, "Не указано значение 'Код DS подобия'"},
      {Dm->IBqryDSErr, {}, "Не указано значение Диагноз"},
      {Dm->IBqryDSErr, {{"DSUN_CD", "a01"}}, "Не указано значение Спец"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised.toStdString());
    c.ds->Open();
    c.ds->Append();
    QString raised;
    for (const auto& [field, text] : c.texts) raised = Raised([&] { c.ds->FieldByName(field)->SetText(text); });
    if (raised.isEmpty()) raised = Raised([&] { c.ds->Post(); });
    EXPECT_TRUE(raised.startsWith(c.raised)) << raised.toStdString();
    c.ds->Cancel();
  }
  EXPECT_EQ(Count("DSSMLR") + Count("DSERR"), 0);
  // Well-formed rows post, names copied from the lookups, codes upper-cased.
  TIBQuery* smlr = Dm->IBqryDSSmlr;
  smlr->Append();
  smlr->FieldByName("DSUN_CD")->SetText("a01");
  smlr->FieldByName("DSUN_CD_SMLR")->SetText("a02");
  EXPECT_EQ(smlr->FieldByName("DS_NAME_JOIN_SMLR")->AsString(), "Сальмонеллез");
  smlr->Post();
  EXPECT_EQ(Text("SELECT DSUN_CD || '-' || DSUN_CD_SMLR FROM DSSMLR"), "A01-A02");
  TIBQuery* err = Dm->IBqryDSErr;
  err->Append();
  err->FieldByName("DSUN_CD")->SetText("a01");
  err->FieldByName("MDSPC_CD_V021")->SetText("27");
  EXPECT_EQ(err->FieldByName("MDSPC_NAME")->AsString(), "Терапия");
  err->Post();
  EXPECT_EQ(Text("SELECT DSUN_CD || '-' || MDSPC_ID FROM DSERR"), "A01-3");
  EXPECT_EQ(err->FieldByName("DS_NAME_JOIN")->AsString(), "Брюшной тиф");
  MsgRecorder no(false);
  EXPECT_EQ(Raised([&] { err->Delete(); }), "(silent)");
  EXPECT_EQ(no.Last(), "Удалить запись с DS: A01, Спец: 27?");
}

// The replacement moves the goal of a visit of a closed registry month too.
TEST_F(DMRefCaseTest, VisitGoalReplacementReachesAClosedMonth) {
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (1, 'Лечебная', '2019-01-01')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (2, 'Профилактическая', '2019-01-01')",
                 "INSERT INTO VISITMED (VISMD_CD, VIS_DT, VISGL_CD) VALUES (5, '10.01.2024 10:00', 2)",
                 "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END, OSSIDHDITM_CLOSED, "
                 "OSSIDHDITM_EDIT_CLOSED) VALUES (1, '01.01.2024', '31.01.2024', 1, 1)"});
  TIBQuery* ds = Dm->IBqryVisGoal;
  ds->Open();
  ds->Locate("VISGL_CD", 2);
  AnswerDelete(QString("1"));
  ds->Delete();
  EXPECT_EQ(Count("VISGOAL"), 1);
  EXPECT_EQ(Text("SELECT VISGL_CD FROM VISITMED"), "1");
}

TEST_F(DMRefCaseTest, VisitGoalDeleteMovesDependantsOrCancelsSilently) {
  ExecCommitted({"INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (1, 'Лечебная', '2019-01-01')",
                 "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (2, 'Профилактическая', '2019-01-01')",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, VISGL_CD) VALUES (7, 'Осмотр', 2)"});
  TIBQuery* ds = Dm->IBqryVisGoal;
  ds->Open();
  ds->Locate("VISGL_CD", 2);
  AnswerDelete(QString("abc"));  // the entity refuses a code that is no number
  EXPECT_EQ(Raised([&] { ds->Delete(); }), "(silent)");
  EXPECT_EQ(Count("VISGOAL"), 2);
  EXPECT_EQ(ds->RecordCount(), 2);
  AnswerDelete(QString("1"));
  ds->Delete();
  EXPECT_EQ(Count("VISGOAL"), 1);
  EXPECT_EQ(Text("SELECT VISGL_CD FROM MEDEXMTP"), "1");
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_FALSE(ds->UpdatesPending());
  // A new goal starts on the working date.
  ds->Append();
  EXPECT_EQ(ds->FieldByName("VISGL_DT_BEG")->AsDate(), QDate(2020, 1, 1));
  ds->Cancel();
}

TEST_F(DMRefCaseTest, OutcomesAndResultsCheckTheirGroupAndFilterOnTheWorkingDate) {
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (5, 'Поликлиника')",
                 "INSERT INTO ISHODZAB (ISHDZAB_ID, USLGRP_ID, ISHDZAB_NAME, ISHDZAB_DT_BEG) VALUES (1, 5, 'Открыт', '2019-01-01')",
                 "INSERT INTO ISHODZAB (ISHDZAB_ID, USLGRP_ID, ISHDZAB_NAME, ISHDZAB_DT_BEG, ISHDZAB_DT_END) "
                 "VALUES (2, 5, 'Закрыт', '2019-01-01', '2019-12-31')",
                 "INSERT INTO RSLTOBR (RSLTOBR_ID, USLGRP_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG) VALUES (1, 5, 'Открыт', '2019-01-01')",
                 "INSERT INTO RSLTOBR (RSLTOBR_ID, USLGRP_ID, RSLTOBR_NAME, RSLTOBR_DT_BEG, RSLTOBR_DT_END) "
                 "VALUES (2, 5, 'Закрыт', '2019-01-01', '2019-12-31')"});
  using TRefresh = bool (TDtMdRef::*)(const QVariant&, const QVariant&, const QDate&, bool, const QString&);
  const struct {
    TIBQuery* ds;
    TRefresh refresh;
    const char* key;
  } books[] = {{Dm->IBqryIshodZab, &TDtMdRef::RefreshIshodZab, "ISHDZAB_ID"},
               {Dm->IBqryRsltObr, &TDtMdRef::RefreshRsltObr, "RSLTOBR_ID"}};
  for (const auto& b : books) {
    SCOPED_TRACE(b.key);
    ASSERT_TRUE((Dm.get()->*b.refresh)(VarNull(), VarNull(), QDate(2020, 1, 1), true, QString()));
    EXPECT_EQ(Column(b.ds, b.key), QStringList{"1"});
    ASSERT_TRUE((Dm.get()->*b.refresh)(2, VarNull(), QDate(2020, 1, 1), false, QString()));
    EXPECT_EQ(b.ds->FieldByName(b.key)->AsInteger(), 2);  // back to the given key
    EXPECT_EQ(Column(b.ds, b.key), (QStringList{"1", "2"}));
    b.ds->Append();
    EXPECT_EQ(b.ds->FieldByName(QString(b.key).replace("_ID", "_DT_BEG"))->AsDate(), QDate(2020, 1, 1));
    TField* grp = b.ds->FieldByName("USLGRP_ID");
    EXPECT_EQ(Raised([&] { grp->SetText("77"); }), "Значение поля 'Грп усл' не найдено в справочнике 'Группа услуг'");
    grp->SetText("5");
    EXPECT_EQ(b.ds->FieldByName("USLGRP_NAME")->AsString(), "Поликлиника");
    EXPECT_EQ(Raised([&] { grp->Clear(); }), "Не указано значение поля 'Грп усл'");
    b.ds->Cancel();
  }
}

TEST_F(DMRefCaseTest, DispensaryKindsRefreshTheirResultsAndCheckTheDates) {
  ExecCommitted({"INSERT INTO DISPTP (DSPTP_ID, DSPTP_NAME, DSPTP_DT_BEG) VALUES ('ДВ1', 'Диспансеризация', '2019-01-01')",
                 "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG) VALUES (1, 'I группа', '2019-01-01')",
                 "INSERT INTO RSLTSLUCHDISP (RSLTSLDSP_ID, RSLTSLDSP_NAME, RSLTSLDSP_DT_BEG) VALUES (2, 'II группа', '2019-01-01')",
                 "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG) VALUES ('ДВ1', 1, '2019-01-01')",
                 "INSERT INTO DISPTPRSLT (DSPTP_ID, RSLTSLDSP_ID, DSPTPRSLT_DT_BEG, DSPTPRSLT_DT_END) "
                 "VALUES ('ДВ1', 2, '2019-01-01', '2019-12-31')"});
  ASSERT_TRUE(Dm->RefreshDispTp(VarNull(), VarNull(), QDate(2020, 1, 1), true, "DSPTP_ID")) << Dm->LastError.toStdString();
  EXPECT_EQ(Column(Dm->IBqryDispTpRslt, "RSLTSLDSP_NAME"), QStringList{"I группа"});
  ASSERT_TRUE(Dm->RefreshDispTp(VarNull(), VarNull(), QDate(2020, 1, 1), false, ""));
  EXPECT_EQ(Column(Dm->IBqryDispTpRslt, "RSLTSLDSP_ID"), (QStringList{"1", "2"}));
  // A new allowed result belongs to the current kind; an end before the begin is refused in a box.
  TIBQuery* rslt = Dm->IBqryDispTpRslt;
  rslt->Append();
  EXPECT_EQ(rslt->FieldByName("DSPTP_ID")->AsString(), "ДВ1");
  EXPECT_TRUE(Raised([&] { rslt->FieldByName("RSLTSLDSP_ID")->SetText("9"); }).contains("не найдено"));
  rslt->FieldByName("RSLTSLDSP_ID")->SetText("1");
  rslt->Cancel();
  TIBQuery* kind = Dm->IBqryDispTp;
  kind->Append();
  kind->FieldByName("DSPTP_ID")->SetText("ДВ2");
  kind->FieldByName("DSPTP_NAME")->SetText("Профосмотр");
  kind->FieldByName("DSPTP_DT_BEG")->SetText("01.02.2020");
  kind->FieldByName("DSPTP_DT_END")->SetText("31.01.2020");
  MsgRecorder msgs;
  EXPECT_EQ(Raised([&] { kind->Post(); }), "(silent)");
  EXPECT_EQ(msgs.Last(), "'Дата кон' не может быть меньше 'Дата нач'!");
  kind->FieldByName("DSPTP_DT_END")->SetText("  .  .    ");  // the empty mask clears the end
  kind->Post();
  EXPECT_EQ(Count("DISPTP", "WHERE DSPTP_ID = 'ДВ2' AND DSPTP_DT_END IS NULL"), 1);
  // A failing refresh keeps its message.
  Dm->IBqryDispTp->Close();
  EXPECT_FALSE(Dm->RefreshDispTp(VarNull(), VarNull(), QDate(2020, 1, 1), false, "NO_SUCH_COLUMN"));
  EXPECT_FALSE(Dm->LastError.isEmpty());
}

TEST_F(DMRefCaseTest, SpecialCaseFlags) {
  AddSpecialCases();
  ASSERT_TRUE(Dm->RefreshSpcOccur(VarNull(), VarNull(), QDate(2020, 1, 1), false, QString()));
  TIBQuery* ds = Dm->IBqrySpcOccur;
  auto fill = [&](const QString& code) {
    ds->Append();
    ds->FieldByName("USLTP_ID")->SetText("1");
    ds->FieldByName("SPCOCCUR_CD")->SetText(code);
    ds->FieldByName("SPCOCCUR_NAME")->SetText("Новый");
    ds->FieldByName("SPCOCCUR_DT_BEG")->SetValue(QDate(2020, 1, 1));
  };
  fill("2");
  EXPECT_EQ(ds->FieldByName("SPCOCCUR_PODUSH")->AsInteger(), 0);
  EXPECT_EQ(ds->FieldByName("C_USLTP_NAME")->AsString(), "Стандартный");
  ds->FieldByName("SPCOCCUR_REQ")->SetValue(1);
  ds->FieldByName("SPCOCCUR_ONCSUSP_END")->SetValue(1);
  EXPECT_EQ(Raised([&] { ds->Post(); }), "Количество признаков для записи больше 1!");
  ds->FieldByName("SPCOCCUR_REQ")->SetValue(0);
  ds->Post();
  EXPECT_EQ(Text("SELECT LIST(SPCOCCUR_CD) FROM SPCOCCURENCE WHERE SPCOCCUR_ONCSUSP_END = 1"), "2");
  EXPECT_EQ(Count("SPCOCCURENCE", "WHERE SPCOCCUR_PODUSH = 1"), 1);  // the other flag is left alone
  // A row that fails to be written leaves the flag where it was: one transaction.
  fill("3");
  ds->FieldByName("SPCOCCUR_ONCSUSP_END")->SetValue(1);
  ds->FieldByName("SPCOCCUR_NAME")->SetText(QString(300, QChar(u'я')));  // longer than the column
  EXPECT_ANY_THROW(ds->Post());
  EXPECT_EQ(Text("SELECT LIST(SPCOCCUR_CD) FROM SPCOCCURENCE WHERE SPCOCCUR_ONCSUSP_END = 1"), "2");
  EXPECT_EQ(Raised([&] { ds->FieldByName("USLTP_ID")->SetText("9"); }).isEmpty(), false);
}

// A special case's save takes a flag off the other rows only when it sets the flag itself: a
// name edited on the row carrying a flag keeps it there, another workstation's move of a
// flag meanwhile stands, and a flag turned on leaves every other row.
TEST_F(DMRefCaseTest, ASpecialCaseSaveClearsOnlyTheFlagItSets) {
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  const auto flags = [this] {
    return Text("SELECT LIST(SPCOCCUR_ID || ':' || SPCOCCUR_ONCSUSP_END || SPCOCCUR_PODUSH, ',') FROM (SELECT * FROM "
                "SPCOCCURENCE ORDER BY SPCOCCUR_ID)");
  };
  TIBQuery* ds = Dm->IBqrySpcOccur;
  MsgRecorder boxes;
  const struct {
    const char* Name;
    int Id;
    std::vector<std::pair<const char*, QVariant>> Values;
    const char* Another;  // committed by the other workstation after A read the rows
    const char* Flags;    // afterwards, "id:<suspicion's end><suspicion>" by id
  } cases[] = {
      {"the name of the row carrying a flag", 1, {{"SPCOCCUR_NAME", "Прежний случай"}}, "", "1:10,5:01"},
      {"the name, another moved the suspicion's end meanwhile", 1, {{"SPCOCCUR_NAME", "Случай"}},
       "UPDATE SPCOCCURENCE SET SPCOCCUR_ONCSUSP_END = IIF(SPCOCCUR_ID = 5, 1, 0)", "1:00,5:11"},
      {"the suspicion turned on, taken off the row holding it", 1, {{"SPCOCCUR_ONCSUSP_END", 0}, {"SPCOCCUR_PODUSH", 1}}, "", "1:01,5:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExecCommitted({"DELETE FROM SPCOCCURENCE"});
    AddSpecialCases();
    ASSERT_TRUE(Dm->RefreshSpcOccur(VarNull(), VarNull(), QDate(2020, 1, 1), false, QString()));
    ASSERT_TRUE(ds->Locate("SPCOCCUR_ID", c.Id));
    if (*c.Another) ExecCommittedOn(pair.B(), {QString::fromUtf8(c.Another)});
    ds->Edit();
    for (const auto& [field, value] : c.Values) ds->FieldByName(field)->SetValue(value);
    EXPECT_EQ(Raised([ds] { ds->Post(); }), QString());
    EXPECT_EQ(flags(), QString::fromUtf8(c.Flags));
  }
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
  ds->Close();
  pair.Stop();
}

}  // namespace
