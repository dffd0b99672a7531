/*
 * Exercises TGlbVar against the GLBVAR table, where a row is found by institution number and key,
 * and number -1 holds the system keys. The usual path is to create missing rows with the Sync
 * methods, load them into fields, change fields and save them back. Saving updates existing rows
 * only, so a test that saves needs a sync first. Results are checked both in the object's fields
 * and in the table, the latter through separate transactions that see committed data. Failures
 * that the class reports instead of raising are collected by an ErrorCatcher, which must exist
 * before the failing call.
 */
#include "UnGlbVar.h"

#include "AppHandlers.h"
#include "ErrorCatcher.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "ServerPair.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

class GlbVarTest : public DbTest {
protected:
  // The stored value of a key (Unassigned when there is no row).
  QVariant Stored(int lpuId, const QString& code) const {
    // A transaction of its own sees what was really committed, not what the tested object still
    // holds in its fields.
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("SELECT GLBV_VALUE FROM GLBVAR WHERE LPU_ID = :L AND GLBV_CD = :C"));
    q.ParamByName(QStringLiteral("L")).SetAsInteger(lpuId);
    q.ParamByName(QStringLiteral("C")).SetAsString(code);
    q.ExecQuery();
    // The value is taken out before the query is closed and the transaction ends.
    const QVariant v = q.Eof() ? QVariant() : q.Fields(0).AsVariant();
    q.Close();
    tr.Commit();
    return v;
  }
  // The condition goes into the statement as it stands, so the caller passes complete SQL with its
  // literals quoted.
  int Count(const QString& where) const {
    TIBTransaction tr;
    tr.SetDefaultDatabase(Db());
    TIBSQL q;
    q.SetTransaction(&tr);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM GLBVAR WHERE ") + where);
    q.ExecQuery();
    const int n = q.Fields(0).AsInteger();
    q.Close();
    tr.Commit();
    return n;
  }
};

}  // namespace

TEST_F(GlbVarTest, SyncOnEmptyTableCreatesEveryKeyAndKeepsUnknownRows) {
  // Neither key is known to TGlbVar; the synchronisation has to leave both rows and their values
  // alone.
  ExecCommitted({QStringLiteral("INSERT INTO GLBVAR VALUES (-1, 'NEWER_KEY', 'x')"),
                 QStringLiteral("INSERT INTO GLBVAR VALUES (5, 'NEWER_LPU_KEY', 'y')")});
  TGlbVar g(DtMdObj());
  EXPECT_TRUE(g.HasLpuIdField());
  ASSERT_TRUE(g.SyncSysKeys());
  ASSERT_TRUE(g.SyncLpuKeys(5));
  // The 26 system keys and the unknown row make 27; for institution 5 it is 50 and one, 51.
  EXPECT_EQ(Count(QStringLiteral("LPU_ID = -1")), 26 + 1);
  EXPECT_EQ(Count(QStringLiteral("LPU_ID = 5")), 50 + 1);
  EXPECT_EQ(Stored(-1, QStringLiteral("NEWER_KEY")).toString(), QStringLiteral("x"));
  EXPECT_EQ(Stored(-1, QStringLiteral("DSCH_CD_FIRST_SET")).toString(), QStringLiteral("-1"));
  EXPECT_EQ(Stored(-1, QStringLiteral("WEIGHT_BITH_MIN_NORM")).toString(), QStringLiteral("2000"));
  // Some keys start as NULL and others as an empty text. Comparing texts cannot tell the two
  // apart, so the NULL defaults are checked with VarIsNull.
  EXPECT_TRUE(VarIsNull(Stored(-1, QStringLiteral("SCST_ID_PENS"))));
  EXPECT_EQ(Stored(-1, QStringLiteral("GLBV_DB_VERSION")).toString(), QString());
  const std::vector<std::pair<const char*, const char*>> lpu{
      {"ANONIM_NMB", "0"},           {"GLBV_DAY_BEG", "1"},           {"MM_STEP", "15"},
      {"PAYMENT_MODE", "1"},         {"IS_CNTRCT_ACT_PRINT", "1"},    {"IS_CNTRCT_ANNX_PRINT", "1"},
      {"IS_CNTRCT_REPRES_SINGLE", "1"}, {"IS_PRS_IDS_PAY_PRINT", "1"}, {"PRSSL_VIS_DT_MAX_CHECK", "1"},
      {"USE_UCH", "0"},              {"RGN_CD_MAIN", ""},             {"LPU_OID", ""}};
  for (const auto& [code, value] : lpu)
    EXPECT_EQ(Stored(5, QLatin1String(code)).toString(), QLatin1String(value)) << code;
  EXPECT_TRUE(VarIsNull(Stored(5, QStringLiteral("LPU_BANK_DESCR"))));
  EXPECT_TRUE(VarIsNull(Stored(5, QStringLiteral("TITLE_BOOKKEEPER_MAIN"))));
  // A second synchronisation adds nothing.
  ASSERT_TRUE(g.SyncLpuKeys(5));
  EXPECT_EQ(Count(QStringLiteral("LPU_ID = 5")), 51);
}

