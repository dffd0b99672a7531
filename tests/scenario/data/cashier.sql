-- The paid services' desk: the contract counter of 2024, the payment
-- variant, the cash register (emulated in the tests); its cashier is the
-- administrator's to set (test_Cashier).
INSERT INTO DOCNMB (LPU_ID, DNMB_YEAR, DNMBTP_ID, DNMB_SQNTL, DNMB_VAL_LAST) VALUES (1, 2024, 1, 1, 0);
INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (1, 1, 'Полная');
-- The charge canary's variant: coefficient 1.5 (tests/support/ChargeCanary.h).
INSERT INTO PAYKIND (PKND_ID, PKND_CF, PKND_NAME) VALUES (2, 1.5, 'Повышенная');
INSERT INTO CRMDEV (CRMD_ID, CRMD_PORT_NUMBER, CRMD_CONNECT_CHANNEL, CRMD_ADMIN_PASSWORD, CRMD_SYSADM_PASSWORD)
  VALUES (3, 1005, 0, 'A', 'S');
INSERT INTO CRMDEVPRM VALUES (3, 0, 1, 1);
INSERT INTO CRMDEVPRM VALUES (3, 1, 1, 0);
-- The clinic's services are medical ones, as a medical contract asks, free of VAT (kind 4).
UPDATE USL SET USL_IS_MED = 1, NDS_ID = 4;
-- The charge canary's two services at 99.99 for the paid type.
UPDATE USLPRICE SET USLPR_PRICE = 99.99 WHERE (TPP_CD = 3) AND (USL_CD IN (103, 104));
-- The paid prices are taken as they stand (calculation kind 1).
UPDATE USLPRICE SET CLCR_CD = 1 WHERE TPP_CD = 3;
