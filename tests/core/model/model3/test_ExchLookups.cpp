// The look-ups of the exchange loads: prices and their rules, a department
// by its federal code, a service by its external code, the operations of a
// V001 book, the oncology record, and reading through the write transaction.
#include "DMObj.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "UnOperation.h"
#include "UnPersCurs.h"
#include "UnPersSlOnc.h"
#include "UnPersSlOncUsl.h"
#include "UnPodr.h"
#include "UnUsl.h"
#include "UnUslPrice.h"
#include "VarUtils.h"
#include "XMLDocument.h"
#include "RowWriteCheck.h"

#include <QScopeGuard>
#include <memory>

namespace {
// Each look-up is run over a small set of rows chosen so that one condition at a time decides the
// result. Most tests are tables of cases: a fresh object gets the keys, searches, and its fields
// and error text are compared. The later tests leave the tables of cases: one parses XML without a
// database, one posts and reloads an oncology record, and the last contrasts reading through the
// read and the write transaction.
class ExchLookupTest : public DbTest {};
}  // namespace

TEST_F(ExchLookupTest, LoadPriceTakesTheNewestRowOnOrBeforeTheDate) {
  // Rows 1 and 2 have no region, rows 3 and 4 belong to region 2. Row 4 holds a course price only
  // and is newer than row 3.
  ExecCommitted({"INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) "
                 "VALUES (1, 40000, 1, NULL, 5, '01.01.2024', 1, 100)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) "
                 "VALUES (2, 40000, 1, NULL, 5, '01.07.2024', 1, 120)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, USLPR_PRICE) "
                 "VALUES (3, 40000, 1, 2, 5, '01.01.2024', 1, 200)",
                 "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, LPU_ID, USLPR_DT, CLCR_CD, PRSCS_PRICE) "
                 "VALUES (4, 40000, 1, 2, 5, '01.03.2024', 2, 900)"});
  // Region -1 selects the rows with a Null region. On 30 June row 1 is the newest, and on 1 July
  // row 2 already counts, since its own date is included. For region 2, 1 February gives 200 from
  // row 3, while 1 July gives row 4.
  struct {
    int Rgn;
    QDate Dt;
    int Clcr;
    QVariant Price, Course;
  } const cases[] = {
      {-1, QDate(2024, 6, 30), 1, 100, VarNull()},
      {-1, QDate(2024, 7, 1), 1, 120, VarNull()},
      {2, QDate(2024, 2, 1), 1, 200, VarNull()},
      {2, QDate(2024, 7, 1), 2, VarNull(), 900},  // a newer course price leaves the service price Null
      {-1, QDate(2023, 12, 31), -1, VarNull(), VarNull()},  // no row: success with Null prices
  };
  for (const auto& c : cases) {
    TUslPrice p(DtMdObj());
    p.SetUslCd(40000);  // above the 16-bit range
    p.SetTppCd(1);
    p.SetRgnTpCd(c.Rgn);
    p.SetLPUId(5);
    p.SetDt(c.Dt);
    // True also when no row fits, so a caller has to look at the prices for Null, not at the
    // result.
    ASSERT_TRUE(p.LoadPrice()) << p.LastError().toStdString();
    const std::string name = std::to_string(c.Rgn) + " " + c.Dt.toString().toStdString();
    EXPECT_EQ(p.ClcrCd(), c.Clcr) << name;
    // Null is compared apart from the number, because a Null turned into a double would look like
    // a price of 0.
    EXPECT_EQ(VarIsNull(p.UslprPrice()), VarIsNull(c.Price)) << name;
    if (!VarIsNull(c.Price)) {
      EXPECT_DOUBLE_EQ(p.UslprPrice().toDouble(), c.Price.toDouble()) << name;
    }
    EXPECT_EQ(VarIsNull(p.PrscsPrice()), VarIsNull(c.Course)) << name;
  }
}

