// Services, their operation and department links, and service groups.
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "StrList.h"
#include "UnOperation.h"
#include "UnPodr.h"
#include "UnUsl.h"
#include "UnUslGrp.h"
#include "UnUslOperation.h"
#include "UnUslPodr.h"
#include "VarUtils.h"

#include <QTemporaryDir>

namespace {
// Covers how a service is stored, found, loaded and copied, and how a service group is checked and
// listed. Rows are mostly prepared by SQL, the objects then work on them, and the outcome is read
// back by SQL or from the objects. The longest path exports a service with its operation links to
// an XML file, imports it into a new list and posts the links to two services. Results written in
// a transaction opened by a test become visible to the read query only after its commit.
class UslTest : public DbTest {
protected:
  QVariant Value(const QString& sql) {
    TDtMdQry qry(nullptr, DtMdObj());
    return QryGetValue(qry.IBqryRead1(), sql, 0);
  }
};
}  // namespace

TEST_F(UslTest, InsertAndFindAtRoot) {
  TUsl usl(DtMdObj());
  usl.SetCde("01");
  usl.SetName(QString(130, QChar(0x0423)));
  // In the browse state Save looks for the service first and inserts it only if it is absent.
  usl.SetDataSetState(dssBrowse);
  ASSERT_TRUE(usl.Save()) << usl.LastError().toStdString();
  EXPECT_TRUE(usl.Inserted());
  EXPECT_TRUE(Value(QString("SELECT USL_ID_PAR FROM USL WHERE USL_CD = %1").arg(usl.Id())).isNull());
  EXPECT_EQ(Value(QString("SELECT CHAR_LENGTH(USL_NAME) FROM USL WHERE USL_CD = %1").arg(usl.Id())).toInt(), 130);
  // The short name was not set, so it is made from the full name and cut from 130 to 128
  // characters.
  EXPECT_EQ(Value(QString("SELECT CHAR_LENGTH(USL_NAME_SH) FROM USL WHERE USL_CD = %1").arg(usl.Id())).toInt(), 128);

  TUsl again(DtMdObj());
  again.SetCde("01");
  again.SetName("Другая");
  ASSERT_TRUE(again.Save());
  // Code 01 is taken, so Save succeeds without writing, the other name is dropped and the id stays
  // at -1. Callers must check Inserted before using the id.
  EXPECT_FALSE(again.Inserted());
  EXPECT_EQ(again.Id(), -1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM USL").toInt(), 1);
}

TEST_F(UslTest, LoadWithDetailsAndPodrIdList) {
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_EXT, USLGRP_CD, USL_IS_TELE) VALUES (7, '07', 'Услуга', 'E7', 2, 1)",
                 "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (1, 7, 3, '01.01.2024')",
                 "INSERT INTO USLPODR (USLPODR_ID, USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (2, 7, 7, '01.01.2024')"});
  TUsl missing(DtMdObj());
  missing.SetId(99);
  EXPECT_FALSE(missing.LoadWithDetails());
  EXPECT_EQ(missing.LastError(), "Услуга с Id: 99 не найдена!");

  TUsl usl(DtMdObj());
  usl.SetId(7);
  ASSERT_TRUE(usl.LoadWithDetails());
  QString ids;
  usl.GetPodrIdList(ids);
  EXPECT_EQ(ids, "");  // no details asked
  EXPECT_EQ(usl.UslGrpCd(), 2);
  EXPECT_TRUE(usl.IsTele());
  // The row gives no value for this, so 10 is the default.
  EXPECT_EQ(usl.MmCnt(), 10);
  // Details are loaded only when asked for before the load, hence the second LoadWithDetails on
  // the same object.
  usl.AddDetail(odUslPodr);
  ASSERT_TRUE(usl.LoadWithDetails()) << usl.LastError().toStdString();
  usl.GetPodrIdList(ids);
  EXPECT_EQ(ids, "3, 7");
}