TEST_F(GlbVarTest, LoadAppliesGuardedAndUnguardedRules) {
  TGlbVar g(DtMdObj());
  // The updates below change existing rows, so the keys must be created first; those not touched
  // keep their defaults.
  ASSERT_TRUE(g.SyncSysKeys());
  ASSERT_TRUE(g.SyncLpuKeys(3));
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = NULL WHERE LPU_ID = 3 AND GLBV_CD = 'MM_STEP'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '2' WHERE LPU_ID = 3 AND GLBV_CD = 'USE_UCH'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '1' WHERE LPU_ID = 3 AND GLBV_CD = 'USE_CONTR'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '70000' WHERE LPU_ID = 3 AND GLBV_CD = 'GLBV_DAY_BEG'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = 'Банк' WHERE LPU_ID = 3 AND GLBV_CD = 'LPU_BANK_NAME'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = 'abc' WHERE LPU_ID = -1 AND GLBV_CD = 'TPP_CD_OMS'"),
                 QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '5.2' WHERE LPU_ID = -1 AND GLBV_CD = 'GLBV_DB_VERSION'"),
                 QStringLiteral("INSERT INTO GLBVAR VALUES (3, 'UNKNOWN', 'zz')")});
  ErrorCatcher errors;
  ASSERT_TRUE(g.LoadSysKeys());
  // 'abc' is no number, yet the load succeeds and the field has its default.
  EXPECT_EQ(g.TppCdOms, -1);
  EXPECT_EQ(g.GlbvDbVersion, QStringLiteral("5.2"));
  // A value that is neither stored nor the default, so the 15 below can only come from the reset
  // at the start of the load.
  g.MmStep = 30;
  ASSERT_TRUE(g.LoadLpuKeys(3));
  EXPECT_EQ(g.MmStep, 15);          // NULL in a guarded key: the default after the reset
  EXPECT_FALSE(g.UseUch);           // only 1 is true
  EXPECT_TRUE(g.UseContr);
  // 70000 is above 65535, the most that 16 bits hold, so the field keeps the default 1 from the
  // reset.
  EXPECT_EQ(g.GlbvDayBeg, 1);       // out of range for 16 bits: skipped
  EXPECT_EQ(g.LpuBankName.toString(), QStringLiteral("Банк"));
  EXPECT_TRUE(VarIsNull(g.LpuBankDescr));
  // Bad values in guarded keys are passed over silently; the catcher must still be empty for the
  // count of one further down to mean anything.
  EXPECT_TRUE(errors.Messages.isEmpty());

  // NULL in an unguarded Boolean ends the load with a report.
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = NULL WHERE LPU_ID = 3 AND GLBV_CD = 'USE_UCH'")});
  EXPECT_FALSE(g.LoadLpuKeys(3));
  ASSERT_EQ(errors.Messages.size(), 1);
  // The one Russian conversion message, not the variant's English one.
  EXPECT_TRUE(errors.Messages[0].contains(QStringLiteral("'' не является целым числом"))) << errors.Messages[0].toStdString();
  // An institution without rows: every value at its default.
  g.UseContr = true;
  ASSERT_TRUE(g.LoadLpuKeys(99));
  EXPECT_FALSE(g.UseContr);
  EXPECT_TRUE(g.IsCntrctActPrint);
}

