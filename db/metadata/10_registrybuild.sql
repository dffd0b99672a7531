-- Registry build: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE CLINSTATGRPCOEFF (
    CSGCF_BZTSZ                  NUMERIC(18,2),
    CSGCF_DT_BEG                 DATE,
    CSGCF_DT_END                 DATE,
    CSGCF_KOEF_D                 NUMERIC(18,5),
    CSGCF_KOEF_U                 NUMERIC(18,5),
    CSGCF_KOEF_UP                NUMERIC(18,5),
    CSGCF_KOEF_Z                 NUMERIC(18,5),
    CSGCF_KSG_PG                 SMALLINT,
    CSGCF_SL_K                   SMALLINT,
    CSGCF_VER_KSG                SMALLINT,
    CSG_ID                       INTEGER,
    USL_ID                       INTEGER
);

CREATE TABLE REESTR (
    CFDFTR_VAL                   NUMERIC(18,5),
    CLCR_CD                      INTEGER,
    CNTRCTANNX_ID                INTEGER,
    CNTRCT_ID                    INTEGER,
    DSCH_CD                      INTEGER,
    DSUN_CD                      VARCHAR(7),
    DSUN_CD_SET_OSL              VARCHAR(128),
    DSUN_CD_SET_SOP              VARCHAR(128),
    DT_BEG                       DATE,
    DT_END                       DATE,
    INSC_CD                      INTEGER,
    ISHDZAB_ID                   INTEGER,
    LPU_ID_DIR                   INTEGER,
    MDHLPFRM_ID                  INTEGER,
    MDHLPTP_ID                   INTEGER,
    MDPRSSET_ID                  INTEGER,
    OSSIDACCTP_ID                INTEGER,
    OSSIDACC_ID                  INTEGER,
    OSSIDHDITM_ID                INTEGER,
    OSSIDHD_ID                   INTEGER,
    OSSIDTP_CD                   INTEGER,
    OSSID_CASE_ID                INTEGER,
    OSSID_NPL                    SMALLINT,
    OSSID_PAY_CF                 NUMERIC(18,2),
    OSSID_REHAB                  SMALLINT,
    OSSID_SL_UUID                CHAR(16) CHARACTER SET OCTETS,
    OSSID_UET_CF                 NUMERIC(18,2),
    OSSID_UET_QTTY               NUMERIC(18,2),
    OSSID_USL_UUID               CHAR(16) CHARACTER SET OCTETS,
    PLCVIS_ID                    INTEGER,
    PRFMD_ID                     INTEGER,
    PRSCRD_NMB_EXT               VARCHAR(40),
    PRSCSOP_ID                   INTEGER,
    PRSCS_CD                     INTEGER,
    PRSCS_ID_PAR                 INTEGER,
    PRSCS_NMB                    SMALLINT,
    PRSCS_PRICE                  NUMERIC(18,2),
    PRSDIR_CD                    INTEGER,
    PRSDSP_STATE                 SMALLINT,
    PRSINS_ID                    INTEGER,
    PRSPRVLG_ID                  INTEGER,
    PRSSL_CLOSED                 SMALLINT,
    PRSSL_ID                     INTEGER,
    PRS_CD                       INTEGER,
    PRS_CD_PAR                   INTEGER,
    RGNTP_CD                     INTEGER,
    RGN_CD                       VARCHAR(2),
    RSLTOBR_ID                   INTEGER,
    SELR_CD                      INTEGER,
    SPCOCCUR_CD_SET              VARCHAR(24),
    TPP_CD                       INTEGER,
    USLPR_PRICE                  NUMERIC(18,2),
    USL_ID                       INTEGER,
    USL_ID_OSSID                 INTEGER,
    USL_SM                       NUMERIC(18,2),
    VISGL_ID                     INTEGER,
    VISMD_CD                     INTEGER,
    VISMD_CNT                    INTEGER,
    VISUSL_ID                    INTEGER,
    VISUSL_QTY                   NUMERIC(18,2),
    VIS_DT                       TIMESTAMP
);
CREATE INDEX REESTR_IND2 ON REESTR (OSSIDACC_ID);
CREATE INDEX REESTR_IND3 ON REESTR (OSSIDHDITM_ID);
CREATE INDEX REESTR_IND4 ON REESTR (PRSCS_CD);
CREATE INDEX REESTR_IND5 ON REESTR (PRSINS_ID);
CREATE INDEX REESTR_IND6 ON REESTR (PRSSL_ID);
CREATE INDEX REESTR_IND7 ON REESTR (PRS_CD);
CREATE INDEX REESTR_IND8 ON REESTR (VISMD_CD);
CREATE INDEX REESTR_IND9 ON REESTR (OSSIDHD_ID);
-- The patient erase checks every column naming the patient (REF_COLUMNS
-- 'PERSON'); the representative column is read by this index.
CREATE INDEX REESTR_IND10 ON REESTR (PRS_CD_PAR);


