// The lookup module's memory tables, validators, name getters and fillers.
#include "AppType.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMLookupEnums.h"
#include "DbFixture.h"
#include "StrList.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {

class DMLookupTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    Lkp = std::make_unique<TDtMdLookup>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Lkp.reset();
    DbTest::TearDown();
  }
  QList<int> Ids(const QString& table) {
    QList<int> ids;
    TClientDataSet* ds = Lkp->Table(table);
    for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->Field(0)->AsInteger();
    return ids;
  }
  std::unique_ptr<TDtMdLookup> Lkp;
};

TEST_F(DMLookupTest, EveryEnumerationTableIsFilledIndexedAndReadOnly) {
  EXPECT_EQ(EnumTables().size(), 42u);
  EXPECT_EQ(Lkp->objectName(), "DtMdLookup");
  EXPECT_EQ(gDtMdLookup, Lkp.get());
  for (const TEnumTable& def : EnumTables()) {
    TClientDataSet* ds = Lkp->Table(def.Name);
    ASSERT_NE(ds, nullptr) << def.Name.toStdString();
    EXPECT_EQ(ds->RecordCount(), int(def.Rows.size())) << def.Name.toStdString();
    EXPECT_TRUE(ds->ReadOnly());
    EXPECT_EQ(ds->RecNo(), 1);
  }
  EXPECT_NE(Lkp->Table("clDSTmp"), nullptr);
  EXPECT_NE(Lkp->Table("clDSLookup"), nullptr);
  EXPECT_EQ(Lkp->Table("clDSNone"), nullptr);
}

TEST_F(DMLookupTest, RowsAndOrderOfSelectedTables) {
  EXPECT_EQ(Ids("clDSAddrFmt"), (QList<int>{1, 2, 4}));
  EXPECT_EQ(Ids("clDSMonthTp"), (QList<int>{0, 1}));
  EXPECT_EQ(Ids("clDSNPR").first(), -1);
  EXPECT_EQ(Ids("clDSNPR46"), (QList<int>{-1, 1, 2}));
  EXPECT_EQ(Ids("clDSTravmPlc"), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Ids("clDSMedExmDir"), (QList<int>{6, 7, 8, 9, 12, 15, 17, 18, 20}));
  // Registry-type criteria keep their order of priority, not of identifier.
  EXPECT_EQ(Ids("clDSOssidTpCrit"), (QList<int>{18, 17, 13, 6, 11, 2, 12, 3, 14, 1, 4, 9, 8, 16, 5, 10, 7}));
  TClientDataSet* uslTp = Lkp->Table("clDSUslTp");
  ASSERT_TRUE(uslTp->FindKey(5));
  EXPECT_EQ(uslTp->Field(1)->AsString(), "\"Сотрудничество\"");
  TClientDataSet* chron = Lkp->Table("clDSRegChron");
  chron->First();
  EXPECT_EQ(chron->FieldByName("RGCHRN_CD")->AsString(), "001");
  EXPECT_FALSE(chron->FieldByName("RGCHRN_ID")->Visible());
  EXPECT_FALSE(chron->FieldByName("RGCHRN_MODE")->Visible());
  TClientDataSet* q = Lkp->Table("clDSQuest");
  ASSERT_TRUE(q->FindKey(12));
  EXPECT_TRUE(q->FieldByName("DS_REQ")->AsBoolean());
  ASSERT_TRUE(q->FindKey(13));
  EXPECT_FALSE(q->FieldByName("DS_REQ")->AsBoolean());
  EXPECT_TRUE(q->FieldByName("DSUN_CD_SET")->IsNull());
  EXPECT_EQ(q->RecordCount(), 40);
}

TEST_F(DMLookupTest, DisplaySettingsAndSources) {
  TClientDataSet* nds = Lkp->Table("clDSNDS");
  EXPECT_EQ(nds->Field(0)->DisplayLabel(), "Код");
  EXPECT_EQ(nds->Field(0)->DisplayWidth(), 5);
  EXPECT_EQ(nds->Field(0)->Tag(), 1);
  EXPECT_EQ(nds->Field(1)->DisplayWidth(), 32);
  EXPECT_EQ(Lkp->Table("clDSProcSize")->Field(0)->DisplayWidth(), 7);
  EXPECT_EQ(Lkp->Table("clDSContractTp")->Field(0)->DisplayLabel(), "CNTRCTTP_ID");
  EXPECT_EQ(Lkp->Table("clDSMedExmDir")->Field(2)->DisplayLabel(), "Копия");
  for (const char* name : {"dSrcFuncSost", "dScrVcnBCGRslt", "dScrPregncyTime", "dSrcRslrSlPrf", "dSrcNDS", "dSrcMdExmDir"})
    EXPECT_NE(Lkp->Source(name), nullptr) << name;
  EXPECT_EQ(Lkp->Source("dSrcRslrSlPrf")->DataSet(), Lkp->Table("clDSRsltSlPrf"));
  EXPECT_FALSE(Lkp->Source("dSrcAnamnez")->AutoEdit);
  EXPECT_TRUE(Lkp->Source("dSrcNDS")->AutoEdit);
}

