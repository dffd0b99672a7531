// The case object: load, XML, post with its details, the report of missing
// template services, the dispensary state of a diagnosis, referral values.
#include "CasesFixture.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "MsgRecorder.h"
#include "StrList.h"
#include "UnMedExmTp.h"
#include "UnPersSluch.h"
#include "UnPersSluchMdExmTp.h"
#include "UnPersSluchSpcOccur.h"
#include "UnPersSluchUsl.h"
#include "UnTmplMedExm.h"
#include "UnUsl.h"
#include "UnVisitMed.h"
#include "UnVisitUslSpcOccur.h"
#include "VarUtils.h"
#include "XMLDocument.h"

#include <gtest/gtest.h>

namespace {
// Case 50 of patient 1 with two kinds and two services. Only kind 3 has a RSLTOBR_ID, and only
// service 31 is marked as executed and priced. Columns left out of the case row, such as that of
// the contract annex, stay null.
const QStringList cCase = {
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, RSLTOBR_ID) VALUES (3, 'Первичный', 301)",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (7, 'Периодический')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_BEG, PRSSL_DT_END, PRSSL_DT_CREATE, LPU_ID, PODR_ID, TPP_CD, USL_CD, "
    "USLTP_ID, VISGL_ID, PRSSL_USL_PAY) VALUES (50, 1, '01.03.2024', '20.03.2024', '01.03.2024 10:30:00', 2, 4, 1, 900, 6, "
    "12, 1)",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 3)",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 7)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (31, 'U31', 'Первая')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (32, 'U32', 'Вторая')",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE) VALUES (1, 50, 31, 1, 10.5)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_PRICE) VALUES (2, 50, 32, 0, 0)",
};

class PrsSlTest : public CasesTest {
protected:
  // The text is put straight after FROM, so a caller can add a condition to the table name, as in
  // "VISITUSL WHERE PRSSL_ID IS NOT NULL".
  int Count(const QString& table) { return Value("SELECT COUNT(*) FROM " + table).toInt(); }
};
}  // namespace

TEST_F(PrsSlTest, CaseKindsAsText) {
  TPrsSlMdExmTpLst kinds(true, DtMdObj());
  // Starts non-empty to show that the getters overwrite the text even when the list has nothing to
  // give.
  QString text = "x";
  kinds.GetDescr(text);
  EXPECT_EQ(text, "");
  kinds.GetIdList(text);
  EXPECT_EQ(text, "");
  kinds.SetIdList("3, 7");
  ASSERT_EQ(kinds.Count(), 2);
  EXPECT_EQ(kinds.Kind(0)->Id(), 3);
  EXPECT_EQ(kinds.Kind(1)->Id(), 7);
  kinds.GetIdList(text);
  EXPECT_EQ(text, "3, 7");
  // A part that is not a number raises an exception; it is not skipped.
  EXPECT_THROW(kinds.SetIdList("3, x"), EConvertError);

  // Read with the kinds' names; a kind the case lacks loads as nothing.
  ExecCommitted({"INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME, VISGL_CD, DSPTP_ID) VALUES (3, 'Первичный', 12, 'ОН1')",
                 "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (7, 'Периодический')",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 7)",
                 "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (50, 3)"});
  // The owner of this list is the case, and it has to be set before loading. The load replaces the
  // two entries made from text. Kind 3 comes first although its link was inserted last.
  kinds.SetOwnerId(50);
  ASSERT_TRUE(kinds.LoadFromDataSet()) << kinds.LastError().toStdString();
  kinds.GetDescr(text);
  EXPECT_EQ(text, "3, Первичный; 7, Периодический");
  EXPECT_EQ(kinds.Kind(0)->VisGlCd(), 12);
  EXPECT_EQ(kinds.Kind(0)->DspTpId(), "ОН1");
  // A null VISGL_CD is read as -1.
  EXPECT_EQ(kinds.Kind(1)->VisGlCd(), -1);
  TPrsSlMdExmTp absent(DtMdObj());
  absent.SetOwnerId(50);
  absent.MdExmTp()->SetId(9);
  // Case 50 has no link to kind 9. That is no error: Load returns true and the id set beforehand
  // stays.
  EXPECT_TRUE(absent.Load());
  EXPECT_EQ(absent.MdExmTp()->Id(), 9);
}

