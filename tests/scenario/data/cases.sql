-- The service of a treatment case (selection kind 3, cases), its department.
INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USL_CD_MIAC, USLTP_ID, USLGRP_CD, SELR_CD, SIZE_ID_MAIN, USL_IS_TELE, USL_DT_BEG)
  VALUES (110, '1.110', 'Обращение по заболеванию', 'Обращение по заболеванию', '1.110', '1.110', 1, 3, 3, 1, 0, '01.01.2020');
INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (110, 1, '01.01.2020');
-- Its price for compulsory insurance (home region), the case paid as a whole.
INSERT INTO USLPRICE (USL_CD, LPU_ID, TPP_CD, RGNTP_CD, CLCR_CD, USLPR_DT, USLPR_PRICE) VALUES (110, 1, 1, 1, 1, '01.01.2024', 1450.00);
-- A case for a disease is closed with that visit goal.
INSERT INTO USLVISGOAL (USL_ID, VISGL_ID) VALUES (110, 1);
-- The special case of a treatment case for a disease, allowed for its service.
INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_NAME, USLTP_ID, SPCOCCUR_DT_BEG) VALUES (2, '2', 'Обращение по заболеванию', 1, '01.01.2020');
INSERT INTO USLSPCOCCUR (USL_ID, SPCOCCUR_ID) VALUES (110, 2);