TEST_F(ExchLookupTest, ValidateRulesInOrder) {
  TGlbVar* prevGlb = gGlbVar;
  auto glb = std::make_unique<TGlbVar>(DtMdObj());
  // Makes 4 the paid payment type that the first two rules depend on.
  glb->TppCdPay = 4;
  gGlbVar = glb.get();
  // Declared after glb, so it runs first on leaving the test, also after a failed ASSERT, and the
  // global never points to a destroyed object.
  const auto restoreGlb = qScopeGuard([prevGlb] { gGlbVar = prevGlb; });
  // The first row breaks the region, LPU and price rules at once and reports the region, which
  // fixes the order. The second no longer has a region and reports the LPU. The next two show that
  // kind 1 needs the service price and kind 2 the course price: a value of 10 in the other field
  // does not help.
  struct {
    int Tpp, Rgn, Lpu, Clcr;
    QVariant Price, Course;
    const char* Error;
  } const cases[] = {
      {4, 2, -1, 1, VarNull(), VarNull(), "Для вида оплаты 'Платно' вид региона не указывается"},
      {4, -1, -1, 1, VarNull(), VarNull(), "Не указано значение поля 'ЛПУ'"},
      {1, 2, 5, 1, VarNull(), 10, "Не указано значение поля 'Цена услуги'"},
      {1, 2, 5, 2, 10, VarNull(), "Не указано значение поля 'Цена курса'"},
      {4, -1, 5, 1, 10, VarNull(), ""},
  };
  for (const auto& c : cases) {
    TUslPrice p(DtMdObj());
    p.SetTppCd(c.Tpp);
    p.SetRgnTpCd(c.Rgn);
    p.SetLPUId(c.Lpu);
    p.SetClcrCd(c.Clcr);
    p.SetUslprPrice(c.Price);
    p.SetPrscsPrice(c.Course);
    // An empty expected text means that Validate must succeed.
    EXPECT_EQ(p.Validate(), *c.Error == 0) << c.Error;
    EXPECT_EQ(p.LastError(), QString::fromUtf8(c.Error));
  }
}

TEST_F(ExchLookupTest, PodrFindByF033) {
  // Both departments share the code 1001 and the medical profile 97, so the branch has to tell
  // them apart. Department 31 has two bed profiles, which must not make it count as two matches.
  ExecCommitted({"INSERT INTO PODR (PODR_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (31, '1001', '05')",
                 "INSERT INTO PODR (PODR_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (32, '1001', NULL)",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 97)",
                 "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (32, 97)",
                 "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (31, 3)",
                 "INSERT INTO PODRPRFBED (PODR_ID, PRFBD_ID) VALUES (31, 4)"});
  // The branch is matched as 05 or, when blank, as a Null column. A bed profile of Null or 0 sets
  // no condition; 4 must be among the profiles of the department. The id -1 stands for a search
  // that finds nothing.
  struct {
    const char* F033;
    const char* Otd;
    int PrfMd;
    QVariant PrfBd;
    int Id;
  } const cases[] = {
      {"1001", "05", 97, VarNull(), 31},   // two bed profiles, none asked
      {"1001", "05", 97, 0, 31},           // 0: no bed condition
      {"1001", "05", 97, 4, 31},
      {"1001", "  ", 97, VarNull(), 32},   // blank branch: NULL column
      {"1001", "05", 98, VarNull(), -1},   // other medical profile
      {"1001", "05'; --", 97, 3, -1},      // a quote stays in the value
      {"1001", "", 97, 3, -1},             // 32 has no bed profile 3
  };
  for (const auto& c : cases) {
    TPodr p(DtMdObj());
    EXPECT_EQ(p.FindByF033(c.F033, c.Otd, qint16(c.PrfMd), c.PrfBd), c.Id != -1) << c.Otd << " " << p.LastError().toStdString();
    EXPECT_EQ(p.Id(), c.Id) << c.Otd;
  }
  TPodr p(DtMdObj());
  EXPECT_FALSE(p.FindByF033("2002", "07", 97, 3));
  EXPECT_EQ(p.LastError(), "Не найден код подразделения МО: '2002' (PODR = 07, PROFIL = 97, PROFIL_K = 3)");
  EXPECT_FALSE(p.FindByF033("2002", "07", 97, VarNull()));
  // A Null bed profile appears as nothing after the equals sign, so the message keeps its shape.
  EXPECT_EQ(p.LastError(), "Не найден код подразделения МО: '2002' (PODR = 07, PROFIL = 97, PROFIL_K = )");
}

