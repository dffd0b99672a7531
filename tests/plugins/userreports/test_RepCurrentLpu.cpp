// Two institutions in one database: registry header 202403 has an item of
// institution 5 and one of 6, each with the closed cases of a foreign and an
// out-of-region patient, a course, visits and a paid contract of a foreign
// patient. Run as a user of 5, the registry, contract and territory reports
// show 5's rows only (6's sums are ten times 5's, so a leak shows).
#include "BrindleReportTest.h"
#include "PlugInPrm.h"

#include <QRegularExpression>

namespace {

// The rows of one institution L: its item of header 202403, its foreign
// patient A and out-of-region patient B with their closed cases and visits,
// A's course and A's unsettled paid contract A; every sum S.
QStringList LpuMonth(int lpu, int a, int b, int sum) {
  const char* const rows[] = {
      "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID) VALUES (L, L, 202403)",
      "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, VISMD_CD, VISUSL_QTY, "
      "USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG) VALUES (A, 202403, L, 1, 1, 1, A, 1, S, 1, 3, 5, '05.03.2024')",
      "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, VISMD_CD, VISUSL_QTY, "
      "USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD) VALUES (B, 202403, L, 1, 1, 1, B, 1, S, 1, "
      "3, 5, '05.03.2024', '45', 2)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (A, A, '05.03.2024', L)",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID) VALUES (B, B, '06.03.2024', L)",
      "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, LPU_ID) VALUES (A, A, "
      "'01.03.2024', '05.03.2024', 4, L)",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_SM) VALUES (A, L, "
      "A, 1, 'Д-A', '01.03.2024', S)",
      "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (A, A, 1)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (A, 1, 1, S)",
      "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (A, A, 1, '10.03.2024')",
      "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (A, 1, S)",
  };
  QStringList out;
  for (const char* r : rows) {
    QString sql = QString::fromUtf8(r);
    static const QRegularExpression key(QStringLiteral("\\b[LABS]\\b"));
    QString done;
    qsizetype at = 0;
    for (auto it = key.globalMatch(sql); it.hasNext();) {
      const auto m = it.next();
      const QChar k = m.captured(0)[0];
      done += sql.mid(at, m.capturedStart() - at) +
              QString::number(k == u'L' ? lpu : k == u'A' ? a : k == u'B' ? b : sum);
      at = m.capturedEnd();
    }
    out << done + sql.mid(at);
  }
  return out;
}

class RepCurrentLpu : public BrindleReportTest {
protected:
  void SetUp() override {
    BrindleReportTest::SetUp();
    QStringList sql = {
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('643', 'Россия')",
        "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('112', 'Беларусь')",
        "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME) VALUES (1, 'Поликлиника')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Поликлиника')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, USLGRP_CD) VALUES (1, 'A01', 'Прием', "
        "'A01', 'Прием', 1)",
        "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (5, 'Терапия')",
        "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
        "INSERT INTO REGION (RGN_CD, RGN_NAME, RGNTP_CD) VALUES ('45', 'Курганская', 2)",
        "INSERT INTO PAYKIND (PKND_ID, PKND_NAME, PKND_CF) VALUES (1, 'Обычный', 1)",
    };
    sql << LpuMonth(5, 1, 2, 100) << LpuMonth(6, 11, 12, 1000);
    sql << Person(1, "01.01.1990", "Ли", "М", "RCCW_CD='112'") << Person(2, "01.01.1980", "Иванов", "М", "RCCW_CD='643'")
        << Person(11, "01.01.1990", "Ким", "М", "RCCW_CD='112'") << Person(12, "01.01.1980", "Петров", "М", "RCCW_CD='643'");
    ExecCommitted(sql);
    Prm.OssidHdIdBeg = 202403;
    Prm.OssidHdIdEnd = 202403;
    Prm.OssidTpCdSet.Set("-1");
    Prm.DtBeg = DateToPrm(QDate(2024, 3, 1));
    Prm.DtEnd = DateToPrm(QDate(2024, 3, 31));
    Prm.CntrctId.Set(QVariant());
    Make();
  }
};

}  // namespace

