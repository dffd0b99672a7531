// The visit tree as the exchange loads post it: visit, services, diagnoses
// and special cases found or inserted under the found keys; the case
// editor's update-only form; the special-case look-up.
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnOperation.h"
#include "UnUsl.h"
#include "UnVisitDS.h"
#include "UnVisitMed.h"
#include "UnVisitUslSpcOccur.h"
#include "VarUtils.h"
#include "XMLDocument.h"

#include <memory>

namespace {
// BuildVisit dates its visits with this day, and the period rows in SetUp are laid out around it:
// one code 9 row ends the day before, the next begins on it. Moving the day changes which row the
// look-up finds and no longer matches the literal 10.03.2024 in the log, SQL and XML texts.
const QDate cVisTreeDay(2024, 3, 10);

// Reference rows are committed once per test in SetUp, while the tests that post open the write
// transaction themselves, read the result inside it and roll it back. BuildVisit gives the input,
// Tree the stored result as one text.
class VisitTreeTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Rows 2 and 3 share code 9 with adjoining periods, so only the date tells them apart; row 1
    // has a NULL end and stays open. All three belong to service type 1, which lets a look-up for
    // type 2 fail.
    ExecCommitted({"INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, "
                   "USLTP_ID) VALUES (1, '12', 'Открытый', '01.01.2020', NULL, 1)",
                   "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, "
                   "USLTP_ID) VALUES (2, '9', 'Закрытый', '01.01.2020', '09.03.2024', 1)",
                   "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, "
                   "USLTP_ID) VALUES (3, '9', 'Новый', '10.03.2024', NULL, 1)",
                   "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A01.01.001', 'Сбор', "
                   "'01.01.2012')"});
    FQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The query was built on DtMdObj(), so it goes before the base fixture is torn down.
    FQry.reset();
    DbTest::TearDown();
  }
  // Reads through a write query, so rows that Post has written but nobody has committed are
  // visible to the checks.
  QVariant Value(const QString& sql) { return QryGetValue(FQry->IBqryWrite1(), sql, 0); }

  // A visit of patient 900 with two services (20 plain, 21 with operation
  // 7), each with a diagnosis, the first with special case 12.
  std::unique_ptr<TVisMd> BuildVisit() {
    // No visit, service or diagnosis key is set here, so two calls give equal trees without ids;
    // any id seen after Post was found or assigned by it.
    auto vis = std::make_unique<TVisMd>(DtMdObj());
    vis->SetPrsId(900);
    vis->SetVisDt(cVisTreeDay);
    vis->SetMdPrsSetId(44);
    vis->SetLpuId(5);
    vis->SetPodrId(31);
    vis->SetPrsCrdNmb("К-1");
    for (int usl : {20, 21}) {
      TVisUslLst* lst = vis->VisUslLst();
      auto* vu = static_cast<TVisUsl*>(lst->GetItem(lst->AddNew(DtMdObj())));
      vu->SetUslId(usl);
      vu->SetTppCd(1);
      vu->SetQty(1.5);
      vu->SetCnt(2);
      vu->SetUetCnt(3);
      // The two services differ in this quantity as well as in code, so values swapped between the
      // rows would show up in Tree.
      vu->SetUetQtty(usl == 20 ? 0.75 : 1.25);
      if (usl == 21) vu->Oper()->SetId(7);
      auto* ds = static_cast<TVisDS*>(vu->DSLst()->GetItem(vu->DSLst()->AddNew(DtMdObj())));
      ds->SetDsunCd(usl == 20 ? "J06.9" : "K02.1");
      ds->SetDstpCd(1);
      if (usl == 20) {
        auto* sc = static_cast<TVisUslSpcOccur*>(vu->SpcOccurLst()->GetItem(vu->SpcOccurLst()->AddNew(DtMdObj())));
        sc->SpcOccur()->SetCd("12");
        // Turns code 12 into id 1, which Tree later shows as the last field. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(sc->SpcOccur()->FindByCdOnDate(1, cVisTreeDay)) << sc->SpcOccur()->LastError().toStdString();
      }
    }
    return vis;
  }
  QString Tree() {
    // Gives one entry per service and diagnosis, ordered by service code. The inner joins drop a
    // service without a diagnosis, while the left join keeps one without a special case as 0. No
    // visit is filtered out, so a duplicate visit or child lengthens the text.
    return Value("SELECT LIST(R, '|') FROM (SELECT V.PRS_CD || ':' || U.USL_CD || ':' || COALESCE(U.OPER_ID, 0) || ':' || "
                 "U.VISUSL_QTY || ':' || U.VISUSL_CNT || ':' || U.VISUSL_UET_CNT || ':' || U.VISUSL_UET_QTTY || ':' || "
                 "D.DSUN_CD || ':' || COALESCE(S.SPCOCCUR_ID, 0) AS R FROM VISITMED V JOIN VISITUSL U ON U.VISMD_CD = "
                 "V.VISMD_CD JOIN VISITDS D ON D.VISUSL_ID = U.VISUSL_ID LEFT JOIN VISUSLSPCOCCUR S ON S.VISUSL_ID = "
                 "U.VISUSL_ID ORDER BY U.USL_CD)")
        .toString();
  }
  std::unique_ptr<TDtMdQry> FQry;
};
}  // namespace

