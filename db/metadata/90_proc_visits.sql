/* Routines of the patient register and of visits that read tables made by
   later subsystems' files (contracts, the special-case book). */

SET TERM ^ ;

/* The services rendered under a contract: one row per visit service bound
   to one of its annexes (its visit, date, patient, staff set, quantity and
   charge), then one row per treatment course of service groups 1 and 2 bound
   to an annex (no visit; the course's begin date, quantity 1 without one,
   the charge priced by the annex's item); each with the annex number, the
   item's price and the coefficient of the contract's payment kind; ordered
   by date and annex. */
CREATE OR ALTER PROCEDURE GET_CNTRCT_CR (ACNTRCT_ID INTEGER)
RETURNS (VISMD_CD INTEGER, VIS_DT DATE, PRS_CD INTEGER, CNTRCTANNX_ID INTEGER, CNTRCTANNX_NMB SMALLINT,
         CNTRCTITM_PRICE NUMERIC(18,4), USL_ID INTEGER, VISUSL_QTY NUMERIC(18,2), PKND_CF NUMERIC(18,2),
         VISUSL_SM_CR NUMERIC(18,2), MDPRSSET_ID INTEGER)
AS
BEGIN
  FOR SELECT VisMd.VISMD_CD, CAST(VisMd.VIS_DT AS DATE), VisMd.PRS_CD, VisUsl.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB,
             Itm.CNTRCTITM_PRICE, VisUsl.USL_CD, VisUsl.VISUSL_QTY, K.PKND_CF, VisUsl.VISUSL_SM_CR, VisMd.MDPRSSET_ID
      FROM VISITUSL VisUsl
      INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID)
      INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)
      LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID)
      LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = Cntrct.PKND_ID)
      LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND (Itm.USL_ID = VisUsl.USL_CD)
      WHERE (CntrctAnnx.CNTRCT_ID = :ACNTRCT_ID)
    UNION ALL
    SELECT NULL, PrsCs.PRSCS_DT_BEG, PrsCs.PRS_CD, PrsCs.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, Itm.CNTRCTITM_PRICE,
           PrsCs.USL_ID, COALESCE(PrsCs.PRSCS_QTY, 1), K.PKND_CF,
           COALESCE(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, COALESCE(PrsCs.PRSCS_QTY, 1), K.PKND_CF), 0),
           PrsCs.MDPRSSET_ID
      FROM PERSCURS PrsCs
      INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID)
      LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID)
      LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = Cntrct.PKND_ID)
      LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID) AND (Itm.USL_ID = PrsCs.USL_ID)
      WHERE (CntrctAnnx.CNTRCT_ID = :ACNTRCT_ID) AND (PrsCs.USLGRP_ID IN (1, 2))
    ORDER BY 2, 4
    INTO :VISMD_CD, :VIS_DT, :PRS_CD, :CNTRCTANNX_ID, :CNTRCTANNX_NMB, :CNTRCTITM_PRICE, :USL_ID, :VISUSL_QTY, :PKND_CF,
         :VISUSL_SM_CR, :MDPRSSET_ID
  DO
    SUSPEND;
END^

/* The special cases of a visit service as its codes joined by ", " in code
   order (at most 24 characters, as the visit editor shows them; the whole
   set, which the registry checks against that width, in SPCOCCUR_CD_SET_ALL)
   and as their names joined the same way; NULL for a service without any. */
CREATE OR ALTER PROCEDURE GET_VISUSLSPCOCCUR_CD_SET (AVISUSL_ID INTEGER)
RETURNS (VISUSL_ID_OUT INTEGER, SPCOCCUR_CD_SET VARCHAR(24), SPCOCCUR_NAME_SET VARCHAR(1024),
         SPCOCCUR_CD_SET_ALL VARCHAR(1024))
