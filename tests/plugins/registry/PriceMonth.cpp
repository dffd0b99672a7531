#include "PriceMonth.h"

QStringList PriceCoursesSql() {
  return {
      "UPDATE USL SET USL_CD_JOIN = 'U' || USL_CD WHERE USL_CD_JOIN IS NULL",
      "UPDATE PERSCURS SET PRSCS_PRICE_DAY = 1500 WHERE MOD(PRSCS_CD, 9) = 4",
      "UPDATE PERSCURS SET CSG_ID = 7 WHERE MOD(PRSCS_CD, 4) = 1",
      "UPDATE PERSCURS SET CFDFTR2_VAL = 1.1 WHERE MOD(PRSCS_CD, 3) = 0",
      "UPDATE PERSCURS SET TPP_CD = 3 WHERE MOD(PRSCS_CD, 7) = 3",
      "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB) VALUES (7, 'st01.001')",
      "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_BZTSZ, CSGCF_KOEF_D) "
      "VALUES (7, NULL, '2024-01-01', 1000, 0.8)",
      "INSERT INTO CLINSTATGRPCOEFF (CSG_ID, USL_ID, CSGCF_DT_BEG, CSGCF_BZTSZ, CSGCF_KOEF_D) "
      "VALUES (7, 461, '2024-03-01', 1000, 1.2)",
      "INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)",
      "INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (2, 1)",
      "UPDATE CONTRACT SET PKND_ID = CNTRCT_ID",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 400, 125.5)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 402, 60)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (1, 461, 4000)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (2, 403, 33.2)",
      "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_PRICE) VALUES (2, 460, 3000)",
  };
}

QStringList PriceBookSql(int lpuId) {
  // Service, payment type, region type, date, kind, unit price, course price.
  const char* const rows[] = {
      "400, 1, 1, '2024-01-01', 1, 100, 0",    "400, 1, 1, '2024-03-15', 1, 110, 0",
      "400, 1, 2, '2024-01-01', 1, 120, 0",    "400, 1, NULL, '2024-01-01', 1, 90, 0",
      "400, 2, 1, '2024-01-01', 1, 80, 0",     "400, 2, NULL, '2024-01-01', 1, 80, 0",
      "400, 3, NULL, '2024-01-01', 1, 99, 0",  "401, 1, 1, '2024-01-01', 2, 0, 300",
      "401, 1, 2, '2024-01-01', 2, 0, 300",    "401, 1, NULL, '2024-01-01', 2, 0, 300",
      "402, 1, 1, '2024-01-01', 1, 50, 0",     "403, 1, 1, '2024-01-01', 1, 200, 0",
      "403, 1, 2, '2024-01-01', 1, 200, 0",    "403, 1, NULL, '2024-01-01', 1, 200, 0",
      "403, 2, 1, '2024-01-01', 1, 200, 0",    "403, 2, NULL, '2024-01-01', 1, 200, 0",
      "450, 1, 1, '2024-01-01', 3, 0, 0",      "450, 1, 2, '2024-01-01', 2, 0, 5000",
      "450, 1, NULL, '2024-01-01', 1, 700, 0", "450, 2, 1, '2024-01-01', 3, 0, 0",
      "450, 2, NULL, '2024-01-01', 3, 0, 0",   "460, 1, 1, '2024-01-01', 2, 0, 10000",
      "460, 1, 1, '2024-03-10', 2, 0, 11000",  "460, 1, NULL, '2024-01-01', 1, 900, 0",
      "461, 1, 1, '2024-01-01', 2, 0, 10000",  "461, 1, NULL, '2024-01-01', 1, 900, 0",
      "460, 2, 1, '2024-01-01', 2, 0, 8000",   "461, 2, NULL, '2024-01-01', 2, 0, 8000",
      "460, 3, NULL, '2024-02-01', 1, 700, 0", "461, 3, 1, '2024-02-01', 1, 700, 0",
      "460, 1, NULL, '2024-03-10', 1, 950, 0", "461, 1, NULL, '2024-03-12', 1, 950, 0",
      "460, 2, 1, '2024-03-08', 2, 0, 8500",   "461, 2, NULL, '2024-03-14', 2, 0, 8500",
  };
  QStringList sql;
  for (const char* r : rows)
    sql << QStringLiteral("INSERT INTO USLPRICE (USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, "
                          "LPU_ID) VALUES (%1, %2)")
               .arg(QLatin1String(r))
               .arg(lpuId);
  return sql;
}