TEST_F(VisitTreeTest, PostWritesTheTreeOnceAndARepeatTakesTheFoundKeys) {
  TStringList log;
  DtMdObj()->IBTrWrite()->StartTransaction();
  auto first = BuildVisit();
  ASSERT_TRUE(first->Post(&log)) << first->LastError().toStdString();
  const QString tree = "900:20:0:1.50:2:3:0.75:J06.9:1|900:21:7:1.50:2:3:1.25:K02.1:0";
  EXPECT_EQ(Tree(), tree);
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Strings(0), "  VISMED: Id пациента: 900, Дата: 10.03.2024, Врач: ");
  // BuildVisit never sets the rehabilitation flag, and it is stored as 0, not NULL; a NULL would
  // turn the whole concatenation into NULL.
  EXPECT_EQ(Value("SELECT PODR_ID || '/' || PRSCRD_NMB || '/' || VISMD_REHAB FROM VISITMED").toString(), "31/К-1/0");

  // The same tree again: nothing inserted, every child under the stored key.
  auto again = BuildVisit();
  // Runs in the same open transaction, so the rows to be found are the uncommitted ones of the
  // first Post. The log stays at one line because the visit is not inserted again.
  ASSERT_TRUE(again->Post(&log)) << again->LastError().toStdString();
  EXPECT_EQ(Tree(), tree);
  EXPECT_EQ(log.Count(), 1);
  EXPECT_EQ(again->Id(), first->Id());
  for (int i = 0; i < 2; ++i) {
    auto* a = static_cast<TVisUsl*>(again->VisUslLst()->GetItem(i));
    auto* f = static_cast<TVisUsl*>(first->VisUslLst()->GetItem(i));
    EXPECT_EQ(a->Id(), f->Id());
    EXPECT_EQ(a->OwnerId(), first->Id());
    EXPECT_EQ(a->DSLst()->GetItem(0)->Id(), f->DSLst()->GetItem(0)->Id());
    EXPECT_EQ(a->DSLst()->GetItem(0)->OwnerId(), f->Id());
  }
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(VisitTreeTest, LoadKeepsValuesForNullColumnsAndListsTopLevelServices) {
  // Row 601 hangs under 600 through VISUSL_ID_PAR and carries an operation instead of a service
  // code. PODR_ID is NULL while PRFMD_ID is filled, so the two values set before the load end
  // differently: 31 stays, 12 becomes 97.
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, VISMD_REHAB, PODR_ID, PRFMD_ID) "
                 "VALUES (60, 900, '10.03.2024', 44, 5, 1, NULL, 97)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD) VALUES (600, 60, 20)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, VISUSL_ID_PAR, OPER_ID) VALUES (601, 60, NULL, 600, 7)"});
  TVisMd vis(DtMdObj());
  vis.SetPodrId(31);
  vis.SetPrfMdId(12);
  vis.SetId(60);
  vis.AddDetail(odVisitUsl);
  ASSERT_TRUE(vis.Load()) << vis.LastError().toStdString();
  EXPECT_EQ(vis.PodrId(), 31);  // NULL column: the value stays
  EXPECT_EQ(vis.PrfMdId(), 97);
  EXPECT_EQ(vis.PrsId(), 900);
  EXPECT_TRUE(vis.Rehab());
  EXPECT_EQ(vis.VisDt().date(), cVisTreeDay);
  ASSERT_EQ(vis.VisUslLst()->Count(), 1);  // the operation row is under the service
  EXPECT_EQ(vis.VisUslLst()->GetItem(0)->Id(), 600);
  EXPECT_EQ(static_cast<TVisUsl*>(vis.VisUslLst()->GetItem(0))->UslId(), 20);

  // The case editor's list takes every row and binds them to the case.
  ExecCommitted({"INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (77, 900)"});
  TVisMdLst lst(true, DtMdObj());
  // The owner of this list is the patient, not a case: 900 is the PRS_CD of visit 60.
  lst.SetOwnerId(900);
  ASSERT_TRUE(lst.LoadAll()) << lst.LastError().toStdString();
  ASSERT_EQ(lst.Count(), 1);
  auto* edited = static_cast<TVisMd*>(lst.GetItem(0));
  ASSERT_EQ(edited->VisUslLst()->Count(), 2);
  for (int i = 0; i < 2; ++i) static_cast<TVisUsl*>(edited->VisUslLst()->GetItem(i))->SetPrsSlId(77);
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(lst.PostAll(nullptr)) << lst.LastError().toStdString();
  // Total rows, then rows bound to case 77. Inserting copies would raise the first number above 2;
  // skipping the operation row would give 2/1.
  EXPECT_EQ(Value("SELECT COUNT(*) || '/' || SUM(IIF(PRSSL_ID = 77, 1, 0)) FROM VISITUSL").toString(), "2/2");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITMED").toInt(), 1);
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(VisitTreeTest, AFailingServiceStopsThePostAndShowsItsError) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  auto vis = BuildVisit();
  // A diagnosis code wider than the column: the insert of the diagnosis fails.
  static_cast<TVisDS*>(static_cast<TVisUsl*>(vis->VisUslLst()->GetItem(0))->DSLst()->GetItem(0))->SetDsunCd("J06.9-TOO-LONG");
  // Must exist before Post to catch the message. Exactly one is expected, so the outer levels pass
  // the error up without showing it again.
  MsgRecorder shown;
  EXPECT_FALSE(vis->Post(nullptr));
  EXPECT_FALSE(vis->LastError().isEmpty());
  ASSERT_EQ(shown.Texts().size(), 1);
  EXPECT_EQ(shown.Last(), vis->LastError());
  // The second service was not written after the failure.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM VISITUSL WHERE USL_CD = 21").toInt(), 0);
  DtMdObj()->IBTrWrite()->Rollback();
}