TEST_F(PrsSlTest, LoadTakesTheRowItsKindsWithNamesAndItsServices) {
  ExecCommitted(cCase);
  TPrsSl sl(DtMdObj());
  sl.SetId(50);
  // Details are loaded only for the lists asked for, so AddDetail comes before Load. The object
  // loaded from a dataset further down asks for none and ends with no kinds, although the same
  // case has two.
  sl.AddDetail(odPersSluchMdExmTp);
  sl.AddDetail(odPersSluchUsl);
  ASSERT_TRUE(sl.Load()) << sl.LastError().toStdString();
  EXPECT_EQ(sl.PrsCd(), 1);
  EXPECT_EQ(sl.LpuId(), 2);
  EXPECT_EQ(sl.PodrId().toInt(), 4);
  EXPECT_EQ(sl.UslCd(), 900);
  EXPECT_EQ(sl.UslTpId(), 6);
  EXPECT_TRUE(sl.UslPay());
  EXPECT_EQ(sl.DtCreate().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
  EXPECT_TRUE(VarIsNull(sl.CntrctAnnxId()));
  QString text;
  sl.MdExmTpLst()->GetDescr(text);
  EXPECT_EQ(text, "3, Первичный; 7, Периодический");
  // This value comes from the row of the kind itself, not from the link between case and kind.
  EXPECT_EQ(sl.MdExmTpLst()->Kind(0)->RsltObrId(), 301);
  ASSERT_EQ(sl.UslLst()->Count(), 2);
  auto* first = static_cast<TPrsSlUsl*>(sl.UslLst()->GetItem(0));
  EXPECT_EQ(first->Usl()->Id(), 31);
  EXPECT_TRUE(first->UslExec());
  EXPECT_DOUBLE_EQ(first->Price(), 10.5);
  // The template group depends on the case having a single kind. This case has 3 and 7, so the
  // service gets -1.
  EXPECT_EQ(first->TmplMdExm()->GrpNmb(), -1);  // two kinds: no group
  sl.GetDescr(text);
  EXPECT_EQ(text, "  PERSSLUCH: Id ЗС: 50, Id пациента: 1, DS: , Дата нач: 01.03.2024 Дата кон: 20.03.2024");

  // A dataset with some of the columns: the others stay.
  TPrsSl part(DtMdObj());
  // A marker value: the row in the database has 2, but the query does not select LPU_ID. Finding 9
  // after the load shows that a column absent from the dataset leaves its field alone, and DtBeg
  // stays null for the same reason.
  part.SetLpuId(9);
  TDtMdQry qry(nullptr, DtMdObj());
  QString err;
  TIBQuery* q = QryOpenSql(qry.IBqryRead1(), "SELECT PRSSL_ID, PRS_CD, PRSSL_DT_END FROM PERSSLUCH", err);
  ASSERT_TRUE(q) << err.toStdString();
  ASSERT_TRUE(part.LoadFromDataSet(q)) << part.LastError().toStdString();
  EXPECT_EQ(part.Id(), 50);
  EXPECT_EQ(part.PrsCd(), 1);
  EXPECT_EQ(part.DtEnd().toDate(), QDate(2024, 3, 20));
  EXPECT_EQ(part.LpuId(), 9);
  EXPECT_TRUE(VarIsNull(part.DtBeg()));
  EXPECT_EQ(part.MdExmTpLst()->Count(), 0);
}

TEST_F(PrsSlTest, LoadFromXmlTakesTheCaseWithKindsAndServices) {
  TXMLDocument doc;
  TXmlNode* root = XmlDocNode(doc, "PrsSlObj");
  // Some node names differ from the columns of the table: PRS_ID fills PrsCd, TPP_ID fills TppCd
  // and USL_ID fills UslCd.
  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"PRSSL_ID", "77"}, {"PRS_ID", "5"}, {"PRSSL_DT_BEG", "01.02.2024"}, {"PRSSL_DT_END", "05.02.2024"},
           {"LPU_ID", "2"}, {"TPP_ID", "1"}, {"USL_ID", "900"}, {"PRSSL_USL_PAY", "1"}})
    XmlAddChild(root, name, text);
  TXmlNode* kinds = XmlAddChild(root, "PrsSlMdExmTpLst");
  // ID_MIN stands among the items of a list node. The checks for a single kind and a single
  // service show that it is not taken for an item.
  XmlAddChild(kinds, "ID_MIN", "0");
  XmlAddChild(XmlAddChild(kinds, "PrsSlMdExmTpObj"), "MDEXMTP_ID", "3");
  TXmlNode* usls = XmlAddChild(root, "PrsSlUslLst");
  XmlAddChild(usls, "ID_MIN", "0");
  TXmlNode* usl = XmlAddChild(usls, "PrsSlUslObj");
  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"USL_ID", "31"}, {"PRSSLU_USL_EXEC", "1"}, {"PRSSLU_USL_PAY", "0"}, {"PRSSLU_USL_SRCE", "3"}, {"PRSSLU_PRICE", "12.25"}})
    XmlAddChild(usl, name, text);

  TPrsSl sl(DtMdObj());
  // The name matches that of the root node and is set before loading; it must still be the same
  // afterwards.
  sl.SetXmlName("PrsSlObj");
  ASSERT_TRUE(sl.LoadFromXml(root)) << sl.LastError().toStdString();
  EXPECT_EQ(sl.Id(), 77);
  EXPECT_EQ(sl.PrsCd(), 5);
  EXPECT_EQ(sl.DtBeg().toDate(), QDate(2024, 2, 1));
  EXPECT_EQ(sl.TppCd(), 1);
  EXPECT_EQ(sl.UslCd(), 900);
  EXPECT_TRUE(sl.UslPay());
  EXPECT_EQ(sl.XmlName(), "PrsSlObj");
  QString ids;
  sl.MdExmTpLst()->GetIdList(ids);
  EXPECT_EQ(ids, "3");
  ASSERT_EQ(sl.UslLst()->Count(), 1);
  auto* u = static_cast<TPrsSlUsl*>(sl.UslLst()->GetItem(0));
  EXPECT_EQ(u->Usl()->Id(), 31);
  EXPECT_EQ(u->UslSrce(), 3);
  EXPECT_DOUBLE_EQ(u->Price(), 12.25);
}

