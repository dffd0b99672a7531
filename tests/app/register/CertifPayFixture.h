#pragma once
// Payment certificates on a fresh database: an institution, a user, a
// patient and a representative, the document counter of 2024, services of
// two kinds, the patient's contracts (one a child contract, one with the
// representative, one of another institution) and their payments of check
// types 1 to 3 in both payment modes; a new certificate of 5 March 2024.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DbFixture.h"
#include "DMObj.h"
#include "IBTransaction.h"
#include "UnLPU.h"
#include "UnPersCertifPay.h"
#include "UnPerson.h"
#include "UnUsGrant.h"
#include "VarUtils.h"

class CertifPayTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_NAME, LPU_INN, LPU_KPP) VALUES (5, 'Поликлиника', '7701234567', '770101001')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME, USGR_SURNAME, USGR_NAME, USGR_PATRONYMIC) VALUES (3, 'ivanova', 'Иванова', "
        "'Анна', 'Петровна')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (10, '01.02.1980')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX) VALUES (1, 10, 'Петров', 'Иван', 'М')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (11, '01.02.1950')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX) VALUES (2, 11, 'Петрова', 'Анна', 'Ж')",
        "INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (5, 2024, 3, 1, 10)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLTP_ID) VALUES (1, '1.1', 1)",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USLTP_ID) VALUES (2, '2.1', 2)",
        // The patient's contract, its child contract, one with the representative, one of another institution.
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END) VALUES (100, 5, 10, 1, "
        "'01.01.2024', '31.12.2024')",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_ID_PAR, CNTRCT_NMB) VALUES (101, 5, 10, 100, 2)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PRS_ID_PAR, CNTRCT_NMB) VALUES (102, 5, 10, 11, 3)",
        "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_NMB) VALUES (103, 6, 10, 4)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (200, 100, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (201, 101, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (202, 102, 1)",
        "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (203, 103, 1)",
    });
    // Payments: id, annex, check type, date, then its lines (mode, sum) and services.
    struct Pay {
      int id, annx, check;
      const char* dt;
      std::vector<std::pair<int, const char*>> lines;
      std::vector<int> usl;
    };
    const Pay pays[] = {
        {300, 200, 1, "10.02.2024", {{1, "1500.00"}, {2, "200.50"}}, {1, 2}},
        {301, 201, 1, "01.03.2024", {{1, "100.00"}}, {1}},
        {302, 200, 2, "02.03.2024", {{1, "300.00"}}, {1}},  // a refund
        {306, 200, 3, "03.03.2024", {{1, "50.00"}}, {1}},   // another check type
        {303, 200, 1, "01.04.2024", {{1, "999.00"}}, {1}},  // after the certificate date
        {304, 202, 1, "01.03.2024", {{1, "700.00"}}, {1}},  // paid by the representative
        {305, 203, 1, "01.03.2024", {{1, "800.00"}}, {1}},  // another institution
    };
    QStringList sql;
    for (const Pay& p : pays) {
      sql << QStringLiteral("INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT) VALUES (%1, %2, %3, "
                            "'%4')")
                 .arg(p.id)
                 .arg(p.annx)
                 .arg(p.check)
                 .arg(QLatin1String(p.dt));
      for (const auto& [mode, sm] : p.lines)
        sql << QStringLiteral("INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (%1, %2, %3)")
                   .arg(p.id)
                   .arg(mode)
                   .arg(QLatin1String(sm));
      for (int usl : p.usl)
        sql << QStringLiteral("INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID) VALUES (%1, %2)").arg(p.id).arg(usl);
    }
    ExecCommitted(sql);
  }
  std::unique_ptr<TPersCertifPay> NewCertif(int par = -1) {
    auto c = std::make_unique<TPersCertifPay>(DtMdObj());
    c->SetDataSetState(dssInsert);
    c->LPU()->SetId(5);
    c->UsGrant()->SetId(3);
    c->Person()->SetId(10);
    c->PersonPar()->SetId(par);
    c->SetDt(QDate(2024, 3, 5));
    c->SetYearRep(2024);
    return c;
  }
  // Runs work in the write transaction, committed after true.
  bool InWrite(const std::function<bool()>& work) {
    DtMdObj()->IBTrWrite()->StartTransaction();
    const bool ok = work();
    if (ok) DtMdObj()->IBTrWrite()->Commit();
    else DtMdObj()->IBTrWrite()->Rollback();
    return ok;
  }
  // "payment/mode/kind" of a list.
  static QString Items(const TPersCertifPayItmLst* lst) {
    QStringList out;
    for (int i = 0; i < lst->Count(); ++i)
      out << QStringLiteral("%1/%2/%3").arg(lst->Item(i)->CntrctPyId()).arg(lst->Item(i)->PyModeId()).arg(lst->Item(i)->UslTpId());
    return out.join(' ');
  }
  QString Stored() {
    return VarToStr(ValueCommitted("SELECT LIST(CNTRCTPY_ID || '/' || PYMODE_ID || '/' || USLTP_ID, ' ') FROM (SELECT * FROM "
                                   "PERSCERTIFPAYITM ORDER BY CNTRCTPY_ID, PYMODE_ID)"));
  }
};