TEST_F(DMLookupTest, ValidatorsFollowTheirTable) {
  TPrmVar rec;
  QString msg;
  EXPECT_FALSE(Lkp->ValidateCsgTpCd(5, true, rec, msg));
  EXPECT_EQ(msg, "Значение поля 'Код' не найдено в справочнике 'Вид КСГ'");
  EXPECT_TRUE(VarIsNull(rec.CsgTpName));
  EXPECT_FALSE(Lkp->ValidateCsgTpCd(VarNull(), true, rec, msg));
  EXPECT_EQ(msg, "Не указано значение поля 'Код вида КСГ'");
  rec.CsgTpName = "x";
  EXPECT_TRUE(Lkp->ValidateCsgTpCd(VarNull(), false, rec, msg));
  EXPECT_TRUE(VarIsNull(rec.CsgTpName));
  EXPECT_TRUE(msg.isEmpty());
  EXPECT_TRUE(Lkp->ValidateCsgTpCd(2, true, rec, msg));
  EXPECT_EQ(rec.CsgTpName.toString(), "Хирургическая");
  EXPECT_FALSE(Lkp->ValidateRgnTpCd(7, false, rec, msg));
  EXPECT_EQ(msg, "Значение поля 'ВидРег' не найдено в справочнике 'Вид региона'");
  EXPECT_FALSE(Lkp->ValidatePrgTpCd(VarNull(), true, rec, msg));
  EXPECT_EQ(msg, "Не указано значение поля 'Вид прогр'");
  EXPECT_TRUE(Lkp->ValidateUslTpCd("3", true, rec, msg));
  EXPECT_EQ(rec.UslTpName.toString(), "Дорогостоящий");
  // A code of the wrong form is not found, never a crash.
  EXPECT_FALSE(Lkp->ValidateUslTpCd("abc", true, rec, msg));
  EXPECT_EQ(msg, "Значение поля 'ВидУсл' не найдено в справочнике 'Вид услуги'");
  // The diagnosis kind keeps its message in LastErrMsg, left there on success.
  EXPECT_FALSE(Lkp->ValidateDsTpCd(4, false, rec));
  EXPECT_EQ(Lkp->LastErrMsg(), "Значение поля 'Вид диагноз' не найдено в справочнике 'Вид диагноза'");
  EXPECT_TRUE(Lkp->ValidateDsTpCd(1, true, rec));
  EXPECT_EQ(rec.DsTpName.toString(), "Основной");
  EXPECT_FALSE(Lkp->LastErrMsg().isEmpty());
  msg = "unchanged";
  EXPECT_TRUE(Lkp->ValidateMedCtgCd(4, true, msg));
  EXPECT_EQ(msg, "unchanged");
  EXPECT_FALSE(Lkp->ValidateMedCtgCd(9, true, msg));
  EXPECT_EQ(msg, "Значение поля 'Код категор' не найдено в справочнике");
  EXPECT_FALSE(Lkp->ValidateMedCtgCd(VarNull(), true, msg));
  EXPECT_EQ(msg, "Не введено значение поля 'Код категор'");
}