TEST_F(PrsSlTest, PostWritesTheRowThenTheDetailsUnderTheNewCase) {
  // Patient 1 has visit 80 with two unbound services and visit 90 whose only service already
  // belongs to case 5. Visit 95 belongs to patient 2 and its service 96 is unbound. Posting may
  // bind 81 and 82 and must leave 91 and 96 as they are.
  ExecCommitted({"INSERT INTO VISITMED (VISMD_CD, PRS_CD) VALUES (80, 1)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (81, 80)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (82, 80)",
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD) VALUES (90, 1)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID) VALUES (91, 90, 5)",  // bound already
                 "INSERT INTO VISITMED (VISMD_CD, PRS_CD) VALUES (95, 2)",
                 "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (96, 95)"});
  TStringList log;
  {  // empty lists: only the row
    TPrsSl sl(DtMdObj());
    sl.SetPrsCd(2);
    sl.SetLpuId(1);
    sl.SetDtBeg(QDate(2024, 3, 1));
    sl.SetPodrId(VarNull());
    ASSERT_TRUE(InWrite(DtMdObj(), [&] { return sl.Post(&log); })) << sl.LastError().toStdString();
    // No id was set before the post, so the row is inserted as a new case, and the id needed by
    // the checks is read from the object afterwards.
    EXPECT_TRUE(sl.Inserted());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Strings(0), QStringLiteral("  PERSSLUCH: Id ЗС: %1, Id пациента: 2, DS: , Дата нач: 01.03.2024 Дата кон: ").arg(sl.Id()));
    EXPECT_EQ(Count("PERSSLUCH"), 1);
    EXPECT_EQ(Count("PERSSLUCHUSL") + Count("PERSSLUCHMDEXMTP") + Count("PERSSLUCHSPCOCCUR"), 0);
    // The one bound service is 91 from the setup. Service 96 stays unbound although this case is
    // for the same patient 2, because the visit list of the object was never loaded.
    EXPECT_EQ(Count("VISITUSL WHERE PRSSL_ID IS NOT NULL"), 1);
    // In Firebird a null operand makes a whole || chain null. COALESCE therefore gives each column
    // that may be null a mark of its own: '-' for the end date, -1 for the numbers.
    EXPECT_EQ(Value(QStringLiteral("SELECT PRSSL_DT_BEG || '/' || COALESCE(CAST(PRSSL_DT_END AS VARCHAR(10)), '-') || '/' || "
                                   "COALESCE(PODR_ID, -1) || '/' || COALESCE(USL_CD, -1) FROM PERSSLUCH WHERE PRSSL_ID = %1")
                        .arg(sl.Id()))
                  .toString(),
              "2024-03-01/-/-1/-1");
  }
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CDE) VALUES (31, 'U31')",
                 "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (4, '4')"});
  TPrsSl sl(DtMdObj());
  // The owner of the visit list is the patient, not the case. It is loaded before the post because
  // the services bound to the new case are those of the visits in this list.
  sl.VisMdLst()->SetOwnerId(1);
  ASSERT_TRUE(sl.VisMdLst()->LoadAll()) << sl.VisMdLst()->LastError().toStdString();
  ASSERT_EQ(sl.VisMdLst()->Count(), 1);  // visit 90 has no unbound service
  sl.SetPrsCd(1);
  sl.SetLpuId(1);
  sl.SetDtBeg(QDate(2024, 3, 2));
  sl.MdExmTpLst()->SetIdList("3, 7");
  // AddNew returns the index of the new entry and GetItem turns it into the object. The list hands
  // out a base type, hence the cast.
  auto* sp = static_cast<TPrsSlSpcOccur*>(sl.SpcOccurLst()->GetItem(sl.SpcOccurLst()->AddNew(DtMdObj())));
  sp->SpcOccur()->SetId(4);
  auto* u = static_cast<TPrsSlUsl*>(sl.UslLst()->GetItem(sl.UslLst()->AddNew(DtMdObj())));
  u->Usl()->SetId(31);
  u->SetUslSrce(1);
  u->SetPrice(15.5);
  // The log is optional: the first post wrote its line to a list, this one passes none.
  ASSERT_TRUE(InWrite(DtMdObj(), [&] { return sl.Post(nullptr); })) << sl.LastError().toStdString();
  // Read after the post, since the details must carry the id the new row has received.
  const int id = sl.Id();
  // Both unbound services of visit 80 now carry the new case: with id 7 the text would be
  // "81:7,82:7".
  EXPECT_EQ(Value("SELECT LIST(VISUSL_ID || ':' || PRSSL_ID) FROM (SELECT * FROM VISITUSL WHERE VISMD_CD = 80 ORDER BY 1)")
                .toString(),
            QStringLiteral("81:%1,82:%1").arg(id));
  EXPECT_EQ(Value("SELECT LIST(MDEXMTP_ID) FROM (SELECT MDEXMTP_ID FROM PERSSLUCHMDEXMTP WHERE PRSSL_ID = " +
                  QString::number(id) + " ORDER BY 1)")
                .toString(),
            "3,7");
  EXPECT_EQ(Value("SELECT SPCOCCUR_ID FROM PERSSLUCHSPCOCCUR WHERE PRSSL_ID = " + QString::number(id)).toInt(), 4);
  // 15.5 comes back as 15.5000, because the price becomes text with four decimals.
  EXPECT_EQ(Value("SELECT USL_ID || '/' || PRSSLU_USL_SRCE || '/' || PRSSLU_PRICE FROM PERSSLUCHUSL WHERE PRSSL_ID = " +
                  QString::number(id))
                .toString(),
            "31/1/15.5000");
  // A null reads as an empty string, so this service is still unbound.
  EXPECT_EQ(Value("SELECT PRSSL_ID FROM VISITUSL WHERE VISUSL_ID = 96").toString(), "");  // another patient's
}