-- The case and service identifiers of a registry row: new ones when the
-- row comes without them.
SET TERM ^ ;
CREATE TRIGGER REESTR_BI FOR REESTR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.OSSID_SL_UUID IS NULL) THEN NEW.OSSID_SL_UUID = GEN_UUID();
  IF (NEW.OSSID_USL_UUID IS NULL) THEN NEW.OSSID_USL_UUID = GEN_UUID();
END^

-- Rounding to the given number of decimals, halves away from zero: the
-- registry sums' own rounding.
CREATE FUNCTION DROUND (AVALUE NUMERIC(18,6), ADEC SMALLINT) RETURNS NUMERIC(18,6) AS
BEGIN
  RETURN DROUNDTFOMS(AVALUE, ADEC);
END^
SET TERM ; ^

-- Releases the source records a calculation linked to the header item:
-- visit services, cases and courses (run before the item is calculated anew).
SET TERM ^ ;
CREATE OR ALTER PROCEDURE SET_NULL_OSSIDHDITM_ID (AOSSIDHDITM_ID INTEGER)
AS
BEGIN
  UPDATE VISITUSL SET OSSIDHDITM_ID = NULL WHERE OSSIDHDITM_ID = :AOSSIDHDITM_ID;
  UPDATE PERSSLUCH SET OSSIDHDITM_ID = NULL WHERE OSSIDHDITM_ID = :AOSSIDHDITM_ID;
  UPDATE PERSCURS SET OSSIDHDITM_ID = NULL WHERE OSSIDHDITM_ID = :AOSSIDHDITM_ID;
END^
SET TERM ; ^

-- The age of a registry row: years + months / 100 from the birth (the first
-- date) to the second date (2 years 3 months is 2.03), the visits' age
-- CALCVISAGEEXT: a month counts once its day is reached. No age (NULL) when
-- either date is NULL or the second is before the first.
SET TERM ^ ;
CREATE OR ALTER FUNCTION OSSID_YEARS_MONTHS (ADT_FROM DATE, ADT_TO DATE) RETURNS NUMERIC(9,2) DETERMINISTIC AS
BEGIN
  RETURN CALCVISAGEEXT(ADT_FROM, ADT_TO);
END^
SET TERM ; ^

-- The visit services a calculation of a header item takes, one row per
-- service and main diagnosis, numbered with the calculation's case counter,
-- with the registry service they are billed under. Kept for the length of
-- the calculation's transaction. Indexed by service only: no statement
-- finds a row by its number (those reading in number order sort), and an
-- index by number cost the selection an index write for every row.
CREATE GLOBAL TEMPORARY TABLE OSSID_VISSEL (
    OSSID_CASE_ID                INTEGER NOT NULL,
    VISUSL_ID                    INTEGER NOT NULL,
    DSUN_CD                      VARCHAR(7),
    DSCH_CD                      INTEGER,
    USL_ID_OSSID                 INTEGER,
    USLTP_ID                     INTEGER,
    PRGTP_ID                     INTEGER,
    SELR_CD                      INTEGER,
    USLGRP_CD                    INTEGER,
    USL_IS_TELE                  SMALLINT,
    PRSSLONC_ID                  INTEGER,
    PRS_CD                       INTEGER,
    VIS_DT                       DATE
) ON COMMIT DELETE ROWS;
CREATE INDEX OSSID_VISSEL_IND2 ON OSSID_VISSEL (VISUSL_ID);