TEST_F(GlbVarTest, SaveWritesBoundValuesWithTheCut) {
  TGlbVar g(DtMdObj());
  ASSERT_TRUE(g.SyncSysKeys());
  ASSERT_TRUE(g.SyncLpuKeys(4));
  // 500 characters against a limit of 480. The limit counts characters, not bytes: the Cyrillic
  // letter used here takes two bytes in UTF-8.
  g.LpuBankDescr = QString(500, QChar(0x0411));
  // The quote would end a literal if the value were pasted into the statement. As a bound
  // parameter the whole text is stored as it is, and the rows read below are still there.
  g.LpuTel = QStringLiteral("O'Brien'); DELETE FROM GLBVAR; --");
  g.RgnCdMain = QStringLiteral("'");
  g.MmStep = 20;
  g.UseUch = true;
  g.SmbSep = QStringLiteral("/");
  ASSERT_TRUE(g.SaveLpuKeys(4));
  ASSERT_TRUE(g.SaveSysKeys());
  // The cut is applied to the field as well, so after a save the object holds the same text as the
  // table.
  EXPECT_EQ(g.LpuBankDescr.toString().size(), TGlbVar::cMaxDescrLen);
  EXPECT_EQ(Stored(4, QStringLiteral("LPU_BANK_DESCR")).toString(), QString(480, QChar(0x0411)));
  EXPECT_EQ(Stored(4, QStringLiteral("LPU_TEL")).toString(), QStringLiteral("O'Brien'); DELETE FROM GLBVAR; --"));
  EXPECT_EQ(Stored(4, QStringLiteral("RGN_CD_MAIN")).toString(), QStringLiteral("'"));
  EXPECT_EQ(Stored(4, QStringLiteral("MM_STEP")).toString(), QStringLiteral("20"));
  EXPECT_EQ(Stored(4, QStringLiteral("USE_UCH")).toString(), QStringLiteral("1"));
  // A field nobody set is saved as NULL and not as an empty text.
  EXPECT_TRUE(VarIsNull(Stored(4, QStringLiteral("LPU_OKPO"))));
  EXPECT_EQ(Stored(-1, QStringLiteral("SMB_SEP")).toString(), QStringLiteral("/"));
  // No rows for the institution: nothing is created.
  ASSERT_TRUE(g.SaveLpuKeys(8));
  EXPECT_EQ(Count(QStringLiteral("LPU_ID = 8")), 0);
  // The write transaction in use by someone else: raised to the caller.
  DtMdObj()->IBTrWrite()->StartTransaction();
  EXPECT_THROW(g.SaveSysKeys(), std::exception);
  DtMdObj()->IBTrWrite()->Rollback();
}

// Another workstation sets the institution's telephone after A read the settings; A sets
// the minutes step and saves: both stand. When B then sets the step too, A's later step
// is refused and B's stays.
TEST_F(GlbVarTest, ASaveWritesOnlyTheKeysChangedSinceRead) {
  {
    // This object only creates the rows and is gone before the two workstations start; the load
    // below then gives the values that a later save is compared with.
    TGlbVar g(DtMdObj());
    ASSERT_TRUE(g.SyncLpuKeys(4));
  }
  TServerPair pair;
  ASSERT_TRUE(pair.Start(Db(), DbPath()));
  TGlbVar g(DtMdObj());
  ASSERT_TRUE(g.LoadLpuKeys(4));
  // Committed after the load, so the object still holds the old telephone. Writing all fields back
  // would undo this change.
  ExecCommittedOn(pair.B(), {"UPDATE GLBVAR SET GLBV_VALUE = '22-33' WHERE LPU_ID = 4 AND GLBV_CD = 'LPU_TEL'"});
  g.MmStep = 25;
  ASSERT_TRUE(g.SaveLpuKeys(4));
  EXPECT_EQ(Stored(4, QStringLiteral("LPU_TEL")).toString(), QStringLiteral("22-33"));
  EXPECT_EQ(Stored(4, QStringLiteral("MM_STEP")).toString(), QStringLiteral("25"));
  // A last saved 25 and the table now holds 30, so the row is no longer the one A knows and the
  // step to 35 is refused.
  ExecCommittedOn(pair.B(), {"UPDATE GLBVAR SET GLBV_VALUE = '30' WHERE LPU_ID = 4 AND GLBV_CD = 'MM_STEP'"});
  g.MmStep = 35;
  ErrorCatcher errors;
  // A conflict is reported and gives false; it does not raise as the busy transaction does.
  EXPECT_FALSE(g.SaveLpuKeys(4));
  EXPECT_TRUE(errors.Messages.join(" | ").contains(cRowChangedByAnother)) << errors.Messages.join(" | ").toStdString();
  EXPECT_EQ(Stored(4, QStringLiteral("MM_STEP")).toString(), QStringLiteral("30"));
  pair.Stop();
}