namespace {
// One service of a case for the missing-services report.
struct TUslCase {
  // Written to the template as the service's group number.
  int Grp;  // -1: not in the template's groups
  // Decides whether a missing service is reported under the required or the optional heading.
  bool Req;
  double Price;
  // True adds a service row that carries the case and the operation tied to this service.
  bool Performed;
};

class MissingTest : public CasesTest {
protected:
  // A case of patient 7 with the kinds and services; its template is that
  // of the first kind. Returns the report lines.
  QStringList Report(int slId, const std::vector<int>& kinds, const std::vector<TUslCase>& usls, bool& ok) {
    QStringList sql{QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, PRSSL_DT_CREATE) VALUES (%1, 7, '01.03.2024')").arg(slId)};
    for (int k : kinds) sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(slId).arg(k);
    // The template's kind, unless the fixture has it.
    sql << QStringLiteral("INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) SELECT %1, 'Вид %1' FROM RDB$DATABASE WHERE NOT EXISTS "
                          "(SELECT 1 FROM MEDEXMTP WHERE MDEXMTP_ID = %1)")
               .arg(kinds.front());
    for (size_t i = 0; i < usls.size(); ++i) {
      // One number serves as the id of the operation, the service and every other row of this
      // entry. The second service of case 5 is 51, shown as U51 and A51. Ten services fit in a
      // case: an eleventh in case 5 would get 60, the first number of case 6.
      const int n = slId * 10 + int(i);
      const TUslCase& u = usls[i];
      sql << QStringLiteral("INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (%1, 'A%1', 'Операция %1', "
                            "'01.01.2012')").arg(n)
          << QStringLiteral("INSERT INTO USL (USL_CD, USL_CDE) VALUES (%1, 'U%1')").arg(n)
          << QStringLiteral("INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (%1, %1, %1, "
                            "'01.01.2020')").arg(n)
          << QStringLiteral("INSERT INTO TMPLMEDEXM (MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ) VALUES (%1, %2, %3, %4)")
                 .arg(kinds.front()).arg(n).arg(u.Grp).arg(u.Req ? 1 : 0)
          << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE) VALUES (%1, %2, %1, %3)")
                 .arg(n).arg(slId).arg(u.Price);
      if (u.Performed)
        sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, PRSSL_ID, OPER_ID) VALUES (%1, %2, %1)").arg(n).arg(slId);
    }
    ExecCommitted(sql);
    TStringList log;
    TPrsSl sl(DtMdObj());
    // The case is not loaded, so the ids the report prints are set by hand: the case as Id and the
    // patient, 7, as owner.
    sl.SetId(slId);
    sl.SetOwnerId(7);
    sl.SetLog(&log);
    // The list of services is owned by the case, unlike the case object itself, whose owner is the
    // patient.
    sl.UslLst()->SetOwnerId(slId);
    ok = sl.UslLst()->LoadAll();
    EXPECT_TRUE(ok) << sl.UslLst()->LastError().toStdString();
    // The report works on the loaded services, so it is not run when loading them has failed.
    ok = ok && sl.ListMissingTmplUsl();
    EXPECT_TRUE(ok) << sl.LastError().toStdString();
    QStringList lines;
    for (int i = 0; i < log.Count(); ++i) lines << log.Strings(i);
    return lines;
  }
};
}  // namespace

