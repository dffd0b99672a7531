// The examination reports (slots 110, 111, 114-117, 160): health groups of
// the cases closed in March 2024 by examination type and contract, and the
// patient lists, on generated cases with contracts, statuses, policies,
// schemes, visits and diagnoses; the rows each report printed.
#include "BrindleReportTest.h"
#include "BrindleProc.h"
#include "DllProc.h"
#include "PlugInPrm.h"

#include <map>
#include <string>

namespace {
// Runs the examination reports over thirteen generated cases and compares the rows, titles and
// texts they produce. The static helpers Case, Scheme, CaseVisit and Ds only build SQL text; SetUp
// joins it into one list, executes it, sets March 2024 as the period and calls Make. After a run,
// Counters, ByKey and At turn the recorded columns into texts that can be compared by key. The
// cases are tuned to each other, so a new or changed one shifts the counts expected in several
// tests.
class RepPrsSlDsp : public BrindleReportTest {
protected:
  // A case: key, patient, annex (0: none), result ("NULL": none), its
  // examination types and more columns ("COL=value, ...").
  static QStringList Case(int id, int prs, int annx, const char* rslt, std::initializer_list<int> types,
                          const QString& more = QString()) {
    // The result goes into the statement without quotes, which is why "NULL" as text gives a real
    // null. OSSIDACCTP_ID is 2 unless more replaces it, and the end date puts the case inside
    // March by default.
    QStringList sql{QStringLiteral("INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, CNTRCTANNX_ID, RSLTSLDSP_ID, OSSIDACCTP_ID, "
                                   "PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END) VALUES (%1, %2, %3, %4, 2, "
                                   "'01.03.2024 10:00:00', '01.03.2024', '20.03.2024')")
                        .arg(id)
                        .arg(prs)
                        .arg(annx ? QString::number(annx) : QStringLiteral("NULL"), QLatin1String(rslt))};
    // The UPDATE follows the INSERT so that it can override the fixed columns, as case 10 does
    // with PRSSL_DT_END = NULL to stay open.
    if (!more.isEmpty()) sql << QStringLiteral("UPDATE PERSSLUCH SET %1 WHERE PRSSL_ID = %2").arg(more).arg(id);
    for (int t : types)
      sql << QStringLiteral("INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (%1, %2)").arg(id).arg(t);
    return sql;
  }
  // The scheme services of a case.
  static QStringList Scheme(int prsSl, std::initializer_list<int> usl) {
    // The key is the case number times 100 plus the service, so service 1 of case 3 becomes 301.
    // Service numbers must stay below 100, or keys of neighbouring cases could meet.
    QStringList sql;
    for (int u : usl)
      sql << QStringLiteral("INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID) VALUES (%1, %2, %3)")
                 .arg(prsSl * 100 + u)
                 .arg(prsSl)
                 .arg(u);
    return sql;
  }
  // A visit of the case's patient with one service per usl (key visit*10+i).
  static QStringList CaseVisit(int vis, int prs, int prsSl, std::initializer_list<int> usl) {
    // The visit day is fixed at 05.03.2024, and the services are numbered by their position in the
    // list, not by their own key.
    QStringList sql{QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID) VALUES (%1, %2, "
                                   "'05.03.2024', 1)")
                        .arg(vis)
                        .arg(prs)};
    // Counting starts at 1 before use: visit 101 with three services gives 1011, 1012 and 1013.
    // SetUp refers to these keys for diagnoses and for the mark of another institution, so
    // reordering a list moves them to other services. An eleventh service would take the first key
    // of the next visit number.
    int i = 0;
    for (int u : usl)
      sql << QStringLiteral("INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, TPP_CD) VALUES (%1, %2, %3, "
                            "%4, 1)")
                 .arg(vis * 10 + ++i)
                 .arg(vis)
                 .arg(prsSl)
                 .arg(u);
    return sql;
  }
  // visUsl must be a key built by CaseVisit. The diagnosis code is quoted here, while ch is
  // inserted as it is, so "NULL" stores no value.
  static QString Ds(int id, int visUsl, const char* ds, int tp, const char* ch) {
    return QStringLiteral("INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (%1, %2, '%3', "
                          "%4, %5)")
        .arg(id)
        .arg(visUsl)
        .arg(QLatin1String(ds))
        .arg(tp)
        .arg(QLatin1String(ch));
  }

