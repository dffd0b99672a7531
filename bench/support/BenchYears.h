#pragma once
// Years of one institution's daily work before today, in the shape a daily
// window sees them grow: every day, for each doctor a track with two
// segments and its bookings; its visits, each of a patient of its own with
// a contraception begun at it; its contracts; its first sick-leave
// certificates with their periods; its payment certificates. Then the
// generators stand past the keys written and every index is weighed on the
// rows, as a database in use has them. Institution 1 and patient 1 (with
// a track, a segment, a visit, a certificate, a contract and a payment
// certificate of today) are written first.
//
// The statements are engine text: run them with parameter marks off
// (BenchFill, or a TIBSQL with SetParamCheck(false)).
#include <QString>
#include <QStringList>

struct TBenchYearsShape {
  int Days = 365;              // the days before today
  int Doctors = 1;             // tracks a day
  int BookingsPerSegment = 1;  // bookings of each of a track's two segments
  int VisitsPerDay = 1;        // each with a new patient and a contraception
  int ContractsPerDay = 1;
  int CertificatesPerDay = 1;  // first certificates, each with one period, and payment certificates
};

inline QStringList BenchYearsFill(const TBenchYearsShape& s) {
  QStringList out{
      "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD, LPU_ENABLED) VALUES (1, '720001', 'Поликлиника', '72', 1)",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.01.1970')",
      "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, LPU_ID, TMTR_DT) VALUES (1, 1, 1, CURRENT_DATE)",
      "INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END) VALUES (1, 1, '08:00', '12:00')",
      "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID, VISMD_DT_NEXT) VALUES (1, 1, CURRENT_DATE, 1, "
      "CURRENT_DATE)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSHSL_DT_BEG, HSPSH_DT_CREATE) VALUES (1, 1, CURRENT_DATE, "
      "CURRENT_DATE)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_ID_PAR, HSPSHSL_DT_BEG, HSPSH_DT_CREATE) VALUES (2, 1, 1, "
      "CURRENT_DATE, CURRENT_DATE)",
      "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID) VALUES (1, 1, 1, "
      "CURRENT_DATE, CURRENT_DATE, 3)",
      "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRS_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_YEAR) VALUES (1, 1, 1, "
      "CURRENT_DATE, 1, EXTRACT(YEAR FROM CURRENT_DATE))"};
  // Keys from 10 on; each day D (1 to Days) is D days before today.
  out << QStringLiteral(
             "EXECUTE BLOCK AS DECLARE D INTEGER = 1; DECLARE N INTEGER; DECLARE B INTEGER; DECLARE DT DATE; "
             "DECLARE TR INTEGER = 10; DECLARE SG INTEGER = 10; DECLARE PU INTEGER = 10; DECLARE V INTEGER = 10; "
             "DECLARE C INTEGER = 10; DECLARE H INTEGER = 10; BEGIN "
             "WHILE (D <= %1) DO BEGIN DT = DATEADD(-D DAY TO CURRENT_DATE); "
             "N = 1; WHILE (N <= %2) DO BEGIN TR = TR + 1; "
             "INSERT INTO TIMETRACK (TMTR_ID, DOCT_ID, LPU_ID, TMTR_DT) VALUES (:TR, :N, 1, :DT); "
             "SG = SG + 1; INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END) "
             "VALUES (:SG, :TR, '08:00', '12:00'); "
             "B = 0; WHILE (B < %3) DO BEGIN PU = PU + 1; "
             "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (:PU, 1, :SG, "
             "480 + 20 * :B, 20); B = B + 1; END "
             "SG = SG + 1; INSERT INTO TIMESEGM (TMSGM_ID, TMTR_ID, TMSGM_TM_BEG, TMSGM_TM_END) "
             "VALUES (:SG, :TR, '14:00', '18:00'); "
             "B = 0; WHILE (B < %3) DO BEGIN PU = PU + 1; "
             "INSERT INTO PERSUSL (PRSUSL_ID, PRS_ID, TMSGM_ID, PRSUSL_MM_BEG, PRSUSL_MM_CNT) VALUES (:PU, 1, :SG, "
             "840 + 20 * :B, 20); B = B + 1; END "
             "N = N + 1; END "
             "N = 0; WHILE (N < %4) DO BEGIN V = V + 1; "
             "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (:V, '01.01.1980'); "
             "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, LPU_ID, VISMD_DT_NEXT) VALUES (:V, :V, :DT, 1, "
             "DATEADD(7 DAY TO :DT)); "
             "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, VISMD_CD_BEG) VALUES (:V, :V, :V); N = N + 1; END "
             "N = 0; WHILE (N < %5) DO BEGIN C = C + 1; "
             "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID) "
             "VALUES (:C, 1, 1, :DT, :DT, 3); N = N + 1; END "
             "N = 0; WHILE (N < %6) DO BEGIN H = H + 1; "
             "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSHSL_DT_BEG, HSPSH_DT_CREATE) VALUES (:H, 1, :DT, :DT); "
             "INSERT INTO HOSPSHEETITM (HSPSH_ID, HSPSHITM_DT_BEG) VALUES (:H, :DT); "
             "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRS_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_YEAR) "
             "VALUES (:H, 1, 1, :DT, :H, EXTRACT(YEAR FROM :DT)); N = N + 1; END "
             "D = D + 1; END END")
             .arg(s.Days)
             .arg(s.Doctors)
             .arg(s.BookingsPerSegment)
             .arg(s.VisitsPerDay)
             .arg(s.ContractsPerDay)
             .arg(s.CertificatesPerDay);
  // The generators past every key written (none of the fill's counters reaches it).
  for (const char* gen : {"GEN_TMTR_ID", "GEN_TMSGM_ID", "GEN_PRSUSL_ID"})
    out << QStringLiteral("SET GENERATOR %1 TO 100000000").arg(QLatin1String(gen));
  out << QStringLiteral(
      "EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || N || '\"'; END");
  return out;
}