// In the third entry the services 30, 31 and 32 share group 1. The first two are missing, but the
// third is required and performed, which settles the group. The report must therefore drop what it
// had already gathered for it. In the last entry the second kind takes the groups away, so nothing
// can be missing.
TEST_F(MissingTest, CasesWithNothingToReport) {
  const struct {
    const char* Name;
    std::vector<int> Kinds;
    std::vector<TUslCase> Usls;
  } cases[] = {
      {"no grouped service", {1}, {{-1, true, 50, false}, {-1, false, 20, false}}},
      {"all performed", {1}, {{1, true, 50, true}, {2, false, 20, true}}},
      {"third, required, performed after two missing", {1}, {{1, true, 10, false}, {1, true, 20, false}, {1, true, 30, true}}},
      {"two kinds: no groups", {1, 2}, {{1, true, 50, false}, {1, false, 20, false}}},
  };
  // Each entry gets a new case id, and with it its own range of row ids, because the rows of
  // earlier entries stay in the database: 10 and 11, then 20 and 21, and so on.
  int slId = 1;
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_EQ(Report(slId++, c.Kinds, c.Usls, ok), QStringList()) << c.Name;
    EXPECT_TRUE(ok) << c.Name;
  }
}

// In case 5 services 50 and 51 of group 2 are missing, while 52 in group 3 is performed and not
// mentioned. The reduction is 100.50 + 20.25 = 120.75, required and optional together. The service
// code is printed only in the required list. Case 6 has no required service, so that heading is
// absent, and with a sum of zero the last line is left out too.
TEST_F(MissingTest, MissingServicesAndTheCostReduction) {
  bool ok = false;
  EXPECT_EQ(Report(5, {1}, {{2, true, 100.5, false}, {2, false, 20.25, false}, {3, false, 7, true}}, ok),
            QStringList({"Код ЗС: 5, Код пациента: 7", "Список обязательных услуг",
                         "Группа: 2; Код услуги: U50, Медиц. услуга: A50, Операция 50, Стоимость: 100.50",
                         "Список необязательных услуг", "Группа: 2; Медиц. услуга: A51, Операция 51, Стоимость: 20.25",
                         "Сумма уменьшения стоимости ЗС: 120.75"}));
  // Missing services that cost nothing reduce nothing.
  EXPECT_EQ(Report(6, {1}, {{4, false, 0, false}}, ok),
            QStringList({"Код ЗС: 6, Код пациента: 7", "Список необязательных услуг",
                         "Группа: 4; Медиц. услуга: A60, Операция 60, Стоимость: 0.00"}));
}

