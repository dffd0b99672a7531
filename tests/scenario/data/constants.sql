-- The constants the month needs, written by hand: what the administrator
-- sets in the constants window ("Сервис|Константы") once the books are
-- loaded: the payment kinds of compulsory insurance, the budget and paid
-- services, the service groups of the reports and checks, the first and
-- second disease characters, the finished-treatment result, the social
-- statuses, the visit goal counted as a disease (form 039).
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_BUDGET', '2');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_PAY', '3');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '2');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '3');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_SECOND', '2');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'RSLTOBR_ID_OK', '301');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'VISGL_CD_ZABOL_SET', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_WORKING', '1');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_PENS', '2');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_UNORGANIZ', '3');
INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_ORGANIZ', '4');