TEST_F(ExchLookupTest, UslFindByCdExtOnDate) {
  // Service 101 has a Null tele flag and is found as a non-tele one, so Null has to count as 0. Of
  // the B01 services, 102 ends with 2023 and 103 is the only tele one.
  ExecCommitted({"INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_DT_END, USL_IS_TELE, SELR_CD) VALUES "
                 "(101, 'B01', '01.01.2020', NULL, NULL, 7)",
                 "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_DT_END, USL_IS_TELE, SELR_CD) VALUES "
                 "(102, 'B01', '01.01.2020', '31.12.2023', 0, 8)",
                 "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_DT_END, USL_IS_TELE, SELR_CD) VALUES "
                 "(103, 'B01', '01.01.2020', NULL, 1, 9)",
                 "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_DT_END, USL_IS_TELE) VALUES "
                 "(104, 'B02', '01.01.2020', NULL, 0)",
                 "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_DT_END, USL_IS_TELE) VALUES "
                 "(105, 'B02', '01.01.2024', NULL, 0)"});
  // The date can make a code ambiguous or unique. On 1 March 2023 both 101 and 102 are active, so
  // B01 is refused, and a year later only 101 is left. B02 goes the other way: 105 starts in 2024,
  // so 104 is alone in 2023 and one of two in 2024.
  struct {
    const char* Cd;
    bool Tele;
    QDate Dt;
    int Id, Selr;
    const char* Error;
  } const cases[] = {
      {"B01", false, QDate(2024, 3, 1), 101, 7, ""},  // the expired one does not count
      {"B01", false, QDate(2023, 3, 1), -1, -1, "Существует несколько активных услуг: 'B01' (телеаудио = 0)"},
      {"B01", true, QDate(2024, 3, 1), 103, 9, ""},
      {"B02", false, QDate(2024, 3, 1), -1, -1, "Существует несколько активных услуг: 'B02' (телеаудио = 0)"},
      {"B02", false, QDate(2023, 3, 1), 104, -1, ""},
      {"B03", true, QDate(2024, 3, 1), -1, -1, "Не найдена услуга: 'B03' (телеаудио = 1)"},
      {"", false, QDate(2024, 3, 1), -1, -1, "Не указан внешний код услуги!"},
  };
  for (const auto& c : cases) {
    TUsl u(DtMdObj());
    // A leftover id, so the failing cases prove that the search resets it to -1 and does not keep
    // the old service.
    u.SetId(555);
    u.SetCdExt(c.Cd);
    EXPECT_EQ(u.FindByCdExtOnDate(c.Tele, c.Dt), *c.Error == 0) << c.Cd;
    EXPECT_EQ(u.Id(), c.Id) << c.Cd;
    // Here -1 covers both a failed search and a found service whose column is Null, as with 104.
    EXPECT_EQ(u.SelrCd(), c.Selr) << c.Cd;
    EXPECT_EQ(u.LastError(), QString::fromUtf8(c.Error));
  }
}

TEST(ExchOperLst, EntriesWithDataGiveOneOperationEach) {
  TXMLDocument doc;
  doc.LoadFromBytes(QStringLiteral(
      "<book><entries>"
      "<entry><data><S_CODE>A01.01.001</S_CODE><NAME>Сбор</NAME></data></entry>"
      "<entry><ID_MIN>5</ID_MIN></entry>"
      "<entry><data><S_CODE>A02.01.001</S_CODE><NAME>Осмотр</NAME><DATEOUT>31.12.2022</DATEOUT></data></entry>"
      "<other><data><S_CODE>X</S_CODE></data></other>"
      "</entries></book>").toUtf8());
  // The list expects the node that holds the entries, which is the first child of the root.
  TXmlNode* entries = XmlFirstChild(XmlDocNode(doc, QStringLiteral("book")));
  // No database object is passed, as reading the XML does not need one.
  TOperLst lst(true, nullptr);
  ASSERT_TRUE(lst.LoadFromXmlNode(entries)) << lst.LastError().toStdString();
  // Of the four children two give operations. The entry without data only supplies the lowest id,
  // 5, and the element named other is skipped although it has data.
  ASSERT_EQ(lst.Count(), 2);
  EXPECT_EQ(lst.IdMin(), 5);
  auto* second = static_cast<TOper*>(lst.GetItem(1));
  EXPECT_EQ(static_cast<TOper*>(lst.GetItem(0))->OperCd(), "A01.01.001");
  EXPECT_EQ(second->Name(), "Осмотр");
  // The XML gives no start date, so the default of 1 January 2012 is used.
  EXPECT_EQ(second->DtBeg(), QDate(2012, 1, 1));
  // The end date may be Null; value_or turns that into an invalid date, which fails the
  // comparison.
  EXPECT_EQ(VarToDate(second->DtEnd()).value_or(QDate()), QDate(2022, 12, 31));
}

