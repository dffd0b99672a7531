#pragma once
// Benchmarks of the data checks of disease characters, special cases and
// patient documents: what they read besides FillBenchPatients,
// FillBenchVisits, FillBenchCheckRefs and FillBenchUslVisRefs, with about
// 1 % planted hits each.
// - Disease characters: 1 ("first time", with 3 the setting's set) on the
//   three same-diagnosis visits of every thousandth case patient (11.1), 2
//   on every hundredth other diagnosis (11.2), none on the rest.
// - Special cases: every service has an external code and allows code "1";
//   the dispensary services 5 ("1.1.3.159", set A: also 17, 21) and 7
//   ("1.1.3.145", set B: also 16, 22) are the services of the cases. Every
//   visit service outside cases carries "1" but every hundredth without
//   one and every hundredth with the not allowed "2"; every case carries
//   its allowed code (17 on service 5 when working, else 21), but every
//   thousandth without and two in a thousand with the code of the other
//   working status.
// - Social status: every patient one open period (working for every
//   twentieth), every thousandth a second open one.
// - Documents: a passport ("99 99" / "999999") for all but 1 %, every
//   200th number of five digits; SNILS for all but 1 %, every hundredth
//   with a wrong check sum, every thousandth without its separators;
//   policies with series, every 500th patient sharing the previous one's
//   number; insurers of the home region, every fiftieth patient's of
//   another one; the district attachment ended for every hundredth, an
//   attachment to the institution for every tenth; patronymics after the
//   sex, every hundredth of the other sex and every hundredth of neither
//   form; budget payment on the first visit of every 25th patient (outside
//   cases); residence addresses from the address book or as text, two
//   patients in a thousand (budget ones) in another town.
#include "BenchVisits.h"
#include "DMObj.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QString>
#include <QStringList>