-- What a visit row takes from the service, once per selected service: the
-- row's payment type, the privilege, the policy the row is billed under
-- (INSC_LOST = 1: the policy's insurer and its successor are not active on
-- the date), the whole special-occurrence set, the card number, the labour
-- units with those of the child services, the help kind's inputs, and the
-- service's and its visit's own columns the rows take (with the referral's
-- institution and the contract), so that the rows are written from the
-- temporary tables alone.
CREATE GLOBAL TEMPORARY TABLE OSSID_VISLKP (
    VISUSL_ID                    INTEGER NOT NULL,
    PRS_CD                       INTEGER,
    TPP_CD                       INTEGER,
    PRSPRVLG_ID                  INTEGER,
    PRS_CD_PAR                   INTEGER,
    PRSINS_ID                    INTEGER,
    INSC_CD                      INTEGER,
    RGN_CD                       VARCHAR(2),
    RGNTP_CD                     INTEGER,
    INSC_LOST                    SMALLINT,
    SPCOCCUR_CD_SET              VARCHAR(1024),
    PRSCRD_NMB_EXT               VARCHAR(40),
    OSSID_UET_QTTY               NUMERIC(18,2),
    PODR_ID                      INTEGER,
    USLGRP_CD                    INTEGER,
    USL_ID_OSSID                 INTEGER,
    MDPRSSET_ID                  INTEGER,
    USL_CD                       INTEGER,
    VISUSL_CNT                   SMALLINT,
    VISUSL_QTY                   NUMERIC(18,2),
    VISMD_CD                     INTEGER,
    OSSIDACCTP_ID                INTEGER,
    PRSDIR_ID                    INTEGER,
    CNTRCTANNX_ID                INTEGER,
    MDPRSSET_ID_DIR              INTEGER,
    VISUSL_UUID                  CHAR(16) CHARACTER SET OCTETS,
    PRSDSP_STATE                 SMALLINT,
    MDHLPFRM_ID                  INTEGER,
    RSLTOBR_ID                   INTEGER,
    ISHDZAB_ID                   INTEGER,
    PRFMD_ID                     INTEGER,
    VISGL_CD                     INTEGER,
    VISMD_REHAB                  SMALLINT,
    PLCVIS_ID                    INTEGER,
    LPU_ID_DIR                   INTEGER,
    CNTRCT_ID                    INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_VISLKP_IND1 ON OSSID_VISLKP (VISUSL_ID);

-- Results of the rules the gathering computes in the program, once per
-- distinct key: the dispensary state of a patient's diagnosis on a date and
-- the help kind of a department, service group, registry service and
-- staff set. Both are joined as the rows are written.
CREATE GLOBAL TEMPORARY TABLE OSSID_DSPMAP (
    PRS_CD                       INTEGER NOT NULL,
    DSUN_CD                      VARCHAR(7) NOT NULL,
    VIS_DT                       DATE NOT NULL,
    PRSDSP_STATE                 SMALLINT
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_DSPMAP_IND1 ON OSSID_DSPMAP (PRS_CD, DSUN_CD, VIS_DT);

CREATE GLOBAL TEMPORARY TABLE OSSID_HLPMAP (
    PODR_ID                      INTEGER NOT NULL,
    USLGRP_CD                    INTEGER NOT NULL,
    USL_ID_OSSID                 INTEGER NOT NULL,
    MDPRSSET_ID                  INTEGER NOT NULL,
    MDHLPTP_ID                   INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_HLPMAP_IND1 ON OSSID_HLPMAP (PODR_ID, USLGRP_CD, USL_ID_OSSID, MDPRSSET_ID);

-- The visit services of the cases paid per case a calculation takes, one
-- row per service (and oncology record of the case), numbered by case and
-- then with the closing service last; the registry service of the case's
-- tariff service and of the visit service.
CREATE GLOBAL TEMPORARY TABLE OSSID_SLSEL (
    OSSID_CASE_ID                INTEGER NOT NULL,
    PRSSL_ID                     INTEGER NOT NULL,
    VISUSL_ID                    INTEGER NOT NULL,
    PRSSL_CLOSED                 SMALLINT,
    PRSSLONC_ID                  INTEGER,
    USL_ID_OSSID                 INTEGER,
    USLTP_ID                     INTEGER,
    PRGTP_ID                     INTEGER,
    USLGRP_CD                    INTEGER,
    USL_ID_OSSID_USL             INTEGER,
    RGNSELTP_ID                  INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_SLSEL_IND1 ON OSSID_SLSEL (OSSID_CASE_ID);

-- What each case row takes from the lookups (as OSSID_VISLKP; the region
-- after the case's region selection, and the result, outcome, profile and
-- help form of the case's closing visit), and, for the closing rows, the
-- dispensary state (decided once per case) and the help kind (once per key).
CREATE GLOBAL TEMPORARY TABLE OSSID_SLLKP (
    OSSID_CASE_ID                INTEGER NOT NULL,
    PRS_CD                       INTEGER,
    TPP_CD                       INTEGER,
    PRSPRVLG_ID                  INTEGER,
    PRS_CD_PAR                   INTEGER,
    PRSINS_ID                    INTEGER,
    INSC_CD                      INTEGER,
    RGN_CD                       VARCHAR(2),
    RGNTP_CD                     INTEGER,
    INSC_LOST                    SMALLINT,
    SPCOCCUR_CD_SET              VARCHAR(1024),
    PRSCRD_NMB_EXT               VARCHAR(40),
    OSSID_UET_QTTY               NUMERIC(18,2),
    DSCH_CD                      INTEGER,
    RSLTOBR_ID                   INTEGER,
    ISHDZAB_ID                   INTEGER,
    PRFMD_ID                     INTEGER,
    MDHLPFRM_ID                  INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_SLLKP_IND1 ON OSSID_SLLKP (OSSID_CASE_ID);

CREATE GLOBAL TEMPORARY TABLE OSSID_SLMAP (
    OSSID_CASE_ID                INTEGER NOT NULL,
    PRSDSP_STATE                 SMALLINT,
    MDHLPTP_ID                   INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_SLMAP_IND1 ON OSSID_SLMAP (OSSID_CASE_ID);

-- The header values of each gathered case (quantity, visit count and labour
-- units summed over its open rows), which the calculation run writes into
-- the case's closing row as it is gathered.
CREATE GLOBAL TEMPORARY TABLE OSSID_SLHDR (
    PRSSL_ID                     INTEGER NOT NULL,
    VISUSL_QTY                   NUMERIC(18,2),
    VISMD_CNT                    INTEGER,
    OSSID_UET_QTTY               NUMERIC(18,2)
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_SLHDR_IND1 ON OSSID_SLHDR (PRSSL_ID);

-- The treatment course rows a calculation of seller kind 2, 4 or 5 takes,
-- one row per course row (kind 4: per segment of the header being
-- calculated), numbered by ROW_ID: the row dates, the first treatment day
-- and the number of days (DT_SEL 1: the course's own dates instead),
-- whether the day and closing rows are made (WRITE_DAYS), the closing row's
-- quantity, the diagnosis flag (1 discharge, 0 current), the registry
-- service of the course service and of the day service, whether the row
-- carries the course's operation rows and (kind 4) the policy date.
CREATE GLOBAL TEMPORARY TABLE OSSID_CSSEL (
    ROW_ID                       INTEGER NOT NULL,
    OSSID_CASE_ID                INTEGER NOT NULL,
    PRSCS_CD                     INTEGER NOT NULL,
    DT_BEG                       DATE,
    DT_END                       DATE,
    DAY_BEG                      DATE,
    DAY_CNT                      INTEGER,
    DT_SEL                       SMALLINT,
    WRITE_DAYS                   SMALLINT,
    DAY_QTY                      INTEGER,
    DGNS_FLAG                    SMALLINT,
    RSLTOBR_ID                   INTEGER,
    USL_ID_OSSID                 INTEGER,
    USLTP_ID                     INTEGER,
    PRGTP_ID                     INTEGER,
    SELR_CD                      INTEGER,
    USLGRP_CD                    INTEGER,
    USL_ID_OSSID_DAY             INTEGER,
    SELR_CD_DAY                  INTEGER,
    OPER_ROW                     SMALLINT,
    POL_DT                       DATE
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_CSSEL_IND1 ON OSSID_CSSEL (ROW_ID);
CREATE INDEX OSSID_CSSEL_IND2 ON OSSID_CSSEL (PRSCS_CD);

-- What each course row takes from the lookups: the row payment type, the
-- policy entry with the region after the course's region selection, the
-- special-occurrence set, the main diagnosis (as of the row and of the
-- course's discharge), its character and the two diagnosis sets.
CREATE GLOBAL TEMPORARY TABLE OSSID_CSLKP (
    ROW_ID                       INTEGER NOT NULL,
    OSSID_CASE_ID                INTEGER NOT NULL,
    PRS_CD                       INTEGER,
    TPP_CD                       INTEGER,
    PRS_CD_PAR                   INTEGER,
    PRSINS_ID                    INTEGER,
    INSC_CD                      INTEGER,
    RGN_CD                       VARCHAR(2),
    RGNTP_CD                     INTEGER,
    INSC_LOST                    SMALLINT,
    SPCOCCUR_CD_SET              VARCHAR(1024),
    DSUN_CD                      VARCHAR(7),
    DSUN_CD_MAIN                 VARCHAR(7),
    DSCH_CD                      INTEGER,
    DSUN_CD_SET_SOP              VARCHAR(1024),
    DSUN_CD_SET_OSL              VARCHAR(1024)
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_CSLKP_IND1 ON OSSID_CSLKP (ROW_ID);

-- The keys of one price statement with the price found for each (the
-- price step of a calculation fills it, merges it into the rows and empties
-- it again): the row key (visit, course or case; for the visits alone the
-- billing service), the billing service, payment type, region type,
-- pricing date, kind and price.
CREATE GLOBAL TEMPORARY TABLE OSSID_PRICEKEY (
    KEY_ID                       INTEGER,
    USL_ID_OSSID                 INTEGER,
    TPP_CD                       INTEGER,
    RGNTP_CD                     INTEGER,
    PR_DT                        DATE,
    KIND                         INTEGER,
    PRICE                        NUMERIC(18,4)
) ON COMMIT DELETE ROWS;
CREATE INDEX OSSID_PRICEKEY_IND1 ON OSSID_PRICEKEY (KEY_ID, PR_DT);

-- The billing services of an item's billed rows with the formula of their
-- sums (BY_UET 1: counted by work with a row of 0.01 labour units or
-- more, all the service's rows by labour units), staged by the price step.
CREATE GLOBAL TEMPORARY TABLE OSSID_USLSM (
    USL_ID_OSSID                 INTEGER,
    BY_UET                       SMALLINT NOT NULL
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_USLSM_IND1 ON OSSID_USLSM (USL_ID_OSSID);

-- ---- Registry kinds by criteria ----
-- The rows the kind statements of a walk reach (their RDB$DB_KEY, each
-- once) with the first kind that reached them, staged by INSERT ... SELECT
-- over the selecting rows, merged into REESTR by that key at the walk's
-- end and emptied again; the index keeps a row from being staged twice.
CREATE GLOBAL TEMPORARY TABLE OSSID_KINDROW (
    ROW_KEY                      CHAR(8) CHARACTER SET OCTETS NOT NULL,
    KIND                         INTEGER NOT NULL
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_KINDROW_IND1 ON OSSID_KINDROW (ROW_KEY);

-- The keys of the rows one criterion selects (distinct, with their seller
-- kind), staged by one pass over the item's rows for all the criterion's
-- keys, each key's rows reached from there, and emptied again.
CREATE GLOBAL TEMPORARY TABLE OSSID_KINDKEY (
    PRS_CD                       INTEGER,
    VIS_DT                       TIMESTAMP,
    PRSCS_CD                     INTEGER,
    PRSSL_ID                     INTEGER,
    USL_ID_OSSID                 INTEGER,
    DSUN_CD                      VARCHAR(7),
    PRSINS_ID                    INTEGER,
    RGNTP_CD                     INTEGER,
    SELR_CD                      INTEGER
) ON COMMIT DELETE ROWS;

-- The courses or cases one account group moves whole (SetOssidRowsAcc),
-- staged by one pass over the group's rows and merged by their index.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCKEY (
    KEY_ID                       INTEGER NOT NULL
) ON COMMIT DELETE ROWS;

-- The source records a calculation gathered into its item: visit services
-- (TBL_NO 1), cases (2), courses (3); a selection linked as it stands is
-- noted by one row of its number with KEY_ID 0 (11: the visit selection's
-- services of seller kind 1). Those of the item neither noted here nor in a
-- noted selection lose their link to it after the gathering.
CREATE GLOBAL TEMPORARY TABLE OSSID_ITMLINK (
    TBL_NO                       SMALLINT NOT NULL,
    KEY_ID                       INTEGER NOT NULL
) ON COMMIT DELETE ROWS;
CREATE INDEX OSSID_ITMLINK_IND1 ON OSSID_ITMLINK (TBL_NO, KEY_ID);

-- The account groups a recalculation attaches again, all at once, numbered
-- in their order (GRP_NO); the ANY flags stand for "any insurer" and "any
-- region", a Null USLTP_ID for any service type.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCGRP (
    GRP_NO                       INTEGER NOT NULL,
    OSSIDACC_ID                  INTEGER NOT NULL,
    TPP_CD                       INTEGER,
    INSC_ANY                     SMALLINT NOT NULL,
    INSC_CD                      INTEGER,
    RGN_ANY                      SMALLINT NOT NULL,
    RGN_CD                       VARCHAR(2),
    OSSIDTP_CD                   INTEGER,
    PRGTP_ID                     INTEGER,
    USLGRP_CD                    INTEGER,
    USLTP_ID                     INTEGER,
    ONC                          SMALLINT NOT NULL,
    OSSIDACCTP_ID                INTEGER NOT NULL,
    CNTRCT_ID                    INTEGER
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_ACCGRP_IND1 ON OSSID_ACCGRP (GRP_NO);

-- The distinct combinations of the attributes the groups test (the service
-- for its programme type, group and type) of the item's closed rows without
-- an account, each with the first group that takes it and its account; the
-- rows are joined to it by the index instead of searching the groups.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCCMB (
    USL_ID                       INTEGER NOT NULL,
    TPP_CD                       INTEGER,
    OSSIDACCTP_ID                INTEGER NOT NULL,
    INSC_CD                      INTEGER,
    RGN_CD                       VARCHAR(2),
    OSSIDTP_CD                   INTEGER,
    CNTRCT_ID                    INTEGER,
    ONC                          SMALLINT NOT NULL,
    GRP_NO                       INTEGER NOT NULL,
    OSSIDACC_ID                  INTEGER NOT NULL
) ON COMMIT DELETE ROWS;
CREATE INDEX OSSID_ACCCMB_IND1 ON OSSID_ACCCMB (USL_ID, TPP_CD, OSSIDACCTP_ID, INSC_CD, RGN_CD, OSSIDTP_CD,
    CNTRCT_ID, ONC);

-- The distinct combinations of the attributes the groups test of the
-- item's rows with an account before a recalculation, with that account:
-- the kept groups are read from them, and the visit rows are written with
-- the account of their combination staged from them.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCKEPT (
    USL_ID                       INTEGER,
    TPP_CD                       INTEGER,
    OSSIDACCTP_ID                INTEGER,
    INSC_CD                      INTEGER,
    RGN_CD                       VARCHAR(2),
    OSSIDTP_CD                   INTEGER,
    CNTRCT_ID                    INTEGER,
    ONC                          SMALLINT NOT NULL,
    OSSIDACC_ID                  INTEGER NOT NULL
) ON COMMIT DELETE ROWS;

-- The item's rows of a case or a course without an account while the
-- groups are attached: their key, course and case, and the first group the
-- row itself matches.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCROW (
    ROW_KEY                      CHAR(8) CHARACTER SET OCTETS NOT NULL,
    PRSCS_CD                     INTEGER,
    PRSSL_ID                     INTEGER,
    GRP_NO                       INTEGER
) ON COMMIT DELETE ROWS;

-- The staged rows that go to an account, with that account.
CREATE GLOBAL TEMPORARY TABLE OSSID_ACCSET (
    ROW_KEY                      CHAR(8) CHARACTER SET OCTETS NOT NULL,
    OSSIDACC_ID                  INTEGER NOT NULL
) ON COMMIT DELETE ROWS;
CREATE UNIQUE INDEX OSSID_ACCSET_IND1 ON OSSID_ACCSET (ROW_KEY);

-- The visit services of an institution's window that a calculation's
-- selection and list of visits left out read, of the item's payment type:
-- those not in a registry of account kind 1 and without a parent service,
-- and the header's other services of account kind 0 or 1 (kind 1, or a
-- visit out of the window) that the selection takes besides, with the
-- columns the selection tests, of every payment type. Staged by the first
-- item of a window; the next items of the window read the same staging
-- while no transaction it may not have seen changed what it staged of their
-- payment type (OSSID_SRCCHG) and it is less than a day old, else they stage
-- again; kept across an item's commit, and emptied at the run's end. An
-- item writes only its own payment type's services.
-- RUN_NO numbers the stagings of the attachment and leads the index: the
-- rows an earlier staging deleted stay in the index until the engine
-- collects them, and a later staging's reads pass them by.
CREATE GLOBAL TEMPORARY TABLE OSSID_VISMON (
    RUN_NO                       INTEGER NOT NULL,
    LPU_ID                       INTEGER NOT NULL,
    TPP_CD                       INTEGER,
    VISUSL_ID                    INTEGER NOT NULL,
    PRSSL_ID                     INTEGER,
    USL_CD                       INTEGER,
    CNTRCTANNX_ID                INTEGER,
    OSSIDHD_ID                   INTEGER,
    OSSIDACCTP_ID                INTEGER,
    VISUSL_IN_OSSID              SMALLINT,
    VISUSL_EDIT_CLOSED           SMALLINT,
    PRS_CD                       INTEGER,
    VIS_DT                       TIMESTAMP
) ON COMMIT PRESERVE ROWS;
CREATE INDEX OSSID_VISMON_IND1 ON OSSID_VISMON (RUN_NO, TPP_CD);

-- The transactions that changed what OSSID_VISMON stages of the visit
-- services (a service's visit, payment type, case, service, annex, header,
-- account kind, registry flag, lock or parent; a visit's institution, date
-- or patient): one row per transaction and payment type (ALL_TPP = 1: a
-- visit, so every payment type), written by the triggers below. A
-- calculation item keeps an earlier item's staging of its window unless a
-- transaction the staging may not have seen (TX_ID at or above the oldest
-- one active when the staging's transaction started) wrote a row of the
-- item's payment type. A staging removes the rows below the horizon of a
-- staging over a day old (OSSID_STAGING): no staging that old is read again.
CREATE TABLE OSSID_SRCCHG (
    TX_ID                        BIGINT NOT NULL,
    TPP_CD                       INTEGER,
    ALL_TPP                      SMALLINT DEFAULT 0 NOT NULL,
    CHG_TM                       TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL
);
CREATE INDEX OSSID_SRCCHG_IND1 ON OSSID_SRCCHG (TX_ID);

-- The stagings of OSSID_VISMON by every attachment: the horizon of each
-- (SRC_TX of OSSID_VISMON_FILL) and when it was made, written in a
-- transaction of its own; the clean-up of OSSID_SRCCHG reads them.
CREATE TABLE OSSID_STAGING (
    SRC_TX                       BIGINT NOT NULL,
    STG_TM                       TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL
);
CREATE INDEX OSSID_STAGING_IND1 ON OSSID_STAGING (STG_TM);

SET TERM ^ ;
/* Notes once per transaction that it changed the staged visit services of
   the payment type ATPP_CD (AALL_TPP = 1: of every payment type). Whether
   the transaction has its note is read from the table itself: a note is
   undone with the statement or savepoint that wrote it, and the next change
   writes it again. */
CREATE OR ALTER PROCEDURE OSSID_SRCCHG_NOTE (ATPP_CD INTEGER, AALL_TPP SMALLINT)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM OSSID_SRCCHG C WHERE (C.TX_ID = CURRENT_TRANSACTION) AND (C.ALL_TPP = :AALL_TPP)
      AND (C.TPP_CD IS NOT DISTINCT FROM :ATPP_CD))) THEN
    INSERT INTO OSSID_SRCCHG (TX_ID, TPP_CD, ALL_TPP) VALUES (CURRENT_TRANSACTION, :ATPP_CD, :AALL_TPP);
END^

CREATE TRIGGER VISITUSL_AIUD_OSSID FOR VISITUSL ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (INSERTING OR DELETING) THEN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(IIF(INSERTING, NEW.TPP_CD, OLD.TPP_CD), 0);
  ELSE IF ((NEW.TPP_CD IS DISTINCT FROM OLD.TPP_CD) OR (NEW.VISMD_CD IS DISTINCT FROM OLD.VISMD_CD)
        OR (NEW.PRSSL_ID IS DISTINCT FROM OLD.PRSSL_ID) OR (NEW.USL_CD IS DISTINCT FROM OLD.USL_CD)
        OR (NEW.CNTRCTANNX_ID IS DISTINCT FROM OLD.CNTRCTANNX_ID) OR (NEW.OSSIDHD_ID IS DISTINCT FROM OLD.OSSIDHD_ID)
        OR (NEW.OSSIDACCTP_ID IS DISTINCT FROM OLD.OSSIDACCTP_ID)
        OR (NEW.VISUSL_IN_OSSID IS DISTINCT FROM OLD.VISUSL_IN_OSSID)
        OR (NEW.VISUSL_EDIT_CLOSED IS DISTINCT FROM OLD.VISUSL_EDIT_CLOSED)
        OR (NEW.VISUSL_ID_PAR IS DISTINCT FROM OLD.VISUSL_ID_PAR)) THEN
  BEGIN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(OLD.TPP_CD, 0);
    IF (NEW.TPP_CD IS DISTINCT FROM OLD.TPP_CD) THEN EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(NEW.TPP_CD, 0);
  END
END^

CREATE TRIGGER VISITMED_AUD_OSSID FOR VISITMED ACTIVE AFTER UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (DELETING OR (NEW.LPU_ID IS DISTINCT FROM OLD.LPU_ID) OR (NEW.VIS_DT IS DISTINCT FROM OLD.VIS_DT)
      OR (NEW.PRS_CD IS DISTINCT FROM OLD.PRS_CD)) THEN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(NULL, 1);
END^
SET TERM ; ^
GRANT SELECT, INSERT ON OSSID_SRCCHG TO PROCEDURE OSSID_SRCCHG_NOTE;
GRANT EXECUTE ON PROCEDURE OSSID_SRCCHG_NOTE TO TRIGGER VISITUSL_AIUD_OSSID;
GRANT EXECUTE ON PROCEDURE OSSID_SRCCHG_NOTE TO TRIGGER VISITMED_AUD_OSSID;