TEST_F(DMLookupTest, NameGetters) {
  QVariant v;
  Lkp->GetNdsName(4, v);
  EXPECT_EQ(v.toString(), "НДС не облагается");
  Lkp->GetNdsName(15, v);
  EXPECT_TRUE(!VarIsNull(v) && v.toString().isEmpty());
  Lkp->GetCheckTpName(3, v);
  EXPECT_TRUE(VarIsNull(v));
  Lkp->GetCsgTpName(VarNull(), v);
  EXPECT_TRUE(VarIsNull(v));
  Lkp->GetPayModeName(2, v);
  EXPECT_EQ(v.toString(), "Оплата банковской картой");
  QString s = "x";
  Lkp->GetInvName(VarNull(), s);
  EXPECT_TRUE(s.isEmpty());
  Lkp->GetRqstStatName(5, s);
  EXPECT_EQ(s, "Закрыта");
  Lkp->GetQstnGrpName(9, s);
  EXPECT_EQ(s, "Курение");
  Lkp->GetMdEdctnTpName(3, s);
  EXPECT_EQ(s, "Естественные науки");
  for (const auto& [id, name] : {std::pair<QVariant, const char*>{2, "Со страховой компанией"}, {4, "С ЛПУ"},
                                 {5, ""}, {VarNull(), ""}}) {
    Lkp->GetCntrctTpName(id, s);
    EXPECT_EQ(s, QString::fromUtf8(name)) << id.toString().toStdString();
  }
  Lkp->GetQstnName(1, s);
  EXPECT_EQ(s, "Говорил ли Вам врач, что у Вас повышенное артериальное давление?");
  Lkp->GetQstnName(999, s);
  EXPECT_TRUE(s.isEmpty());
  Lkp->GetIndcExmName(2, s);
  EXPECT_EQ(s, "Консультация проктолога");
  Lkp->GetIndcExmName(VarNull(), s);
  EXPECT_TRUE(s.isEmpty());
}

TEST_F(DMLookupTest, PodrDescrReadsTheDatabase) {
  ExecCommitted({"INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (7, 1, '01.02', 'Терапия')"});
  QString s;
  Lkp->GetPodrDescr(7, s);
  EXPECT_EQ(s, "01.02, Терапия");
  Lkp->GetPodrDescr(8, s);
  EXPECT_EQ(s, ", ");
  Lkp->GetPodrDescr(VarNull(), s);
  EXPECT_TRUE(s.isEmpty());
}

TEST_F(DMLookupTest, Fillers) {
  TStringList items(true);
  Lkp->FillCntrctTpList(items);
  ASSERT_EQ(items.Count(), 5);
  EXPECT_TRUE(items.Strings(0).isEmpty());
  EXPECT_EQ(static_cast<TCdVar*>(items.Objects(0))->Value.toInt(), 0);
  EXPECT_EQ(items.Strings(1), "1, С юридическим лицом");
  Lkp->FillUslTpList(items);
  EXPECT_EQ(items.Count(), 5);
  EXPECT_EQ(items.Strings(0), "1, Стандартный");

  struct Case { int from, to, step; const char* checked; QStringList texts; QList<bool> checks; };
  const Case cases[] = {{0, 10, 5, "5, 10", {"0", "5", "10"}, {false, true, true}},
                        {10, 0, 5, "", {}, {}},
                        {0, 9, 5, "", {"0", "5"}, {false, false}},
                        {5, 3, 5, "5", {"5"}, {true}}};
  for (const Case& c : cases) {
    TStringList l(true);
    Lkp->FillNmbChLst(c.from, c.to, c.step, c.checked, l);
    ASSERT_EQ(l.Count(), c.texts.size()) << c.from << "-" << c.to;
    for (int i = 0; i < l.Count(); ++i) {
      EXPECT_EQ(l.Strings(i), c.texts[i]);
      EXPECT_EQ(static_cast<TChLstBxItm*>(l.Objects(i))->Checked, c.checks[i]);
    }
  }
}

TEST_F(DMLookupTest, EnumerationLookupsAndLabStudy) {
  Word k = 9;
  QString c;
  EXPECT_EQ(Lkp->GetSelRTpLookupDS(k, c), Lkp->Table("clDSSelRTp"));
  EXPECT_EQ(k, 0);
  EXPECT_EQ(c, "Вид выборки");
  EXPECT_EQ(Lkp->GetProcSizeLookupDS(k, c), Lkp->Table("clDSProcSize"));
  EXPECT_EQ(c, "Процедура единицы измерения");

  TLabStudy lab;
  QString name;
  lab.GetName(14, name);
  EXPECT_EQ(name, "Клинически");
  lab.GetName(0, name);
  EXPECT_TRUE(name.isEmpty());
  TStringList checked, items(true);
  checked.Add("2");
  checked.Add("14");
  lab.FillChLst(items, &checked);
  ASSERT_EQ(items.Count(), 14);
  EXPECT_TRUE(static_cast<TChLstBxItm*>(items.Objects(1))->Checked);
  EXPECT_FALSE(static_cast<TChLstBxItm*>(items.Objects(0))->Checked);
  EXPECT_EQ(lab.clDSLabStudy()->objectName(), "clDSLabStudy");
}

}  // namespace
