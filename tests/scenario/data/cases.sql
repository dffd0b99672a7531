-- The service of a treatment case (selection kind 3, cases), its department.
INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME, USL_NAME_JOIN, USL_CD_EXT, USL_CD_MIAC, USLTP_ID, USLGRP_CD, SELR_CD, SIZE_ID_MAIN, USL_IS_TELE, USL_DT_BEG)
  VALUES (110, '1.110', 'Обращение по заболеванию', 'Обращение по заболеванию', '1.110', '1.110', 1, 3, 3, 1, 0, '01.01.2020');
INSERT INTO USLPODR (USL_ID, PODR_ID, USLPODR_DT_BEG) VALUES (110, 1, '01.01.2020');
