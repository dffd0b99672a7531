-- Registries, host side: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE OSSIDACCOUNT (
    OSSIDACC_ID                  INTEGER NOT NULL,
    ADDRFMT_ID                   INTEGER,
    ADDRTP_ID                    INTEGER,
    CNTRCTTP_ID                  INTEGER,
    CNTRCT_ID                    INTEGER,
    CUST_ID                      INTEGER,
    INSC_CD                      INTEGER,
    OSSIDACCFTP_ID               INTEGER,
    OSSIDACCTP_ID                INTEGER,
    OSSIDACC_CORR_USL_SM_REQ     SMALLINT,
    OSSIDACC_CUST_ADDR           VARCHAR(320),
    OSSIDACC_CUST_BANK           VARCHAR(400),
    OSSIDACC_CUST_NAME           VARCHAR(320),
    OSSIDACC_DT                  DATE,
    OSSIDACC_FILENAME            VARCHAR(255),
    OSSIDACC_FILENAME_PREF       VARCHAR(255),
    OSSIDACC_FMTINP_ID           INTEGER,
    OSSIDACC_FMTOUT_ID           INTEGER,
    OSSIDACC_NAME                VARCHAR(240),
    OSSIDACC_NMB                 VARCHAR(16),
    OSSIDACC_NOTES               VARCHAR(1024),
    OSSIDACC_PLAT_REQ            SMALLINT,
    OSSIDACC_PRICE               NUMERIC(18,2),
    OSSIDACC_REC_CNT             INTEGER,
    OSSIDACC_SM                  NUMERIC(18,2),
    OSSIDACC_SM_TRANSP_ACC       NUMERIC(18,2),
    OSSIDACC_SM_TRANSP_PRS       NUMERIC(18,2),
    OSSIDHDITM_ID                INTEGER,
    RGN_CD                       VARCHAR(2),
    CONSTRAINT PK_OSSIDACCOUNT PRIMARY KEY (OSSIDACC_ID)
);
CREATE INDEX OSSIDACCOUNT_IND1 ON OSSIDACCOUNT (OSSIDHDITM_ID);
CREATE GENERATOR GEN_OSSIDACC_ID;
SET TERM ^ ;
CREATE TRIGGER OSSIDACCOUNT_BI FOR OSSIDACCOUNT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.OSSIDACC_ID IS NULL) THEN NEW.OSSIDACC_ID = GEN_ID(GEN_OSSIDACC_ID, 1);
END^
SET TERM ; ^

CREATE TABLE OSSIDACCOUNTFITM (
    OSSIDACC_ID                  INTEGER NOT NULL,
    OSSIDACCFI_N_REC             INTEGER NOT NULL,
    OSSIDACCFI_NAME              VARCHAR(480),
    OSSIDACCFI_QTTY_MAIN         DOUBLE PRECISION,
    OSSIDACCFI_QTTY_ADD          DOUBLE PRECISION,
    OSSIDACCFI_PRICE             NUMERIC(18,2),
    OSSIDACCFI_SM                NUMERIC(18,2),
    OSSIDACCFI_SM_CHLD           NUMERIC(18,2),
    USL_ID                       INTEGER,
    CONSTRAINT PK_OSSIDACCOUNTFITM PRIMARY KEY (OSSIDACC_ID, OSSIDACCFI_N_REC)
);

CREATE TABLE OSSIDHDITM (
    OSSIDHDITM_ID                INTEGER NOT NULL,
    LPU_ID                       INTEGER,
    OSSIDHDITM_CLOSED            INTEGER,
    OSSIDHDITM_DT_BEG            DATE,
    OSSIDHDITM_DT_END            DATE,
    OSSIDHDITM_EDIT_CLOSED       INTEGER,
    OSSIDHDITM_ID_PAR            INTEGER,
    OSSIDHDITM_LEV               SMALLINT,
    OSSIDHDITM_SM                NUMERIC(15,2),
    OSSIDHD_ID                   INTEGER,
    PRGTP_ID                     INTEGER,
    RGNTP_ID                     INTEGER,
    TPP_CD                       INTEGER,
    USLTP_ID                     INTEGER,
    CONSTRAINT PK_OSSIDHDITM PRIMARY KEY (OSSIDHDITM_ID)
);
CREATE GENERATOR GEN_OSSIDHDITM_ID;
SET TERM ^ ;
CREATE TRIGGER OSSIDHDITM_BI FOR OSSIDHDITM ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.OSSIDHDITM_ID IS NULL) THEN NEW.OSSIDHDITM_ID = GEN_ID(GEN_OSSIDHDITM_ID, 1);
END^
SET TERM ; ^


-- The registry item a course was billed in (a period's deletion frees it
-- together with the visits and cases of its items), and the indexes by which
-- that deletion finds the cases and courses.
ALTER TABLE PERSCURS ADD OSSIDHDITM_ID INTEGER;
CREATE INDEX PERSCURS_IND5 ON PERSCURS (OSSIDHDITM_ID);
CREATE INDEX PERSSLUCH_IND5 ON PERSSLUCH (OSSIDHDITM_ID);
-- A registry calculation reaches the cases of its institution's period by their end and those already in
-- its header by the header.
CREATE INDEX PERSSLUCH_IND6 ON PERSSLUCH (LPU_ID, PRSSL_DT_END);
CREATE INDEX PERSSLUCH_IND7 ON PERSSLUCH (OSSIDHD_ID);
-- The same two ways in to the courses, for the list of those left out.
CREATE INDEX PERSCURS_IND7 ON PERSCURS (LPU_ID, PRSCS_DT_END);
CREATE INDEX PERSCURS_IND8 ON PERSCURS (OSSIDHD_ID);

-- Rounding of registry sums to the given number of decimals, halves away
-- from zero (2.345 gives 2.35, -2.345 gives -2.35), in exact arithmetic.
SET TERM ^ ;
CREATE FUNCTION DROUNDTFOMS (AVALUE NUMERIC(18,6), ADEC SMALLINT) RETURNS NUMERIC(18,6) AS
BEGIN
  IF (AVALUE IS NULL) THEN RETURN NULL;
  RETURN ROUND(AVALUE, COALESCE(ADEC, 0));
END^
SET TERM ; ^
