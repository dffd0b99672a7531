-- The day hospital of the therapists' department: its bed profile and the patient-day service
-- (group 2 of books/V006.xml, courses) with its course price for compulsory insurance (home region).
INSERT INTO PRFBED (PRFBD_ID, PRFBD_DT_BEG, PRFBD_NAME) VALUES (34, '01.01.2020', 'Терапевтические (дневной стационар)');
INSERT INTO SIZEQTTY (SIZE_ID, SIZE_CD, SIZE_NAME, SIZE_NAME_SH) VALUES (2, '2', 'Пациенто-день', 'п/д');
INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USL_CD_MIAC, USLTP_ID, USLGRP_CD, SELR_CD, SIZE_ID_MAIN, USL_IS_TELE, USL_DT_BEG)
  VALUES (200, '2.200', 'Пациенто-день дневного стационара', 'Пациенто-день дневного стационара', 'B01.047.009', 'B01.047.009', 1, 2, 2, 2, 0, '01.01.2020');
INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (200, 1, '01.01.2020');
INSERT INTO USLPRICE (USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE, PRSCS_PRICE) VALUES (200, 1, 1, 1, 2, '01.01.2024', 0, 6602.50);