TEST_F(UslTest, OperationLinksThroughXml) {
  // Both services carry the code EXT-1, but only the first has a link. Dates are day first:
  // 01.02.2024 is 1 February, as checked after the import.
  ExecCommitted({"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.01.001', 'Сбор', '01.01.2012')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_EXT, USL_LEV) VALUES (1, '01', 'Источник', 'EXT-1', 0)",
                 "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1000, 1, 1, '01.02.2024')",
                 "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_EXT, USL_LEV) VALUES (2, '02', 'Приемник', 'EXT-1', 0)"});
  QTemporaryDir dir;
  {
    // The block ends the exporting list and query before the import, so what follows comes from
    // the file alone.
    TUslLst lst(true, DtMdObj());
    lst.SetXmlFileName("USL");
    TDtMdQry qry(nullptr, DtMdObj());
    QString err;
    TIBQuery* q = QryOpenSql(qry.IBqryRead1(), "SELECT * FROM USL WHERE USL_CD = 1 ORDER BY USL_LEV", err);
    ASSERT_TRUE(q) << err.toStdString();
    for (; !q->Eof(); q->Next()) {
      TObjModel* item = lst.GetItem(lst.AddNew(DtMdObj()));
      // Must come before LoadFromDataSet, or the links would not be loaded and exported.
      item->AddDetail(odUslOperation);
      ASSERT_TRUE(item->LoadFromDataSet(q)) << item->LastError().toStdString();
    }
    q->Close();
    ASSERT_TRUE(lst.SaveToXmlFile(dir.path())) << lst.LastError().toStdString();
  }
  TUslLst in(true, DtMdObj());
  in.SetXmlFileName("USL");
  ASSERT_TRUE(in.LoadFromXmlFile(dir.path())) << in.LastError().toStdString();
  ASSERT_EQ(in.Count(), 1);
  auto* usl = static_cast<TUsl*>(in.GetItem(0));
  EXPECT_EQ(usl->CdExt(), "EXT-1");
  ASSERT_EQ(usl->OperLst()->Count(), 1);
  auto* link = static_cast<TUslOper*>(usl->OperLst()->GetItem(0));
  EXPECT_EQ(link->Oper()->Id(), 1);
  EXPECT_EQ(link->DtBeg(), QDate(2024, 2, 1));

  // Every service with the same external code gets the links; existing ones stay.
  DtMdObj()->IBTrWrite()->StartTransaction();
  // The same link objects serve both services, so owner, id and state are set anew on each pass.
  // With id -1 and the browse state the post looks for an equal link first: service 1 has it and
  // keeps one row, service 2 gets a new one.
  for (int uslCd : {1, 2}) {
    for (int i = 0; i < usl->OperLst()->Count(); ++i) {
      TObjModel* l = usl->OperLst()->GetItem(i);
      l->SetOwnerId(uslCd);
      l->SetId(-1);
      l->SetDataSetState(dssBrowse);
    }
    ASSERT_TRUE(usl->OperLst()->PostAll(nullptr)) << usl->OperLst()->LastError().toStdString();
  }
  DtMdObj()->IBTrWrite()->Commit();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM USLOPERATION WHERE USL_ID = 1").toInt(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM USLOPERATION WHERE USL_ID = 2 AND OPER_ID = 1 AND USLOPER_DT_BEG = '01.02.2024'").toInt(), 1);
}

TEST_F(UslTest, UslGrpValidateAndFillStrings) {
  ExecCommitted({"INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL) VALUES (1, 'Стационар', 1, 0)",
                 "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL) VALUES (2, 'Дневной', 0, 1)"});
  TUslGrp grp(DtMdObj());
  TUslGrpLookup res;
  // The first argument makes the code required: an empty code passes with false and is refused
  // with true.
  EXPECT_TRUE(grp.ValidateCode(false, res));
  EXPECT_FALSE(grp.ValidateCode(true, res));
  EXPECT_EQ(grp.LastError(), "Не указано значение поля 'Грп усл'");
  grp.SetId(5);
  ASSERT_TRUE(grp.Load());
  // Load returns true for the absent code 5, so only Found shows the miss, and ValidateCode then
  // gives a different message from the one for an empty code.
  EXPECT_FALSE(grp.Found());
  EXPECT_FALSE(grp.ValidateCode(true, res));
  EXPECT_EQ(grp.LastError(), "Значение поля 'Грп усл' не найдено в справочнике 'Группа услуг'");
  EXPECT_TRUE(res.UslGrpId.isNull());
  grp.SetId(2);
  // There is no Load call after the new id, so ValidateCode fetches the name and flags itself.
  ASSERT_TRUE(grp.ValidateCode(true, res));
  EXPECT_EQ(res.UslGrpId.toInt(), 2);
  EXPECT_EQ(res.UslGrpName.toString(), "Дневной");
  EXPECT_FALSE(res.FirstLastOneDay);
  EXPECT_TRUE(res.PrsCsDtSel);

  TUslGrpLst lst(true, DtMdObj());
  ASSERT_TRUE(lst.LoadFromDataSet()) << lst.LastError().toStdString();
  TStringList strings(true);
  ASSERT_TRUE(lst.FillStrings(true, strings));
  // Two groups plus the blank first line asked for by the true argument. That line carries -1 as
  // its value, so a choice of nothing can be told from a real code.
  ASSERT_EQ(strings.Count(), 3);
  EXPECT_EQ(strings.Strings(0), "");
  EXPECT_EQ(static_cast<TObjVar*>(strings.Objects(0))->Value.toInt(), -1);
  EXPECT_EQ(strings.Strings(1), "1, Стационар");
  EXPECT_EQ(static_cast<TObjVar*>(strings.Objects(2))->Value.toInt(), 2);
}