TEST_F(RepCurrentLpu, RegistryContractAndTerritoryReportsShowTheCurrentInstitution) {
  struct TCase {
    int Slot;
    const char* Templ;
    std::initializer_list<const char*> Fields;
    const char* Expected;
  };
  const TCase cases[] = {
      {15, "CntrctRotSld.fr3", {"CNTRCT_ID", "USL_CD_JOIN", "C_CNTRCTITM_SM"}, "1|A01|100"},
      {20, "RepUser001.fr3", {"PRSCS_CD_CNT", "PRSCS_DAY_CNT", "VISMD_CD_CNT"}, "1|4|2"},
      {40, "VisMdCntOssidTp.fr3", {"OSSIDTP_CD", "PRS_CNT", "VISMD_CNT"}, "1|2|2"},
      {149, "MdUslSmNot643RCCW.fr3", {"C_RCCW_DESCR", "PRS_CNT", "USL_SM"}, "112, Беларусь|1|100"},
      {150, "MdUslSmNot643RCCWPay.fr3", {"PRS_ID", "USL_SM"}, "1|100"},
      {151, "MdUslSmNot72Rgn.fr3", {"RGN_CD", "PRS_CNT", "USL_SM"}, "45|1|100"},
  };
  for (const TCase& c : cases) {
    const TRepRecordedLink* link = Run(c.Slot, c.Templ);
    ASSERT_NE(link, nullptr) << c.Slot;
    EXPECT_EQ(Rows(link, c.Fields), c.Expected) << c.Slot;
  }
}

// The staff reports of the registry: each institution's rows rendered by a
// staff set of its own with two members, patient B's row a return. Run as a
// user of 5, the load, the jointly rendered services and the returns show
// 5's set and sums only.
TEST_F(RepCurrentLpu, StaffReportsOfTheRegistryShowTheCurrentInstitution) {
  QStringList sql;
  for (const auto& [lpu, b] : {std::pair{5, 2}, std::pair{6, 12}}) {
    const int set = lpu * 10;
    sql << QStringLiteral("INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR, LPU_ID) VALUES (%1, 'Бригада %2', %2)")
               .arg(set)
               .arg(lpu);
    for (int m : {1, 2})
      sql << QStringLiteral("INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (%1, 'D%1')").arg(set + m)
          << QStringLiteral("INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (%1, %1)").arg(set + m)
          << QStringLiteral("INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (%1, %2, %3)")
                 .arg(set)
                 .arg(set + m)
                 .arg(m == 1 ? 1 : 0);
    sql << QStringLiteral("UPDATE REESTR SET MDPRSSET_ID = %1, OSSIDACCTP_ID = 0 WHERE OSSIDHDITM_ID = %2").arg(set).arg(lpu)
        << QStringLiteral("UPDATE REESTR SET OSSIDACCTP_ID = 1 WHERE PRS_CD = %1").arg(b);
  }
  ExecCommitted(sql);
  Prm.DoctIdSet.Set("-1");
  Prm.TppIdSet.Set("-1");
  Prm.RgnTpIdSet.Set("-1");
  Prm.OssidAccTpIdSet.Set("-1");
  struct TCase {
    int Slot;
    const char* Templ;
    std::initializer_list<const char*> Fields;
    const char* Expected;
  };
  const TCase cases[] = {
      {126, "DoctSalaryDuble.fr3", {"MDPRSSET_ID", "MDPRSSET_DESCR", "USL_CDE", "SUM_USL"}, "50|Бригада 5|A01|200"},
      {127, "DoctUslLstCorr.fr3", {"MDPRSSET_ID", "USL_CDE", "USL_SM"}, "50|A01|100"},
      {21, "DoctLoadOssid.fr3", {"MDPRSSET_ID", "MDPRSSET_DESCR", "PRS_CNT", "USL_QTTY"}, "50|Бригада 5|2|2"},
  };
  for (const TCase& c : cases) {
    const TRepRecordedLink* link = Run(c.Slot, c.Templ);
    ASSERT_NE(link, nullptr) << c.Slot;
    EXPECT_EQ(Rows(link, c.Fields), c.Expected) << c.Slot;
  }
}