TEST_F(ExchLookupTest, OncologyRecordFoundByItsOwnersAndLoadedWithItsServices) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  // Builds records with equal keys, so that any difference between the posts below comes from what
  // is already stored or set afterwards.
  const auto make = [this] {
    auto onc = std::make_unique<TPrsSlOnc>(DtMdObj());
    onc->SetOwnerId(900);
    onc->SetDsunCd("C50.1");
    onc->SetDt(QDate(2024, 3, 10));
    onc->SetPrsSlId(77);
    onc->SetOncStgId(3);
    return onc;
  };
  auto first = make();
  ASSERT_TRUE(first->Post(nullptr)) << first->LastError().toStdString();
  ASSERT_TRUE(first->Inserted());
  // No id is set, yet Post finds the first record by its keys, though it is not committed, because
  // both posts share the write transaction. It takes over that id and adds no row.
  auto again = make();
  ASSERT_TRUE(again->Post(nullptr));
  EXPECT_FALSE(again->Inserted());
  EXPECT_EQ(again->Id(), first->Id());
  auto other = make();
  other->SetPrsCsId(12);  // another owner: another record
  ASSERT_TRUE(other->Post(nullptr));
  EXPECT_TRUE(other->Inserted());
  ASSERT_TRUE(DtMdObj()->ExecSql(QStringLiteral("INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, "
                                                "PRSSLONCUSL_PPTR) VALUES (1, %1, 2, 1)")
                                     .arg(first->Id())));
  {
    const TFixtureWrites fixture;  // another's later change of the record
    ASSERT_TRUE(DtMdObj()->ExecSql(QStringLiteral("UPDATE PERSSLONC SET PRSSLONC_SUSP = 1, PRSSLONC_DOSE = 2.5 WHERE "
                                                  "PRSSLONC_ID = %1").arg(first->Id())));
  }
  // The load below uses the default read query, so the record, its service and the update have to
  // be committed first.
  DtMdObj()->IBTrWrite()->Commit();
  TPrsSlOnc loaded(DtMdObj());
  loaded.SetId(first->Id());
  ASSERT_TRUE(loaded.Load()) << loaded.LastError().toStdString();
  EXPECT_EQ(loaded.OwnerId(), 900);
  EXPECT_TRUE(loaded.Susp());
  EXPECT_EQ(loaded.OncStgId().toInt(), 3);
  EXPECT_DOUBLE_EQ(loaded.Dose().toDouble(), 2.5);
  // The services come with the record itself, without an AddDetail call.
  ASSERT_EQ(loaded.UslLst()->Count(), 1);
  auto* usl = static_cast<TPrsSlOncUsl*>(loaded.UslLst()->GetItem(0));
  EXPECT_EQ(usl->OncUslTpId(), 2);
  EXPECT_TRUE(usl->Pptr());
  // The service row was inserted without a date; this one is the date of the record.
  EXPECT_EQ(usl->PrsSlOncDt(), QDate(2024, 3, 10));
}

// The course stays uncommitted throughout, so the only difference between the two loads is the
// query they use.
TEST_F(ExchLookupTest, ACourseWrittenInTheOpenTransactionLoadsThroughTheWriteQuery) {
  DtMdObj()->IBTrWrite()->StartTransaction();
  ASSERT_TRUE(DtMdObj()->ExecSql(QStringLiteral("INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, "
                                                "PRSCS_HIST_NMB, USL_ID) VALUES (70, 900, '01.03.2024', '05.03.2024', "
                                                "'И-7', 40000)")));
  TPrsCs onRead(DtMdObj());
  onRead.SetId(70);
  // Load returns true although the row is not visible, so the empty history number is the sign
  // that nothing was read.
  ASSERT_TRUE(onRead.Load());
  EXPECT_EQ(onRead.HistNmb(), "");  // the read transaction does not see it
  TPrsCs onWrite(DtMdObj());
  // Must be set before Load, as it chooses the transaction that the row is read through.
  onWrite.SetQueryOnRead(false);
  onWrite.SetId(70);
  ASSERT_TRUE(onWrite.Load()) << onWrite.LastError().toStdString();
  EXPECT_EQ(onWrite.HistNmb(), "И-7");
  EXPECT_EQ(onWrite.UslId(), 40000);
  // Ends the transaction and drops the course, so no row is left behind.
  DtMdObj()->IBTrWrite()->Rollback();
}