namespace {
class DspStateTest : public CasesTest {
protected:
  // A dispensary record of the patient begun at a visit with that diagnosis.
  void Record(int prs, const char* visDt, const char* ds, const char* endVisit, const char* cause) {
    // The id shared by the visit, the service, the diagnosis and the record: patient 3 gets 30 for
    // all four. One record per patient is the limit, since a second would repeat the ids.
    const int n = prs * 10;
    ExecCommitted({QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (%1, %2, '%3')").arg(n).arg(prs).arg(QString::fromUtf8(visDt)),
                   QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (%1, %1)").arg(n),
                   QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD) VALUES (%1, %1, '%2')").arg(n).arg(QString::fromUtf8(ds)),
                   QStringLiteral("INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END, DSPCS_CD) "
                                  "VALUES (%1, %2, %1, %3, %4)").arg(n).arg(prs).arg(QString::fromUtf8(endVisit), QString::fromUtf8(cause))});
  }
};
}  // namespace

TEST_F(DspStateTest, StateOfTheLatestRecordOfTheDiagnosisOrASimilarOne) {
  // The two pairs name I10 once on the right and once on the left, so that similarity is tested in
  // both directions.
  ExecCommitted({"INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('I11', 'I10')",
                 "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('I10', 'I12')"});
  const struct {
    int Prs;
    const char* VisDt;
    const char* Ds;
    const char* EndVisit;
    const char* Cause;
    qint16 State;
  } cases[] = {
      {1, "01.02.2024", "I10", "NULL", "NULL", 1},            // observed since before the case
      {2, "10.03.2024", "I10", "NULL", "NULL", 2},            // begun on the case begin
      {3, "20.03.2024 16:45:00", "I10", "NULL", "NULL", 2},   // on the end date, later that day
      {4, "21.03.2024", "I10", "NULL", "NULL", -1},           // the day after the end
      {5, "01.02.2024", "I10", "500", "1", 4},
      {6, "01.02.2024", "I10", "600", "2", 6},
      {7, "01.02.2024", "I11", "NULL", "NULL", 1},            // similar, listed as its pair
      {8, "01.02.2024", "I12", "NULL", "NULL", 1},            // similar, listed the other way
      {9, "01.02.2024", "J10", "NULL", "NULL", -1},           // another diagnosis
  };
  // All records are stored before the first lookup, so each lookup has to single out its own
  // patient among nine.
  for (const auto& c : cases) Record(c.Prs, c.VisDt, c.Ds, c.EndVisit, c.Cause);
  TPrsDspMap map(DtMdObj());
  for (const auto& c : cases) {
    TPrsDsp dsp;
    dsp.SetPrsCd(c.Prs);
    // A state that no row expects. Where no record applies, -1 must have been written by the
    // lookup and cannot be a leftover.
    dsp.SetDspState(99);
    QString err = "x";
    // The case runs from 10.03 to 20.03. A record begun before it gives 1, one begun within it 2.
    // The last day counts in full: the visit at 16:45 on the 20th still gives 2, the one on the
    // 21st -1. With an end visit, cause 1 gives 4 and cause 2 gives 6.
    ASSERT_TRUE(map.GetDspState(dsp, "I10", QDate(2024, 3, 10), QDate(2024, 3, 20), err)) << err.toStdString();
    EXPECT_EQ(err, "");
    EXPECT_EQ(dsp.DspState(), c.State) << "patient " << c.Prs;
  }
}

