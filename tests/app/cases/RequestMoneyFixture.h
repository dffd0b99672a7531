#pragma once
// RequestMoneyTest: request 1 (payment type 3, calculated on 15.03.2024,
// contract sum 1000) of the request fixture with priced schemes: case 1
// (Иванова, computed list, factor set 1) has A01 at 100 and A02 at 50, both
// paid, and A01 done in two visit services (2 x 1.5 and 1 x 1); case 2
// (Петров, computed list) has A01 at 120 unpaid and A02 at 50; case 3
// (Иванова, working list only) has A01 at 100. Current prices: A01 100,
// A02 50. Node 1.1 lists A01. The user-report and report-parameter
// libraries are the doubles (calls logged), the report folder a temporary
// one with the request's templates, the reports recorded.
#include "RequestFixture.h"

#include "ReportDoubles.h"

namespace rqsttest {
inline const QStringList cMoney = {
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (900, 'A01', 'Осмотр', 'Осмотр')",
    "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN) VALUES (901, 'A02', 'Прием', 'Прием')",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
    "VALUES (1, 900, 3, '01.01.2024', 100, 2, 1)",
    "INSERT INTO USLPRICE (USLPR_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE, LPU_ID, CLCR_CD) "
    "VALUES (2, 901, 3, '01.01.2024', 50, 2, 1)",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID) VALUES (1, 11, 900)",
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, RQST_NMB, RQST_DT, RQST_DT_CALC, TPP_ID, RQST_SM_CNTRCT, RQST_CF_CNTRCT, "
    "RQST_SEX_AGE_IN_ITM) VALUES (1, 2, 7, '01.02.2024', '15.03.2024', 3, 1000, 1, 1)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC, LPU_ID, FCTHRMSET_ID, PRSSL_DT_CREATE) "
    "VALUES (1, 1, 1, 1, 2, 1, '01.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC, LPU_ID, PRSSL_DT_CREATE, PRSSL_DT_END) "
    "VALUES (2, 2, 1, 1, 2, '01.03.2024', '10.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, RQST_ID, PRSSL_RQST_CALC, LPU_ID, PRSSL_DT_CREATE) "
    "VALUES (3, 1, 1, 0, 2, '02.03.2024')",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) "
    "VALUES (1, 1, 900, 100, 1, 1, 1)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) "
    "VALUES (2, 1, 901, 50, 1, 1, 2)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) "
    "VALUES (3, 2, 900, 120, 1, 0, 3)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) "
    "VALUES (4, 2, 901, 50, 1, 1, 1)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_PRICE, PRSSLU_USL_EXEC, PRSSLU_USL_PAY, PRSSLU_USL_SRCE) "
    "VALUES (5, 3, 900, 100, 1, 1, 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (80, 1, '05.03.2024')",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (81, 80, 1, 900, 2, 1.5)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, PRSSL_ID, USL_CD, VISUSL_CNT, VISUSL_QTY) VALUES (82, 80, 1, 900, 1, 1)",
};

inline const char* const cRqstTemplates[] = {"RqstItmLst.fr3",       "RqstItmUsl.fr3",       "RqstUslLst.fr3",
                                             "RqstPrsSlLst.fr3",     "RqstPrsSlWrkEnvLst.fr3", "RqstPrsSlUslCalc.fr3",
                                             "RqstPrsSlUslFact.fr3"};

class RequestMoneyTest : public RequestTest {
protected:
  void SetUp() override {
    RequestTest::SetUp();
    ExecCommitted(cMoney);
    // The plug-in's reports need their templates present.
    ASSERT_TRUE(Doubles.Start({"MdExmDirExt.fr3", "PrsSlMdExmScheme.fr3", "PrsSlMdRepA4.fr3", "RqstActItm.fr3",
                               "PrsSlPaspZdor.fr3", "RqstDoctLoad.fr3", "RqstGrpZdor.fr3", "RqstZabol.fr3",
                               "PrsSlMdExmExtract.fr3"}));
    for (const char* t : cRqstTemplates) ASSERT_TRUE(TReportDoubles::CopyTemplate(t)) << t;
  }
  void TearDown() override {
    Doubles.Stop();
    RequestTest::TearDown();
  }
  QStringList Calls(const char* text) const { return Doubles.Calls(text); }
  void Answer(const char* text) { ASSERT_TRUE(Doubles.Answer(text)); }
  // The rows of the recorded link as "a b c" of the named fields.
  QStringList LinkRows(std::initializer_list<const char*> fields) const {
    QStringList out;
    const TRepRecordedLink* l = Recorder.Link(QStringLiteral("frxDBDSSel"));
    if (!l) return out;
    for (const QVariantList& row : l->Rows) {
      QStringList r;
      for (const char* f : fields) {
        const qsizetype i = l->Fields.indexOf(QLatin1String(f));
        r << (i < 0 ? QStringLiteral("?") : row.value(i).toString());
      }
      out << r.join(' ');
    }
    return out;
  }
  QTemporaryDir Tmp;
  TRepRecorder Recorder;
  TReportDoubles Doubles{Tmp, Recorder};
};
}  // namespace rqsttest