  void SetUp() override {
    BrindleReportTest::SetUp();
    // Some values sit on a boundary on purpose. The age categories meet at 39 and 40, and patient
    // 1 turns 40 on the first day of the cases, while patient 2 is 17 by one day. Factor 2 is put
    // into set 1 before factor 1, so a list starting with Ф1 proves that the report sorts. Patient
    // 2 changes the insurer at the turn of the year, so the date used to look up the policy
    // matters.
    QStringList sql = {
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (2, 'Диспансеризация')",
        "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME, JOB_NAME_JOIN, JOB_BUDGET) VALUES (1, '001', 'Завод', 'Завод', 0)",
        "INSERT INTO JOB (JOB_ID, JOB_CD_JOIN, JOB_NAME, JOB_NAME_JOIN, JOB_BUDGET) VALUES (2, '002', 'Школа', 'Школа', 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, JOB_ID) VALUES "
        "(1, 1, 'Д-1', '01.01.2024', '31.12.2024', 1)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (2, 3, 'Ф-2')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (3, 3, 'Ф-3')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG) VALUES (4, 3, 'Ф-4')",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCTTP_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG) VALUES (5, 2, 'С-5', '01.01.2024')",
        "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (1, 'Р', 'Работающий')",
        "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '100', 'Слесарь')",
        "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Инвалид')",
        "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
        "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (1, 0, 39, 'До 40')",
        "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (2, 40, 120, 'От 40')",
        // Statuses: P1 at the plant with a profession; P2 at the school
        // (budget); P3 at the school from the case's first day (not
        // budget); P5 with a profession and no enterprise.
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, JOB_ID, PRFS_ID, PRSSCST_DT_BEG) VALUES (1, 1, 1, 1, 1, "
        "'01.01.2020')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (2, 2, 2, '01.01.2020')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, PRSSCST_DT_BEG) VALUES (3, 3, 2, '01.03.2024')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRFS_ID, PRSSCST_DT_BEG) VALUES (4, 5, 1, 1, '01.01.2020')",
        // Insurers of region types 1 and 2; P1 open-ended, P2 moved to type 2, P3 a closed policy.
        "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Тюменская')",
        "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('77', 2, 'Москва')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (1, 'СМО 72', '72')",
        "INSERT INTO INSCOMP (INSC_CD, INSC_NAME, RGN_CD) VALUES (2, 'СМО 77', '77')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (2, 2, 1, '01.01.2020', "
        "'31.12.2023')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG) VALUES (3, 2, 2, '01.01.2024')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, INSC_CD, PRSINS_DT_BEG, PRSINS_DT_END) VALUES (4, 3, 1, '01.01.2024', "
        "'31.12.2024')",
        // Working conditions: factors F1, F2 (set 1), work kind R1 (set 2).
        "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME) VALUES (1, 'Ф1', 'Ф1', 'Шум')",
        "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME) VALUES (2, 'Ф2', 'Ф2', 'Вибрация')",
        "INSERT INTO WORKENV (WRKENV_ID, WRKENV_CD, WRKENV_CD_JOIN, WRKENV_NAME) VALUES (3, 'Р1', 'Р1', 'Высота')",
        "INSERT INTO WORKENVSET (WRKENVSET_ID) VALUES (1)",
        "INSERT INTO WORKENVSET (WRKENVSET_ID) VALUES (2)",
        "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 2)",
        "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 1)",
        "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (2, 3)",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, 'Д01', 'Иванов', "
        "'Иван', 'Петрович')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (1, 1)",
        "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN) VALUES (1, '01', 'Терапия')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (1, 'Терапевт Иванов')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (10, 'D01', 'Диспансеризация взрослых')",
        "INSERT INTO REQUEST (RQST_ID, RQST_NMB, RQST_DT, RQST_JOB_NAME) VALUES (1, 7, '01.02.2024', 'Завод')",
    };
    for (int u = 1; u <= 5; ++u)
      sql << QStringLiteral("INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (%1, 'U%1', 'Услуга %1')").arg(u);
    // Annex and contract share their number, so the annex passed to Case can be read as the
    // contract.
    for (int c = 1; c <= 5; ++c)
      sql << QStringLiteral("INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID) VALUES (%1, %1)").arg(c);
    // Ages on 01.03.2024: 40, 17, 30, 45, 45, 34, 50, 25.
    sql << Person(1, "01.03.1984", "Первов", "М", "PRS_PHONE_HOME, PRS_SNILS='111', '123-456-789 00'")
        << Person(2, "02.03.2006", "Второв", "М") << Person(3, "01.01.1994", "Третьев", "М")
        << Person(4, "01.01.1979", "Четвертов", "М") << Person(5, "01.01.1979", "Пятов", "М")
        << Person(6, "01.01.1990", "Шестова", "Ж") << Person(7, "01.01.1974", "Седьмов", "М")
        << Person(8, "01.01.1999", "Восьмова", "Ж");
    // Cases 1 to 7 and 9 are closed in March. Case 8 was closed in February, and case 11 was
    // created in March but has an end date of 29.02.2024, so both must stay out of the period.
    // Case 10 is opened in March and still open. Cases 12 and 13 belong to request 1 and differ in
    // the prescribed start, 04.03 against 10.02. Case 1 is the only one with two examination
    // types.
    sql << Case(1, 1, 1, "1", {1, 2},
                "OSSIDACCTP_ID = 1, FCTHRMSET_ID = 1, WRKKNDSET_ID = 2, MDEXMOPTN_ID = 1, DOCTSPC_ID_CREATE = 1, "
                "PODR_ID = 1, USL_CD = 10")
        << Scheme(1, {1, 2, 3, 4}) << CaseVisit(101, 1, 1, {1, 2, 3}) << Ds(1, 1011, "J45", 2, "NULL")
        << Ds(2, 1011, "I10", 1, "1") << "UPDATE VISITUSL SET USL_IN_OTHER_LPU = 1 WHERE VISUSL_ID = 1013"
        << Case(2, 2, 1, "16", {1}, "MDEXMOPTN_ID = 3") << Scheme(2, {1, 2})
        << Case(3, 3, 1, "13", {1}, "WRKKNDSET_ID = 2") << Scheme(3, {1}) << CaseVisit(103, 3, 3, {1, 5})
        << Ds(3, 1031, "K29", 1, "2")
        << Case(4, 4, 2, "14", {1}) << CaseVisit(104, 4, 4, {1}) << Ds(4, 1041, "E11", 1, "2")
        << Case(5, 5, 3, "0", {1}) << Case(6, 6, 4, "2", {1}) << Case(7, 7, 0, "5", {2})
        << Case(8, 1, 1, "1", {1}, "PRSSL_DT_CREATE = '01.02.2024', PRSSL_DT_END = '20.02.2024'")
        << Case(9, 8, 5, "12", {1})
        << Case(10, 6, 1, "NULL", {1}, "PRSSL_DT_CREATE = '05.03.2024 12:00:00', PRSSL_DT_END = NULL")
        << Scheme(10, {1})
        << Case(11, 7, 1, "1", {1}, "PRSSL_DT_CREATE = '02.03.2024', PRSSL_DT_END = '29.02.2024'")
        << Case(12, 3, 0, "NULL", {},
                "PRSSL_DT_CREATE = '01.02.2024', PRSSL_DT_END = NULL, RQST_ID = 1, FCTHRMSET_ID = 1, "
                "PRSSL_DT_PRSCRD_BEG = '04.03.2024'")
        << Case(13, 2, 0, "NULL", {},
                "PRSSL_DT_CREATE = '01.02.2024', PRSSL_DT_END = NULL, RQST_ID = 1, PRSSL_DT_PRSCRD_BEG = '10.02.2024'");
    // One call executes the collected statements in list order, so an UPDATE of a visit service
    // must come after the CaseVisit that creates it.
    ExecCommitted(sql);
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Make();
  }
  // The counters of a row as "CNT/1/2/3/3_1/3_A/3_B/4/5", empty where null.
  static QStringList Counters(const TRepRecordedLink* link) {
    QStringList out;
    std::vector<QStringList> cols;
    for (const char* f : {"PRSSL_CNT", "PRSSL_CNT_1", "PRSSL_CNT_2", "PRSSL_CNT_3", "PRSSL_CNT_3_1", "PRSSL_CNT_3_A",
                          "PRSSL_CNT_3_B", "PRSSL_CNT_4", "PRSSL_CNT_5"})
      cols.push_back(Texts(link, f));
    // The fields were read column by column, so the row number picks one value from each; without
    // a link the result is an empty list.
    for (int r = 0; link && r < int(link->Rows.size()); ++r) {
      QStringList v;
      for (const QStringList& c : cols) v << c[r];
      out << v.join('/');
    }
    return out;
  }
  // The rows as key -> counters, the key made of the fields' texts.
  static std::map<QString, QString> ByKey(const TRepRecordedLink* link, std::initializer_list<const char*> key) {
    std::map<QString, QString> out;
    const QStringList cnt = Counters(link);
    std::vector<QStringList> cols;
    for (const char* f : key) cols.push_back(Texts(link, f));
    for (int r = 0; r < cnt.size(); ++r) {
      QStringList k;
      for (const QStringList& c : cols) k << c[r];
      // Two rows with the same key would leave one entry, the later one, so a check of the number
      // of entries also notices repeated keys.
      out[k.join('|')] = cnt[r];
    }
    return out;
  }
  // The value of field on the row whose PRSSL_ID (and more) is key.
  static QString At(const TRepRecordedLink* link, const QString& key, const char* field,
                    std::initializer_list<const char*> keyFields = {"PRSSL_ID"}) {
    std::vector<QStringList> cols;
    for (const char* f : keyFields) cols.push_back(Texts(link, f));
    const QStringList v = Texts(link, field);
    for (int r = 0; r < v.size(); ++r) {
      QStringList k;
      for (const QStringList& c : cols) k << c[r];
      if (k.join('|') == key) return v[r];
    }
    // The text differs from an empty string, so a missing row cannot pass for a row whose field is
    // empty.
    return QStringLiteral("<no row>");
  }
  // The map is ordered by key, so two equal maps give equal texts and a failed comparison shows
  // the differing line.
  static std::string Str(const std::map<QString, QString>& m) {
    QStringList out;
    for (const auto& [k, v] : m) out << k + '=' + v;
    return out.join('\n').toStdString();
  }
  // The order is that of text, with "10" before "2"; this is harmless as long as both sides of a
  // comparison are sorted.
  static QStringList Sorted(QStringList l) {
    l.sort();
    return l;
  }
};