AS
BEGIN
  VISUSL_ID_OUT = AVISUSL_ID;
  SELECT SUBSTRING(LIST(S.SPCOCCUR_CD, ', ') FROM 1 FOR 1024),
         SUBSTRING(LIST(S.SPCOCCUR_NAME, ', ') FROM 1 FOR 1024)
    FROM (SELECT TRIM(SpcOcc.SPCOCCUR_CD) AS SPCOCCUR_CD, SpcOcc.SPCOCCUR_NAME
            FROM VISUSLSPCOCCUR VisUslSpc
            INNER JOIN SPCOCCURENCE SpcOcc ON (SpcOcc.SPCOCCUR_ID = VisUslSpc.SPCOCCUR_ID)
            WHERE VisUslSpc.VISUSL_ID = :AVISUSL_ID
            ORDER BY SpcOcc.SPCOCCUR_CD) S
    INTO :SPCOCCUR_CD_SET_ALL, :SPCOCCUR_NAME_SET;
  SPCOCCUR_CD_SET = SUBSTRING(SPCOCCUR_CD_SET_ALL FROM 1 FOR 24);
  SUSPEND;
END^

/* ---- visit save: registry service, contract of a visit service, contract sums ---- */

/* The service under which the registry bills a service (the service itself),
   with the registry service's type, programme type, seller kind, group and
   telemedicine flag, by USL_CD; the set statements of the registry join it
   by that key (no procedure call per row). */
CREATE OR ALTER VIEW USL_OSSID (USL_CD, USL_ID_OUT, USL_ID_OSSID, USLTP_ID, PRGTP_ID, SELR_CD, USLGRP_CD, USL_IS_TELE)
AS SELECT U.USL_CD, U.USL_CD, U.USL_CD, U.USLTP_ID, U.PRGTP_ID, U.SELR_CD, U.USLGRP_CD, COALESCE(U.USL_IS_TELE, 0)
   FROM USL U^

/* The row of USL_OSSID of a service; no row for an unknown service. */
CREATE OR ALTER PROCEDURE GET_USL_ID_OSSID (AUSL_CD INTEGER)
RETURNS (USL_ID_OUT INTEGER, USL_ID_OSSID INTEGER, USLTP_ID INTEGER, PRGTP_ID INTEGER, SELR_CD INTEGER,
         USLGRP_CD INTEGER, USL_IS_TELE SMALLINT)
AS
BEGIN
  FOR SELECT G.USL_ID_OUT, G.USL_ID_OSSID, G.USLTP_ID, G.PRGTP_ID, G.SELR_CD, G.USLGRP_CD, G.USL_IS_TELE
        FROM USL_OSSID G WHERE G.USL_CD = :AUSL_CD
      INTO :USL_ID_OUT, :USL_ID_OSSID, :USLTP_ID, :PRGTP_ID, :SELR_CD, :USLGRP_CD, :USL_IS_TELE
  DO SUSPEND;
END^

/* The contract annex of the services of a visit with the given service and
   its contract (one row, NULLs when none has an annex). */
CREATE OR ALTER PROCEDURE GET_VISUSL_CNTRCT (AVISMD_CD INTEGER, AUSL_ID INTEGER)
RETURNS (CNTRCTANNX_ID INTEGER, CNTRCT_ID INTEGER)
AS
BEGIN
  SELECT FIRST 1 VisUsl.CNTRCTANNX_ID, CntrctAnnx.CNTRCT_ID FROM VISITUSL VisUsl
    INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID)
    WHERE (VisUsl.VISMD_CD = :AVISMD_CD) AND (VisUsl.USL_CD = :AUSL_ID)
    INTO :CNTRCTANNX_ID, :CNTRCT_ID;
  SUSPEND;
END^

/* The value of the services rendered under a contract's annexes: each
   visit service's charge is its quantity times its multiplicity times the
   price of its item in the annex times the coefficient of the contract's
   payment kind (1 without one); the contract's CNTRCT_SM_CR is the sum of the
   charges GET_CNTRCT_CR lists (visit services and courses alike). */
CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_CR (ACNTRCT_ID INTEGER)
AS
DECLARE VARIABLE CF NUMERIC(18,2);
BEGIN
  CF = 1;
  SELECT COALESCE(K.PKND_CF, 1) FROM CONTRACT C LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
    WHERE C.CNTRCT_ID = :ACNTRCT_ID INTO :CF;
  UPDATE VISITUSL VisUsl SET VisUsl.VISUSL_SM_CR =
      (SELECT COALESCE(ITEM_CHARGE(MAX(Itm.CNTRCTITM_PRICE), COALESCE(VisUsl.VISUSL_QTY, 0) * COALESCE(VisUsl.VISUSL_CNT, 1),
                                   :CF), 0)
         FROM CONTRACTITM Itm WHERE (Itm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND (Itm.USL_ID = VisUsl.USL_CD))
    WHERE VisUsl.CNTRCTANNX_ID IN (SELECT A.CNTRCTANNX_ID FROM CONTRACTANNX A WHERE A.CNTRCT_ID = :ACNTRCT_ID);
  UPDATE CONTRACT SET CNTRCT_SM_CR =
      (SELECT COALESCE(SUM(G.VISUSL_SM_CR), 0) FROM GET_CNTRCT_CR(:ACNTRCT_ID) G)
    WHERE CNTRCT_ID = :ACNTRCT_ID;
END^

/* The contract's sum when its items carry quantities (CNTRCT_QTTY_REQ = 1):
   price times quantity times the coefficient of the contract's payment kind
   (1 without one) over the items of all its annexes, an item without a
   quantity counting 0. Each item's charge is rounded to cents before the sum,
   as each rendered charge is, so that a contract rendered in full leaves no
   rest. Without that flag the sum is the one typed in and is kept. */
CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM =
      (SELECT CAST(COALESCE(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, K.PKND_CF)), 0)
                   AS NUMERIC(18,4))
         FROM CONTRACTANNX A INNER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = A.CNTRCTANNX_ID)
         LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
         WHERE A.CNTRCT_ID = C.CNTRCT_ID)
    WHERE (C.CNTRCT_ID = :ACNTRCT_ID) AND (C.CNTRCT_QTTY_REQ = 1);
END^

/* The sum paid under a contract: the payment parts of its annexes' checks
   that count as paid (result code 0 printed, -1000 recorded without a
   register), a check of type 1 counting +1, of type 2 (refund) -1. */
CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_DB (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM_DB =
      (SELECT CAST(COALESCE(SUM(SmItm.CNTRCTPYSI_SM *
                                CASE Pay.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END), 0) AS NUMERIC(18,2))
         FROM CONTRACTANNX A INNER JOIN CONTRACTPAY Pay ON (Pay.CNTRCTANNX_ID = A.CNTRCTANNX_ID)
         INNER JOIN CONTRACTPAYSMITM SmItm ON (SmItm.CNTRCTPY_ID = Pay.CNTRCTPY_ID)
         WHERE (A.CNTRCT_ID = C.CNTRCT_ID) AND (Pay.CNTRCTPY_RSLT_CD IN (0, -1000)))
    WHERE C.CNTRCT_ID = :ACNTRCT_ID;
END^

/* The quantity rendered of a service under an annex: its visit services
   bound to the annex (quantity times multiplicity) and the treatment courses
   of service groups 1 and 2 bound to it (their course quantity, 1 without
   one); one row, 0 when nothing was rendered. */
CREATE OR ALTER PROCEDURE GET_CNTRCT_CR_QTTY (ACNTRCTANNX_ID INTEGER, AUSL_ID INTEGER)
RETURNS (CNTRCTANNX_ID_OUT INTEGER, USL_ID_OUT INTEGER, USL_QTTY NUMERIC(18,2))
AS
DECLARE VARIABLE CS_QTTY NUMERIC(18,2);
BEGIN
  CNTRCTANNX_ID_OUT = ACNTRCTANNX_ID;
  USL_ID_OUT = AUSL_ID;
  SELECT COALESCE(SUM(COALESCE(VisUsl.VISUSL_QTY, 0) * COALESCE(VisUsl.VISUSL_CNT, 1)), 0) FROM VISITUSL VisUsl
    WHERE (VisUsl.CNTRCTANNX_ID = :ACNTRCTANNX_ID) AND (VisUsl.USL_CD = :AUSL_ID)
    INTO :USL_QTTY;
  SELECT COALESCE(SUM(COALESCE(PrsCs.PRSCS_QTY, 1)), 0) FROM PERSCURS PrsCs
    WHERE (PrsCs.CNTRCTANNX_ID = :ACNTRCTANNX_ID) AND (PrsCs.USL_ID = :AUSL_ID) AND (PrsCs.USLGRP_ID IN (1, 2))
    INTO :CS_QTTY;
  USL_QTTY = USL_QTTY + CS_QTTY;
  SUSPEND;
END^

/* The services sum of a payment: quantity times the price of the item of
   the payment's annex and service times the coefficient of the contract's
   payment kind (1 without one), each item's charge rounded to cents before
   the sum as the contract's sums round it; one row, 0 without a composition. */
CREATE OR ALTER PROCEDURE GET_CNTRCTPAY_SM_USL (ACNTRCTPY_ID INTEGER)
RETURNS (CNTRCTPY_ID_OUT INTEGER, CNTRCTPY_SM_USL NUMERIC(18,2))
AS
BEGIN
  CNTRCTPY_ID_OUT = ACNTRCTPY_ID;
  SELECT CAST(COALESCE(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, PayItm.CNTRCTPYI_QTTY, K.PKND_CF)), 0) AS NUMERIC(18,2))
    FROM CONTRACTPAYITM PayItm
    INNER JOIN CONTRACTPAY Pay ON (Pay.CNTRCTPY_ID = PayItm.CNTRCTPY_ID)
    LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = Pay.CNTRCTANNX_ID) AND (Itm.USL_ID = PayItm.USL_ID)
    LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = Pay.CNTRCTANNX_ID)
    LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID)
    LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
    WHERE PayItm.CNTRCTPY_ID = :ACNTRCTPY_ID
    INTO :CNTRCTPY_SM_USL;
  SUSPEND;