TEST_F(GlbVarTest, ActiveInstitution) {
  ExecCommitted({QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) "
                                "VALUES (1, '101', 'Городская поликлиника', 'ГП', 1)"),
                 QStringLiteral("INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) "
                                "VALUES (2, '102', 'Закрытая', 'З', 0)")});
  TGlbVar g(DtMdObj());
  EXPECT_FALSE(g.LpuIsEnabled(-1));
  EXPECT_TRUE(g.LpuIsEnabled(1));
  EXPECT_FALSE(g.LpuIsEnabled(2));
  // Number 3 has no row at all and counts as not enabled, like the disabled 2.
  EXPECT_FALSE(g.LpuIsEnabled(3));
  g.SetLpu(1);
  EXPECT_EQ(g.LpuId, 1);
  EXPECT_EQ(g.LpuCd, QStringLiteral("101"));
  EXPECT_EQ(g.LpuName, QStringLiteral("Городская поликлиника"));
  EXPECT_EQ(g.LpuNameSh, QStringLiteral("ГП"));
  for (int id : {2, 3, -1}) {
    // Institution 1 is set again in each round, so that the empty fields come from the refused
    // number and not from the round before.
    g.SetLpu(1);
    g.SetLpu(id);
    EXPECT_EQ(g.LpuId, -1) << id;
    EXPECT_TRUE(g.LpuCd.isEmpty() && g.LpuName.isEmpty() && g.LpuNameSh.isEmpty()) << id;
  }
}

TEST_F(GlbVarTest, AnonymousCounterIsOneSharedNumber) {
  TGlbVar g(DtMdObj());
  ASSERT_TRUE(g.SyncLpuKeys(1));
  ASSERT_TRUE(g.SyncLpuKeys(2));
  // There is no condition on the institution: the counter is kept in a row for each, and all of
  // them must carry the same number.
  ExecCommitted({QStringLiteral("UPDATE GLBVAR SET GLBV_VALUE = '41' WHERE GLBV_CD = 'ANONIM_NMB'")});
  // 41 + 1 = 42, filled with zeros to four digits. The five-digit 12345 further down shows that
  // longer numbers are not cut.
  EXPECT_EQ(g.GetNextAnonimNmb(), QStringLiteral("0042"));
  // The number is saved as given, without adding one, and goes to the rows of both institutions;
  // the next proposal is then one higher.
  ASSERT_TRUE(g.SaveAnonimNmb(QStringLiteral("12344")));
  EXPECT_EQ(Stored(1, QStringLiteral("ANONIM_NMB")).toString(), QStringLiteral("12344"));
  EXPECT_EQ(Stored(2, QStringLiteral("ANONIM_NMB")).toString(), QStringLiteral("12344"));
  EXPECT_EQ(g.GetNextAnonimNmb(), QStringLiteral("12345"));
  EXPECT_FALSE(g.SaveAnonimNmb(QStringLiteral("12a")));
  EXPECT_EQ(g.ErrMsg, QStringLiteral("'12a' не является целым числом"));
  // The refused text must not leave the shared write transaction open, or the next save would
  // fail.
  EXPECT_FALSE(DtMdObj()->IBTrWrite()->InTransaction());
  // No row at all: reported, empty proposal.
  ExecCommitted({QStringLiteral("DELETE FROM GLBVAR")});
  ErrorCatcher errors;
  EXPECT_EQ(g.GetNextAnonimNmb(), QString());
  EXPECT_EQ(errors.Messages.size(), 1);
}

TEST(GlbVar, DbVersionComparesWholeNumbers) {
  struct Case {
    const char* Program;
    const char* Db;
    bool Accepted;
  };
  // The parts are compared as numbers, and the program may have more of them than the database.
  // "5.20.1" fails against "5.2" because 20 is not 2, though the text begins alike, while "5.02.3"
  // passes because 02 is 2. An empty database version or one with more parts than the program's is
  // refused, and spaces around it are ignored.
  const Case cases[] = {{"5.2.1.10", "5.2", true}, {"5.2", "5.2", true},   {"5.20.1", "5.2", false},
                        {"5.2.1", "", false},      {"5.2", "5.2.1", false}, {"6.0", "5", false},
                        {"5.02.3", "5.2", true},   {"5.2.1", " 5.2 ", true}};
  for (const Case& c : cases)
    EXPECT_EQ(TGlbVar::DbVersionAccepts(QLatin1String(c.Program), QLatin1String(c.Db)), c.Accepted)
        << c.Program << " / " << c.Db;
}

TEST_F(GlbVarTest, SingletonOfTheProgram) {
  TGlbVar* g = GlbVarGet(DtMdObj());
  EXPECT_EQ(g, gGlbVar);
  // Once the object exists, the call returns it without needing a data module.
  EXPECT_EQ(GlbVarGet(nullptr), g);
  EXPECT_EQ(g->LpuId, -1);
  // The object is global and would outlive this test, so it is freed here and the pointer is
  // cleared with it.
  GlbVarFree();
  EXPECT_EQ(gGlbVar, nullptr);
}