inline void FillBenchPrsDocRefs(TDtMdObj& obj, int patients) {
  const QStringList sqls = {
      // Group 11: disease characters.
      QStringLiteral("UPDATE VISITDS SET DSCH_CD = IIF(MOD(VISDS_ID, 100) = 21, 2, NULL)"),
      QStringLiteral("UPDATE VISITDS Vd SET Vd.DSCH_CD = 1 WHERE EXISTS (SELECT 1 FROM VISITUSL Vu WHERE (Vu.VISUSL_ID = "
                     "Vd.VISUSL_ID) AND (MOD(Vu.PRSSL_ID, 1000) = 10))"),
      // Group 13: special cases.
      QStringLiteral("UPDATE USL SET USL_CD_EXT = '9.' || USL_CD WHERE USL_CD_EXT IS NULL"),
      QStringLiteral("UPDATE USL SET USLTP_ID = 4 WHERE USL_CD = 5"),
      QStringLiteral(
          "EXECUTE BLOCK AS BEGIN "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (1, '16'); "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (2, '17'); "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (3, '21'); "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (4, '22'); "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (5, '1'); "
          "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD) VALUES (6, '2'); "
          "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) SELECT USL_CD, 5 FROM USL; "
          "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (5, 2); "
          "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (5, 3); "
          "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (7, 1); "
          "INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (7, 4); END"),
      QStringLiteral("UPDATE PERSSLUCH SET USL_CD = IIF(MOD(PRSSL_ID, 100) = 0, 7, 5) WHERE USL_CD IS NULL OR "
                     "MOD(PRSSL_ID, 100) = 0"),
      QStringLiteral("INSERT INTO VISUSLSPCOCCUR (SPCOCCUR_ID, VISUSL_ID) SELECT IIF(MOD(VISUSL_ID, 100) = 23, 6, 5), "
                     "VISUSL_ID FROM VISITUSL WHERE (PRSSL_ID IS NULL) AND (MOD(VISUSL_ID, 100) <> 17)"),
      QStringLiteral("INSERT INTO PERSSLUCHSPCOCCUR (PRSSL_ID, SPCOCCUR_ID) SELECT PRSSL_ID, DECODE(USL_CD, 5, "
                     "IIF((MOD(PRSSL_ID, 20) = 0) = (MOD(PRSSL_ID, 1000) = 120), 3, 2), 7, IIF(MOD(PRSSL_ID, 1000) = 500, 4, 1), "
                     "5) FROM "
                     "PERSSLUCH WHERE MOD(PRSSL_ID, 1000) <> 30"),
      // Social status: working (1) for every twentieth patient.
      QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) SELECT PRS_CD, PRS_CD, "
                     "IIF(MOD(PRS_CD, 20) = 0, 1, 2), '01.01.2010' FROM PERSON"),
      QStringLiteral("INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) SELECT PRS_CD + %1, PRS_CD, 2, "
                     "'01.01.2015' FROM PERSON WHERE MOD(PRS_CD, 1000) = 0")
          .arg(patients),
      // Group 12: documents, SNILS, addresses.
      QStringLiteral("INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_PATTERN_SER, DCMPRS_PATTERN_NMB) VALUES (14, "
                     "'Паспорт гражданина РФ', '99 99', '999999')"),
      QStringLiteral("EXECUTE BLOCK AS BEGIN "
                     "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (1, '7200000100000', 'Тюмень', 'г'); "
                     "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (2, '7200000200000', 'Ишим', 'г'); "
                     "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR) VALUES (3, '7200000000000', 'Тюменская', 'обл'); "
                     "END"),
      QStringLiteral(
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S VARCHAR(9); DECLARE K INTEGER; DECLARE C INTEGER; BEGIN "
          "WHILE (I <= %1) DO BEGIN "
          "S = CAST(100000000 + I * 13 AS VARCHAR(9)); K = 1; C = 0; "
          "WHILE (K <= 9) DO BEGIN C = C + CAST(SUBSTRING(S FROM K FOR 1) AS INTEGER) * (10 - K); K = K + 1; END "
          "C = MOD(MOD(C, 101), 100); IF (MOD(I, 100) = 11) THEN C = MOD(C + 1, 100); "
          "UPDATE PERSON SET PRS_SNILS = IIF(MOD(:I, 100) = 19, NULL, IIF(MOD(:I, 1000) = 12, :S || '01', "
          "SUBSTRING(:S FROM 1 FOR 3) || '-' || SUBSTRING(:S FROM 4 FOR 3) || '-' || SUBSTRING(:S FROM 7 FOR 3) || ' ' "
          "|| LPAD(:C, 2, '0'))), DCMPRS_ID = IIF(MOD(:I, 100) = 29 OR MOD(:I, 1000) = 4, NULL, 14), PRS_PASP_SER = "
          "'71 ' || LPAD(MOD(:I, 100), 2, '0'), PRS_PASP_NMB = IIF(MOD(:I, 200) = 33, '12345', LPAD(MOD(:I * 7, "
          "1000000), 6, '0')), ADDR_ID_PLC = IIF(MOD(:I, 2) = 0, IIF(MOD(:I, 1000) = 4, 2, 1), NULL), PRS_ADDR_PLC = "
          "IIF(MOD(:I, 2) = 1, IIF(MOD(:I, 1000) = 29, 'Тюменская,обл,,,Ишим,г', 'Тюменская,обл,,,Тюмень,г'), NULL) "
          "WHERE PRS_CD = :I; "
          "I = I + 1; END END")
          .arg(patients),
      QStringLiteral("EXECUTE BLOCK AS BEGIN "
                     "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('72', 1, 'Тюменская'); "
                     "INSERT INTO REGION (RGN_CD, RGNTP_CD, RGN_NAME) VALUES ('66', 2, 'Свердловская'); "
                     "INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE, INSC_NAME) VALUES (1, '72', '72001', 'СК'); "
                     "INSERT INTO INSCOMP (INSC_CD, RGN_CD, INSC_CDE, INSC_NAME) VALUES (2, '66', '66001', 'СК 2'); "
                     "UPDATE OR INSERT INTO LPU (LPU_ID, LPU_CD) VALUES (1, '720001') MATCHING (LPU_ID); "
                     "UPDATE OR INSERT INTO TYPEPAY (TPP_CD, TPP_POLICY_REQ) VALUES (2, 0) MATCHING (TPP_CD); "
                     "INSERT INTO PERSNAME (PRS_NAME, PRS_SEX) VALUES ('Имя', 'М'); END"),
      QStringLiteral("UPDATE PERSINS SET INSC_CD = IIF(MOD(PRS_CD, 50) = 4, 2, 1), PRSINS_POLICY_SER = 'АА'"),
      QStringLiteral("UPDATE PERSINS SET PRSINS_POLICY_NMB = PRS_CD - 1 WHERE (MOD(PRS_CD, 500) = 0) AND (PRSINS_ID = "
                     "PRS_CD)"),
      QStringLiteral("UPDATE PERSUCH SET PRSUCH_DT_END = '31.12.2015' WHERE MOD(PRS_CD, 100) = 41"),
      QStringLiteral("INSERT INTO PERSLPU (PRSLPU_ID, LPU_ID, PRS_ID, PRSLPU_DT_BEG) SELECT PRS_CD, 1, PRS_CD, "
                     "'01.01.2010' FROM PERSON WHERE MOD(PRS_CD, 10) = 5"),
      QStringLiteral("UPDATE PERSCURS SET USLGRP_ID = 2"),
      QStringLiteral("UPDATE PERSHIST SET PRS_PATRONYMIC = DECODE(MOD(PRSHIST_ID, 100), 3, 'Петровна', 7, 'Ли', "
                     "IIF(PRS_SEX = 'М', 'Петрович', 'Петровна'))"),
      QStringLiteral("UPDATE VISITUSL SET TPP_CD = 2 WHERE (MOD(VISUSL_ID, 75) = 12) AND (PRSSL_ID IS NULL)"),
  };
  BenchFillWrite(obj, sqls);
}