TEST_F(VisitTreeTest, SpcOccurFindByCdOnDate) {
  struct {
    const char* Cd;
    QDate Date;
    bool Ok;
    int Id;
  } const cases[] = {
      {"12", cVisTreeDay, true, 1},             // open period
      {"9", QDate(2024, 3, 9), true, 2},        // last day of a closed period
      {"9", cVisTreeDay, true, 3},              // the next period
      {"9", QDate(2019, 12, 31), false, -1},    // before every period
      {"77", cVisTreeDay, false, -1},           // unknown code
      {"", cVisTreeDay, true, -1},              // empty: nothing looked up
  };
  for (const auto& c : cases) {
    TSpcOccur sc(DtMdObj());
    sc.SetCd(c.Cd);
    // True does not mean found: an empty code also returns true and leaves the id at -1, so the id
    // has to be checked as well.
    EXPECT_EQ(sc.FindByCdOnDate(1, c.Date), c.Ok) << c.Cd;
    EXPECT_EQ(sc.Id(), c.Id) << c.Cd;
    if (!c.Ok) {
      EXPECT_EQ(sc.LastError(), QStringLiteral("Значение: '%1' не найдено в справочнике 'Особый случай'").arg(c.Cd));
    }
  }
  TSpcOccur other(DtMdObj());
  other.SetCd("12");
  // Code 12 is valid on this day, but its row belongs to type 1, so the type alone makes the
  // look-up fail.
  EXPECT_FALSE(other.FindByCdOnDate(2, cVisTreeDay));  // another service type
}