END^

/* The paid sum of a payment: its parts, +1 for an income check (type 1),
   -1 for a refund (type 2), 0 for any other type; one row. */
CREATE OR ALTER PROCEDURE GET_CNTRCTPAY_SM_PAY (ACNTRCTPY_ID INTEGER)
RETURNS (CNTRCTPY_ID_OUT INTEGER, CNTRCTPY_SM_PAY NUMERIC(18,2))
AS
BEGIN
  CNTRCTPY_ID_OUT = ACNTRCTPY_ID;
  SELECT CAST(COALESCE(SUM(SmItm.CNTRCTPYSI_SM * CASE Pay.CHECKTP_ID WHEN 1 THEN 1 WHEN 2 THEN -1 ELSE 0 END), 0)
              AS NUMERIC(18,2))
    FROM CONTRACTPAYSMITM SmItm INNER JOIN CONTRACTPAY Pay ON (Pay.CNTRCTPY_ID = SmItm.CNTRCTPY_ID)
    WHERE SmItm.CNTRCTPY_ID = :ACNTRCTPY_ID
    INTO :CNTRCTPY_SM_PAY;
  SUSPEND;
END^

/* The number of additional agreements of a contract; one row. */
CREATE OR ALTER PROCEDURE GET_CNTRCT_CHILD_CNT (ACNTRCT_ID INTEGER)
RETURNS (CNTRCT_ID_OUT INTEGER, CNTRCT_CHLD_CNT INTEGER)
AS
BEGIN
  CNTRCT_ID_OUT = ACNTRCT_ID;
  SELECT COUNT(*) FROM CONTRACT WHERE CNTRCT_ID_PAR = :ACNTRCT_ID INTO :CNTRCT_CHLD_CNT;
  SUSPEND;
END^

/* The value of the services entered directly against a contract (its
   additional realisation, CONTRACTCRADD): quantity times price times the
   coefficient of the contract's payment kind (1 without one), each rounded
   to cents; the contract's CNTRCT_SM_CR_ADD is their sum. */
CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_CR_ADD (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM_CR_ADD =
      (SELECT CAST(COALESCE(SUM(ITEM_CHARGE(A.CNTRCTCRADD_PRICE, A.CNTRCTCRADD_QTTY, K.PKND_CF)), 0)
                   AS NUMERIC(18,2))
         FROM CONTRACTCRADD A LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
         WHERE A.CNTRCT_ID = C.CNTRCT_ID)
    WHERE C.CNTRCT_ID = :ACNTRCT_ID;
END^

SET TERM ; ^

SET TERM ^ ;

/* The special cases of a treatment course as their codes joined by ", " in
   code order and as their names joined the same way; NULL without any. */
CREATE OR ALTER PROCEDURE GET_PRSCSSPCOCCUR_CD_SET (APRSCS_CD INTEGER)
RETURNS (PRSCS_ID_OUT INTEGER, SPCOCCUR_CD_SET VARCHAR(240), SPCOCCUR_NAME_SET VARCHAR(1024))
AS
BEGIN
  PRSCS_ID_OUT = APRSCS_CD;
  SELECT SUBSTRING(LIST(S.SPCOCCUR_CD, ', ') FROM 1 FOR 240),
         SUBSTRING(LIST(S.SPCOCCUR_NAME, ', ') FROM 1 FOR 1024)
    FROM (SELECT TRIM(SpcOcc.SPCOCCUR_CD) AS SPCOCCUR_CD, SpcOcc.SPCOCCUR_NAME
            FROM PERSCURSSPCOCCUR PrsCsSpc
            INNER JOIN SPCOCCURENCE SpcOcc ON (SpcOcc.SPCOCCUR_ID = PrsCsSpc.SPCOCCUR_ID)
            WHERE PrsCsSpc.PRSCS_ID = :APRSCS_CD
            ORDER BY SpcOcc.SPCOCCUR_CD) S
    INTO :SPCOCCUR_CD_SET, :SPCOCCUR_NAME_SET;
  SUSPEND;
END^

SET TERM ; ^

-- The patient visits window: the registry item of a visit's services, the
-- labour units of a service with its additional operations and the
-- dispensary flag of a diagnosis.
SET TERM ^ ;
/* The registry item the services of a visit belong to: the most locked one
   when they lie in several (closed before edit-locked); NULLs when none is
   in a registry. One row, joined on VISMD_CD_OUT. */
CREATE OR ALTER PROCEDURE GET_VISITUSL_OSSIDHD (AVISMD_CD INTEGER)
RETURNS (VISMD_CD_OUT INTEGER, OSSIDHD_ID INTEGER, OSSIDHDITM_CLOSED INTEGER, OSSIDHDITM_EDIT_CLOSED INTEGER)
AS
BEGIN
  VISMD_CD_OUT = AVISMD_CD;
  OSSIDHD_ID = NULL;
  OSSIDHDITM_CLOSED = NULL;
  OSSIDHDITM_EDIT_CLOSED = NULL;
  SELECT FIRST 1 I.OSSIDHD_ID, I.OSSIDHDITM_CLOSED, I.OSSIDHDITM_EDIT_CLOSED
    FROM VISITUSL VisUsl INNER JOIN OSSIDHDITM I ON (I.OSSIDHDITM_ID = VisUsl.OSSIDHDITM_ID)
    WHERE (VisUsl.VISMD_CD = :AVISMD_CD)
    ORDER BY COALESCE(I.OSSIDHDITM_CLOSED, 0) DESC, COALESCE(I.OSSIDHDITM_EDIT_CLOSED, 0) DESC, I.OSSIDHDITM_ID
    INTO :OSSIDHD_ID, :OSSIDHDITM_CLOSED, :OSSIDHDITM_EDIT_CLOSED;
  SUSPEND;
END^

/* The labour units of a service: its own count times units plus those of
   its additional operations, each row rounded to 2 places as the registry
   build adds them. One row, joined on VISUSL_ID_OUT. */
CREATE OR ALTER PROCEDURE GET_VISUSL_UET_QTTY (AVISUSL_ID INTEGER)
RETURNS (VISUSL_ID_OUT INTEGER, VISUSL_UET_QTTY NUMERIC(18,2))
AS
BEGIN
  VISUSL_ID_OUT = AVISUSL_ID;
  SELECT COALESCE(SUM(ROUND(COALESCE(VISUSL_UET_CNT, 1) * COALESCE(VISUSL_UET_QTTY, 0), 2)), 0)
    FROM VISITUSL WHERE (VISUSL_ID = :AVISUSL_ID) OR (VISUSL_ID_PAR = :AVISUSL_ID)
    INTO :VISUSL_UET_QTTY;
  SUSPEND;
END^

/* Whether a diagnosis code calls for dispensary observation: 1 or 0. One
   row, joined on DSUN_CD_OUT. */
CREATE OR ALTER PROCEDURE GET_DS_DSP_UCH (ADSUN_CD VARCHAR(7))
RETURNS (DSUN_CD_OUT VARCHAR(7), DS_DSP_UCH SMALLINT)
AS
BEGIN
  DSUN_CD_OUT = ADSUN_CD;
  DS_DSP_UCH = 0;
  IF (EXISTS (SELECT 1 FROM DIAGNS WHERE (DSUN_CD = :ADSUN_CD) AND (DS_DSP_UCH = 1))) THEN DS_DSP_UCH = 1;
  SUSPEND;
END^
SET TERM ; ^