// Eight slashes join nine empty counters, the form Counters gives for a row that counted nothing.
const char* const kNone = "////////";
}  // namespace

// Traces the counters of slot 110 back to the cases. Contract 1 with type 1 holds cases 1, 2 and 3
// with results 1, 16 and 13. The total is 3, result 1 adds to PRSSL_CNT_1, 13 adds to both
// PRSSL_CNT_3 and PRSSL_CNT_3_1, and 16 adds to the total alone, giving "3/1//1/1////".
TEST_F(RepPrsSlDsp, HealthGroupBlocksCountTheCasesOfTheirRows) {
  // Blocks: type | kind | contract key; a key without row below is all empty.
  const std::map<QString, QString> counted = {
      {"1|1|1|0", "3/1//1/1////"}, {"1|1|1|2", "1////////"},  {"1|1|1|6", "1///1/1////"}, {"1|1|1|8", "1/1///////"},
      {"2|1|1|0", "1/1///////"},   {"2|1|1|8", "1/1///////"}, {"1|3||0", "3//1/1/1/1///"}, {"1|3||1", "2///1/1/1///"},
      {"1|3||6", "1//1//////"},    {"1|3||9", "2///1/1/1///"}, {"2|||0", "1////////1"},     {"2|||1", "1////////1"},
      {"1|2|5|0", "1//1//////"},   {"1|2|5|5", "1//1//////"}};
  // Only cases 6 and 9 have female patients, and their results 2 and 12 both go to PRSSL_CNT_2.
  const std::map<QString, QString> women = {
      {"1|3||0", "1//1//////"}, {"1|3||6", "1//1//////"}, {"1|2|5|0", "1//1//////"}, {"1|2|5|5", "1//1//////"}};
  // Expect is a reference, so the two maps above must live as long as this table.
  struct {
    const char* Name;
    bool Sex;
    const std::map<QString, QString>& Expect;
  } cases[] = {{"all", false, counted}, {"women only", true, women}};
  for (const auto& c : cases) {
    // The sex is set in both passes, so the first pass also shows that the value has no effect
    // without its flag.
    Prm.IsPrmPrsSexChecked = c.Sex;
    Prm.PrsSex.Set("Ж");
    const TRepRecordedLink* link = Run(110, "PrsSlDspRslt.fr3");
    ASSERT_NE(link, nullptr) << c.Name;
    // The sex filter empties counters but removes no block, so the number of rows must be the same
    // in both passes.
    const auto rows = ByKey(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "REC_ID"});
    // Five blocks of ten rows, with or without the sex filter.
    EXPECT_EQ(rows.size(), 50u) << c.Name;
    for (const auto& [key, cnt] : rows) {
      const auto it = c.Expect.find(key);
      EXPECT_EQ(cnt.toStdString(), it == c.Expect.end() ? std::string(kNone) : it->second.toStdString())
          << c.Name << ' ' << key.toStdString();
    }
  }
  // This is still the run limited to women, so the descriptions below are checked on blocks whose
  // counters are partly empty.
  const TRepRecordedLink* link = Rec.Link("frxDBDSSel");
  const auto descr = [&](const char* key, const char* f) {
    return At(link, QString::fromLatin1(key), f, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "REC_ID"});
  };
  EXPECT_EQ(descr("1|1|1|0", "CNTRCT_DESCR"), "Д-1 с: 01.01.2024 по: 31.12.2024 Завод");
  EXPECT_EQ(descr("1|3||0", "CNTRCT_DESCR"), "");
  EXPECT_EQ(descr("2|||0", "CNTRCT_DESCR"), "");  // no contract: no description
  EXPECT_EQ(descr("1|2|5|0", "CNTRCTTP_NAME"), "Со СМО");
  EXPECT_EQ(descr("1|1|1|2", "REC_NAME"), "В том числе в бюджетных организациях");
  EXPECT_EQ(Var("RepPrmDescr"), "Вид договора: Не задано; Вид обследования: Не задано; Пол: Ж");
  EXPECT_EQ(Var("RepTitle"),
            "Распределение прошедших диспансеризацию граждан по группам состояния здоровья за период: 01.03.2024 - "
            "31.03.2024");
  EXPECT_TRUE(PageText().contains("Старше 40 лет"));
  EXPECT_TRUE(PageText().contains("Д-1 с: 01.01.2024 по: 31.12.2024 Завод"));
  // The contract-kind filter keeps the private persons' block; a bad list runs nothing.
  Prm.IsPrmPrsSexChecked = false;
  Prm.IsPrmCntrctTpChecked = true;
  Prm.CntrctTpIdSet.Set("3");
  link = Run(110, "PrsSlDspRslt.fr3");
  ASSERT_NE(link, nullptr);
  // Contracts 2, 3 and 4 share kind 3 and form one block, hence ten rows and not thirty.
  EXPECT_EQ(link->Rows.size(), 10u);
  EXPECT_EQ(Texts(link, "CNTRCTTP_ID"), QStringList(10, "3"));
  Prm.CntrctTpIdSet.Set("3; DELETE");
  Run(110, "PrsSlDspRslt.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
  // An empty period: an empty report.
  Prm.IsPrmCntrctTpChecked = false;
  // No case was closed in May, so no block is formed at all, unlike under the sex filter, where
  // blocks stay with empty rows.
  Prm.DtBeg = DateToPrm(QDate(2024, 5, 1));
  Prm.DtEnd = DateToPrm(QDate(2024, 5, 31));
  link = Run(110, "PrsSlDspRslt.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
}

// Slot 111 prints a row per combination that occurs, so the complete set of rows is compared and
// an extra row fails as well. A characteristic that was not chosen leaves its part of the key
// empty.
TEST_F(RepPrsSlDsp, GroupedHealthGroupsSplitByTheChosenCharacteristics) {
  struct {
    const char* Name;
    // Each entry changes a fresh copy of the parameters, so it lists just what differs from the
    // defaults.
    std::function<void(TReportPrm&)> Set;
    std::map<QString, QString> Rows;  // type|kind|contract|sex|status|privilege|age category -> counters
  } cases[] = {
      {"no grouping", [](TReportPrm&) {},
       {{"1|1|1||||", "3/1//1/1////"}, {"2|1|1||||", "1/1///////"}, {"1|3|||||", "3//1/1/1/1///"},
        {"2||||||", "1////////1"}, {"1|2|5||||", "1//1//////"}}},
      {"sex and age category",
       [](TReportPrm& p) {
         p.IsPrmPrsCharChecked = true;
         // 0 splits by sex and 3 by age category. Contract 1 falls apart into two men of 17 and 30
         // in category 1 and one of 40 in category 2, so its total of 3 becomes 2 and 1.
         p.PrsCharIdSet.Set("0, 3");
       },
       {{"1|1|1|М|||1", "2///1/1////"}, {"1|1|1|М|||2", "1/1///////"}, {"2|1|1|М|||2", "1/1///////"},
        {"1|3||М|||2", "2///1/1/1///"}, {"1|3||Ж|||1", "1//1//////"}, {"2|||М|||2", "1////////1"},
        {"1|2|5|Ж|||1", "1//1//////"}}},
      {"all groups, status and privilege of the first patient",
       [](TReportPrm& p) {
         p.IsPrmPrsCharChecked = true;
         // -1 stands for every characteristic. Account type 1 is set for case 1 alone, so one
         // patient remains, once for each of his two types.
         p.PrsCharIdSet.Set("-1");
         p.PrmOssidAccTpSetChecked = true;
         p.OssidAccTpIdSet.Set("1");
       },
       {{"1|1|1|М|Р|010|2", "1/1///////"}, {"2|1|1|М|Р|010|2", "1/1///////"}}},
      {"region type of the policy valid on the end date",
       [](TReportPrm& p) {
         p.IsPrmRgnTpChecked = true;
         // Patients 1 and 3 have an insurer of region type 1 on the end date. Patient 2 has moved
         // to type 2, so the total of contract 1 falls from 3 to 2, and cases of patients without
         // a policy drop out.
         p.RgnTpIdSet.Set("1");
       },
       {{"1|1|1||||", "2/1//1/1////"}, {"2|1|1||||", "1/1///////"}}},
  };
  // The copy is taken before the first entry and restored in each pass; otherwise the flags of one
  // entry would also filter the next.
  const TReportPrm base = Prm;
  for (const auto& c : cases) {
    Prm = base;
    c.Set(Prm);
    const TRepRecordedLink* link = Run(111, "PrsSlDspRsltExt.fr3");
    ASSERT_NE(link, nullptr) << c.Name;
    EXPECT_EQ(Str(ByKey(link, {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID", "PRS_SEX", "SCST_CD", "PRVLG_CD", "CTGAGE_CD"})),
              Str(c.Rows))
        << c.Name;
  }
  Prm = base;
  const TRepRecordedLink* link = Run(111, "PrsSlDspRsltExt.fr3");
  // The kind's name of the reference service.
  EXPECT_EQ(At(link, "1|2|5", "CNTRCTTP_NAME", {"MDEXMTP_ID", "CNTRCTTP_ID", "CNTRCT_ID"}), "Со страховой компанией");
  // The description has one line per parameter, parted by carriage returns; the assertion on its
  // size protects the indexing below.
  const QStringList descr = Var("RepPrmDescr").split(QChar(13));
  ASSERT_EQ(descr.size(), 4) << Var("RepPrmDescr").toStdString();
  EXPECT_EQ(descr[0], "Вид договора: Не задано;");
  EXPECT_EQ(descr[3], "Вид счета: Не задано");
  EXPECT_TRUE(Var("RepTitle").startsWith("Распределение прошедших дополнительную диспансеризацию"));
  Prm.IsPrmPrsCharChecked = true;
  Prm.PrsCharIdSet.Set("0,x");
  Run(111, "PrsSlDspRsltExt.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

// Slot 114 lists a case once, however many types it has. Case 10 is in because it was opened in
// March and is open. Case 11 was opened in March too, but its end date lies in February, so it is
// out, as are cases 12 and 13, opened in February.
TEST_F(RepPrsSlDsp, PassedListDescribesEveryCase) {
  const TRepRecordedLink* link = Run(114, "PrsSlDspLst.fr3");
  ASSERT_NE(link, nullptr);
  // Closed in March or opened in it and still open; a case with two types once.
  EXPECT_EQ(Sorted(Texts(link, "PRSSL_ID")), Sorted({"1", "2", "3", "4", "5", "6", "7", "9", "10"}));
  // Each line checks one field of one case, mostly in pairs of a filled and an empty value. Case 3
  // has one scheme service and visits for services 1 and 5, so the share counts scheme services
  // done and stays at 100. Cases 1 and 2 have the same contract but different enterprises in its
  // description, taken from the patients. GRP_ID is 0 for case 10, which is open and has no
  // result.
  struct {
    const char* Case;
    const char* Field;
    const char* Value;
  } expect[] = {
      {"1", "C_PERCENT", "75"},  // 3 of 4 scheme services done
      {"2", "C_PERCENT", "0"},   // no visits
      {"3", "C_PERCENT", "100"}, // an extra service does not raise it
      {"7", "C_PERCENT", ""},    // no scheme
      {"1", "WRKENV_CD_SET", "Ф1; Ф2; Р1"},
      {"3", "WRKENV_CD_SET", "Р1"},
      {"2", "WRKENV_CD_SET", ""},
      {"1", "C_SCST_DESCR", "Работающий; 001, Завод; (100, Слесарь)"},
      {"5", "C_SCST_DESCR", "Работающий; (100, Слесарь)"},
      {"1", "C_MDEXMTP_DESCR", "1, Профосмотр; 2, Диспансеризация"},
      {"1", "C_MDEXMOPTN_DESCR", "1, Предварительный"},
      {"2", "C_MDEXMOPTN_DESCR", ""},  // option 3
      {"1", "C_DOCT_DESCR", "Д01, Иванов И. П."},
      {"1", "C_PODR_DESCR", "01; Терапия"},
      {"1", "SCHEME_EXISTS", "Да"},
      {"4", "SCHEME_EXISTS", ""},
      {"1", "PRS_DESCR", "Первов Имя Отчество, М"},
      {"1", "PRS_SNILS", "123-456-789 00"},
      {"1", "GRP_ID", "1"},
      {"10", "GRP_ID", "0"},
      {"1", "CNTRCT_DESCR", "Д-1 с: 01.01.2024 по: 31.12.2024 Завод"},
      {"2", "CNTRCT_DESCR", "Д-1 с: 01.01.2024 по: 31.12.2024 Школа"},  // the patient's enterprise
      {"4", "CNTRCT_DESCR", ""},
      {"7", "CNTRCT_DESCR", ""},
      {"1", "CNTRCTTP_NAME", "С юридическим лицом"},
      {"9", "CNTRCTTP_NAME", "Со страховой компанией"},
  };
  for (const auto& e : expect)
    EXPECT_EQ(At(link, e.Case, e.Field), QString::fromUtf8(e.Value)) << e.Case << ' ' << e.Field;
  // The end of the address shows the phone passed to Person and includes a trailing blank.
  EXPECT_TRUE(At(link, "1", "PRS_ADDR_DESCR").endsWith(", тел: 111 ")) << At(link, "1", "PRS_ADDR_DESCR").toStdString();
  EXPECT_EQ(Var("RepTitle"), "Список пациентов, прошедших медицинское обследование за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(PageText().contains("Первов Имя Отчество, М"));
  // The compressed form of the same list; the enterprise filter; a bad list.
  Run(114, "PrsSlDspLstCompress.fr3");
  EXPECT_TRUE(PageText().contains("Д01, Иванов И. П."));
  Prm.IsJobChecked = true;
  // Contract 1 belongs to enterprise 1, yet cases 2 and 3 are found under 2: the filter goes by
  // the patient's own status.
  Prm.JobIdSet.Set("2");
  link = Run(114, "PrsSlDspLst.fr3");
  EXPECT_EQ(Sorted(Texts(link, "PRSSL_ID")), Sorted({"2", "3"}));
  EXPECT_TRUE(Var("RepPrmDescr").startsWith("Вид договора: Не задано; Вид обследования: Не задано; Предприятие / "
                                            "место работы: "))
      << Var("RepPrmDescr").toStdString();
  Prm.JobIdSet.Set("2,x");
  Run(114, "PrsSlDspLst.fr3", false);
  EXPECT_FALSE(Errors.Messages.isEmpty());
}

// Compares three lists whose rows mean different things: a case and type in slot 116, a case, type
// and visit service in 115, and a case in 117.
TEST_F(RepPrsSlDsp, StartedSecondStageAndVisitServiceLists) {
  // Started: opened in March with a scheme, one row per examination type.
  const TRepRecordedLink* link = Run(116, "PrsSlDspLstBeg.fr3");
  ASSERT_NE(link, nullptr);
  // The loop collects the expected keys that were found; together with the row count of five this
  // rules out further rows. Case 4 has a visit but no scheme, so it is not among them.
  QStringList keys;
  for (const char* k : {"1|1", "1|2", "2|1", "3|1", "10|1"})
    if (At(link, QLatin1String(k), "PRSSL_ID", {"PRSSL_ID", "MDEXMTP_ID"}) != "<no row>") keys << k;
  EXPECT_EQ(keys.size(), 5);
  EXPECT_EQ(link->Rows.size(), 5u);
  // This list prints the doctor's full name, where slot 114 prints initials.
  EXPECT_EQ(At(link, "1|1", "DOCT_DESCR", {"PRSSL_ID", "MDEXMTP_ID"}), "Иванов Иван Петрович");
  EXPECT_EQ(At(link, "1|1", "JOB_DESCR", {"PRSSL_ID", "MDEXMTP_ID"}), "001, Завод; (100, Слесарь)");
  EXPECT_EQ(At(link, "1|1", "USL_DESCR", {"PRSSL_ID", "MDEXMTP_ID"}), "D01, Диспансеризация взрослых");
  EXPECT_EQ(Var("RepTitle"), "Список пациентов начавших обследование за период: 01.03.2024 - 31.03.2024");
  // One row per type and visit service; the diagnoses as lines; no visits: key 0.
  link = Run(115, "PrsSlDspLstExt.fr3");
  ASSERT_NE(link, nullptr);
  const std::initializer_list<const char*> visKey = {"PRSSL_ID", "MDEXMTP_ID", "USL_CD_JOIN_VIS"};
  // J45 was inserted first, so the order of the lines comes from the report. Its missing character
  // leaves the text after "Хар: " empty.
  EXPECT_EQ(At(link, "1|2|U1", "DS_DESCR_LST", visKey), QStringLiteral("I10, Вид: 1, Хар: 1\rJ45, Вид: 2, Хар: "));
  // U3 is the third service of visit 101, key 1013, which SetUp marks as done elsewhere.
  EXPECT_EQ(At(link, "1|1|U3", "C_USL_IN_OTHER_LPU", visKey), "Другое ЛПУ");
  EXPECT_EQ(At(link, "2|1|", "VISMD_CD", visKey), "0");
  EXPECT_EQ(At(link, "2|1|", "DS_DESCR_LST", visKey), "");
  EXPECT_EQ(At(link, "2|1|", "PRS_DESCR", visKey), "Второв Имя Отчество, М, 02.03.2006");
  // Slot 114 names the school for the same case, so the two lists take the enterprise from
  // different places.
  EXPECT_EQ(At(link, "2|1|", "CNTRCT_DESCR", visKey), "Д-1 с: 01.01.2024 по: 31.12.2024 Завод");  // the contract's own
  // Two types times three visit services give six rows for case 1.
  EXPECT_EQ(Texts(link, "PRSSL_ID").count("1"), 6);
  EXPECT_EQ(Var("RepPrmDescr"), "");
  // Slot 115 obeys this list without IsPrmMdExmTpChecked being set. Type 2 leaves the three
  // services of case 1 and the single row of case 7, which has no visits.
  Prm.MdExmTpIdSet.Set("2");
  link = Run(115, "PrsSlDspLstExt.fr3");
  EXPECT_EQ(Sorted(Texts(link, "PRSSL_ID")), Sorted({"1", "1", "1", "7"}));
  // Sent to the second stage: result 12 and 14 in, 13 out; one contract kind.
  Prm.MdExmTpIdSet.Set("-1");
  // -1 means any contract kind. Case 4 has result 14 under kind 3 and case 9 has result 12 under
  // kind 2, so kind 2 keeps case 9. The expected keys are already in text order, so they are not
  // sorted again.
  for (const auto& [kind, ids] : {std::pair<int, QStringList>{-1, {"4", "9"}}, {2, {"9"}}}) {
    Prm.CntrctTpId = kind;
    link = Run(117, "PrsSlDspLstSecondStage.fr3");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Sorted(Texts(link, "PRSSL_ID")), ids) << kind;
  }
  EXPECT_EQ(Var("RepTitle"), "Список пациентов, направленных на 2-ой этап диспансеризации за период: 01.03.2024 - "
                             "31.03.2024");
}

TEST_F(RepPrsSlDsp, RequestListAndItsTitle) {
  Prm.RqstId = 1;
  const TRepRecordedLink* link = Run(160, "RqstPrsSlLst.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(Texts(link, "PRS_SURNAME"), QStringList{"Третьев"});
  // The factors are joined in code order although the set was filled with Ф2 first.
  EXPECT_EQ(Texts(link, "FCTHRMSET_DESCR"), QStringList{"Ф1 Шум; Ф2 Вибрация"});
  EXPECT_EQ(Texts(link, "PRSSL_GRP_ID"), QStringList{"0"});
  EXPECT_EQ(Var("RepTitle"),
            "Список пациентов по заявке (№ 7 от 01.02.2024) начавших обследование за период: 01.03.2024 - 31.03.2024");
  EXPECT_TRUE(PageText().contains("Третьев"));
  // An unknown request still runs and returns a link, but without rows, and the title is empty
  // because it is built from the request.
  Prm.RqstId = 99;
  link = Run(160, "RqstPrsSlLst.fr3");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Rows.empty());
  EXPECT_EQ(Var("RepTitle"), "");
}

// The operations of the loaded library, as the program calls them (the
// risk, service, age, dispensary and case-document reports run on the same
// data, as do the request reports; slot 72 always shows its preview and is
// left to the in-process tests).
TEST_F(RepPrsSlDsp, TheLoadedLibraryRunsTheOperations) {
  // The factory is looked up by its exported name and cast to its function type, so the type must
  // match the export exactly. The assertion stops the test before a null pointer could be called.
  auto create = reinterpret_cast<TCreateBrindleIntf>(
      DllGetProc(FHandle, QStringLiteral("BRINDLE.DLL"), QLatin1String(cCreateBrindleIntf)));
  ASSERT_NE(create, nullptr) << Errors.Messages.join('\n').toStdString();
  // With this off the operations can run one after another without a dialog waiting for the user.
  Prm.IsShowPrmDlg = false;
  Prm.RqstId = 1;
  Prm.CntrctTpId = -1;
  Prm.PrsSlId.Set(1);
  // The factory fills Intf through its out pointer and receives the address of Prm, whose values
  // are then changed before the runs.
  CallPlugInExport(create, Intf.Out(), &Prm);
  ASSERT_TRUE(Intf);
  Intf->SetHelpContext(7);
  // The library works on the connection of the test, so the handle has to be passed before the
  // first operation.
  Intf->SetDBHandle(Db()->Handle());
  // Pairs a template with the operation that prints it. The pairing is not one to one:
  // RunReport114 appears with two templates, and RunReport024 and RunReport025 share one.
  struct {
    const char* Templ;
    bool (IntfBrindle::*Run)();
  } ops[] = {{"PrsSlDspRslt.fr3", &IntfBrindle::RunReport110},     {"PrsSlDspRsltExt.fr3", &IntfBrindle::RunReport111},
             {"PrsSlDspLst.fr3", &IntfBrindle::RunReport114},      {"PrsSlDspLstCompress.fr3", &IntfBrindle::RunReport114},
             {"PrsSlDspLstExt.fr3", &IntfBrindle::RunReport115},   {"PrsSlDspLstBeg.fr3", &IntfBrindle::RunReport116},
             {"PrsSlDspLstSecondStage.fr3", &IntfBrindle::RunReport117}, {"RqstPrsSlLst.fr3", &IntfBrindle::RunReport160},
             {"PrsSlDspRiskLst.fr3", &IntfBrindle::RunReport118},  {"PrsSlDspRiskLstExt.fr3", &IntfBrindle::RunReport119},
             {"PrsSlDspUsl.fr3", &IntfBrindle::RunReport122},      {"PrsSlDspDSAgeSex.fr3", &IntfBrindle::RunReport113},
             {"PersCntDspMoveSimple.fr3", &IntfBrindle::RunReport089},
             {"PrsSlMdExmScheme.fr3", &IntfBrindle::RunReport070},  {"PrsSlMdRepA4.fr3", &IntfBrindle::RunReport071},
             {"PrsSlAnsw.fr3", &IntfBrindle::RunReport073},         {"PrsSlAnswEmpty.fr3", &IntfBrindle::RunReport074},
             {"PrsSlAnswRslt.fr3", &IntfBrindle::RunReport075},     {"PrsSlMdExmRouteMap.fr3", &IntfBrindle::RunReport076},
             {"PrsSlAnswRsltZabol.fr3", &IntfBrindle::RunReport108}, {"PrsSlAnswRsltIndcExm.fr3", &IntfBrindle::RunReport109},
             {"PrsSlSchmUsl.fr3", &IntfBrindle::RunReport161},      {"PrsSlPrsAgeTmpl.fr3", &IntfBrindle::RunReport162},
             {"PrsSlPaspZdor.fr3", &IntfBrindle::RunReport163},
             {"RqstActItm.fr3", &IntfBrindle::RunReport159},        {"RqstDoctLoad.fr3", &IntfBrindle::RunReport164},
             {"RqstGrpZdor.fr3", &IntfBrindle::RunReport165},       {"RqstZabol.fr3", &IntfBrindle::RunReport166},
             {"CntrctLstExt.fr3", &IntfBrindle::RunReport006},      {"CntrctUslLst.fr3", &IntfBrindle::RunReport007},
             {"CntrctPrsLstRgstr.fr3", &IntfBrindle::RunReport017}, {"ContractUslCrDoctPay.fr3", &IntfBrindle::RunReport011},
             {"CntrctPay.fr3", &IntfBrindle::RunReport013},          {"CntrctPayExt.fr3", &IntfBrindle::RunReport014},
             {"CntrctRotSld.fr3", &IntfBrindle::RunReport015},      {"DoctLoadCntrct.fr3", &IntfBrindle::RunReport024},
             {"DoctLoadCntrct.fr3", &IntfBrindle::RunReport025},    {"PrsCsOpCnt.fr3", &IntfBrindle::RunReport036},
             {"PrsCsLstLPUOut.fr3", &IntfBrindle::RunReport037},    {"PrsLstComorbidn.fr3", &IntfBrindle::RunReport140},
             {"PersSlOncLst.fr3", &IntfBrindle::RunReport141},      {"PrsCnt.fr3", &IntfBrindle::RunReport142},
             {"PrsCaseDistrib.fr3", &IntfBrindle::RunReport147}};
  for (const auto& op : ops) {
    // The template has to be set before each call, since the operations take no arguments and Prm
    // still holds the previous one.
    Prm.RepFileName.Set(Report(op.Templ));
    // The parentheses around the member pointer expression are required, because a call binds
    // tighter than ->*.
    EXPECT_TRUE((Intf.Get()->*op.Run)()) << op.Templ << ' ' << Errors.Messages.join('\n').toStdString();
  }
  Prm.IsPrmMdExmTpChecked = true;
  // The stray bracket makes the list invalid, and the failure must cross the library boundary as
  // False plus a message, not as an exception.
  Prm.MdExmTpIdSet.Set("1)");
  Prm.RepFileName.Set(Report("PrsSlDspRslt.fr3"));
  EXPECT_FALSE(Intf->RunReport110());
  EXPECT_FALSE(Errors.Messages.isEmpty());
  // The object's code lives in the library, so it must be released while the library is still
  // loaded.
  Intf.Reset();
}