TEST_F(VisitTreeTest, XmlReadsTheTreeAndWritesTheVisit) {
  // Fills the caller's visit and returns the load result. The document is local and gone on
  // return, so the later checks rest on what the visit itself holds.
  const auto read = [this](const QString& operCd, TVisMd& vis) {
    TXMLDocument doc;
    doc.LoadFromBytes(QStringLiteral("<VisMdObj><PRS_ID>900</PRS_ID><VIS_DT>10.03.2024</VIS_DT><PODR_ID>31</PODR_ID>"
                                     "<MDPRSSET_ID>44</MDPRSSET_ID><LPU_ID>5</LPU_ID><VISMD_REHAB>1</VISMD_REHAB><VisUslLst>"
                                     "<VisUslObj><USL_ID>20</USL_ID><TPP_ID>1</TPP_ID><VISUSL_QTTY>1.5</VISUSL_QTTY>"
                                     "<OPER_CD>%1</OPER_CD><VisDSLst><VisDSObj><DSUN_CD>J06.9</DSUN_CD><DSTP_ID>2</DSTP_ID>"
                                     "<DSCH_ID>3</DSCH_ID></VisDSObj></VisDSLst></VisUslObj></VisUslLst></VisMdObj>")
                          .arg(operCd)
                          .toUtf8());
    return vis.LoadFromXml(XmlDocNode(doc, QStringLiteral("VisMdObj")));
  };
  TVisMd vis(DtMdObj());
  ASSERT_TRUE(read("A01.01.001", vis)) << vis.LastError().toStdString();
  EXPECT_EQ(vis.PrsId(), 900);
  EXPECT_EQ(vis.PodrId(), 31);
  EXPECT_TRUE(vis.Rehab());
  ASSERT_EQ(vis.VisUslLst()->Count(), 1);
  auto* vu = static_cast<TVisUsl*>(vis.VisUslLst()->GetItem(0));
  EXPECT_EQ(vu->UslId(), 20);
  EXPECT_DOUBLE_EQ(vu->Qty(), 1.5);
  // The XML names the operation by code only; the load resolves A01.01.001 to id 7 through the row
  // from SetUp.
  EXPECT_EQ(vu->Oper()->Id(), 7);
  ASSERT_EQ(vu->DSLst()->Count(), 1);
  auto* ds = static_cast<TVisDS*>(vu->DSLst()->GetItem(0));
  EXPECT_EQ(ds->DsunCd(), "J06.9");
  EXPECT_EQ(ds->DstpCd(), 2);
  EXPECT_EQ(ds->DschCd(), 3);

  TXMLDocument out;
  vis.SetXmlName("VisMdObj");
  ASSERT_TRUE(vis.SaveToXml(XmlDocNode(out, QStringLiteral("VisMdLst"))));
  TXmlNode* saved = XmlFirstChild(XmlDocNode(out, QStringLiteral("VisMdLst")));
  QStringList names;
  for (TXmlNode* c = XmlFirstChild(saved); c; c = XmlNextSibling(c)) names << XmlNodeName(c) + "=" + XmlNodeText(c);
  // The order of the elements counts, as they are compared as one text. The department 31 and the
  // services were read above but are not among the elements written.
  EXPECT_EQ(names.join(";"), "PRS_ID=900;VIS_DT=10.03.2024;MDPRSSET_ID=44;LPU_ID=5;VISMD_REHAB=1");

  TVisMd bad(DtMdObj());
  // One unknown operation code inside a service fails the load of the whole visit, and the error
  // text is available on the visit itself.
  EXPECT_FALSE(read("B99.99.999", bad));
  EXPECT_EQ(bad.LastError(), "Значение B99.99.999 поля 'Медицинская услуга' не найдено в справочнике 'Номенклатура медицинских "
                             "услуг (V001)'");
}