TEST_F(CasesTest, ReferralValues) {
  ExecCommitted({"INSERT INTO MEDPERSSET (MDPRSSET_ID, LPU_ID, MDPRSSET_DESCR) VALUES (8, 1, 'Иванов П. С. (Терапия)')",
                 "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (3, 27, 'Терапия')"});
  TPrsSlDir dir;
  // The referral's own id is empty at 0, while the other ids and codes are empty at -1. Clear has
  // to restore the same values.
  EXPECT_EQ(dir.PrsSlDirId(), 0);
  EXPECT_EQ(dir.PrsSlId(), -1);
  EXPECT_EQ(dir.MdSpcCdV021(), -1);
  // Setting the staff set id is enough to make its description available from the database; -1
  // empties it again.
  dir.SetMdPrsSetId(8);
  EXPECT_EQ(dir.MdPrsSetDescr(), "Иванов П. С. (Терапия)");
  dir.SetMdPrsSetId(-1);
  EXPECT_EQ(dir.MdPrsSetDescr(), "");
  // Fields are filled again so that Clear has something to reset.
  dir.SetMdPrsSetId(8);
  dir.SetPrsSlDirId(5);
  dir.SetMdSpcName("x");
  dir.Clear();
  EXPECT_EQ(dir.MdPrsSetId(), -1);
  EXPECT_EQ(dir.MdPrsSetDescr(), "");
  EXPECT_EQ(dir.PrsSlDirId(), 0);
  EXPECT_EQ(dir.MdSpcName(), "");

  // Records the message boxes from here on, so that the refusal below can be checked.
  MsgRecorder msgs;
  dir.SetMdSpcCdV021(27);
  // The specialty is looked up by its V021 code, 27, and not by its id. A match fills in the id,
  // 3, and the name.
  ASSERT_TRUE(dir.ValidateMdSpc());
  EXPECT_EQ(dir.MdSpcId(), 3);
  EXPECT_EQ(dir.MdSpcName(), "Терапия");
  EXPECT_TRUE(msgs.Boxes().empty());
  // No specialty has this code: validation returns false and shows a single error box.
  dir.SetMdSpcCdV021(99);
  EXPECT_FALSE(dir.ValidateMdSpc());
  // Asserted before the box is read, because indexing an empty list would be undefined.
  ASSERT_EQ(msgs.Boxes().size(), 1u);
  EXPECT_EQ(msgs.Boxes()[0].Kind, TMsgKind::Error);
  EXPECT_TRUE(msgs.Last().contains("Специализация")) << msgs.Last().toStdString();
}
