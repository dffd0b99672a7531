-- Contracts for paid services: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE CONTRACT (
    CNTRCT_ID                    INTEGER NOT NULL,
    CNTRCTANNX_NMB               INTEGER,
    CNTRCTTP_ID                  INTEGER,
    CNTRCT_DT_BEG                DATE,
    CNTRCT_DT_BEG_MAIN           DATE,
    CNTRCT_DT_END                DATE,
    CNTRCT_DT_REG                DATE,
    CNTRCT_ENABLED               SMALLINT,
    CNTRCT_EXCTV_REQ             SMALLINT,
    CNTRCT_FAMREL_NAME           VARCHAR(16),
    CNTRCT_ID_PAR                INTEGER,
    CNTRCT_IS_MED                SMALLINT,
    CNTRCT_NMB                   INTEGER,
    CNTRCT_NMB_MAIN              SMALLINT,
    CNTRCT_NMB_REG               VARCHAR(32),
    CNTRCT_NOTE                  VARCHAR(64),
    CNTRCT_PAR_ADDR_DESCR        VARCHAR(240),
    CNTRCT_PAR_DT_BITH           DATE,
    CNTRCT_PAR_NAME              VARCHAR(40),
    CNTRCT_PAR_PASP_DESCR        VARCHAR(128),
    CNTRCT_PAR_PASP_DT           DATE,
    CNTRCT_PAR_PASP_NMB          VARCHAR(128),
    CNTRCT_PAR_PASP_SER          VARCHAR(128),
    CNTRCT_PAR_PATRONYMIC        VARCHAR(40),
    CNTRCT_PAR_SEX               CHAR(1),
    CNTRCT_PAR_SURNAME           VARCHAR(40),
    CNTRCT_PASP_EXISTS           SMALLINT,
    CNTRCT_POLICY_OMS_REQ        SMALLINT,
    CNTRCT_QTTY_REQ              SMALLINT,
    CNTRCT_SLD                   VARCHAR(240) /* type assumed */,
    CNTRCT_SM                    NUMERIC(18,4),
    CNTRCT_SM_CR                 NUMERIC(18,2),
    CNTRCT_SM_CR_ADD             NUMERIC(18,2),
    CNTRCT_SM_DB                 NUMERIC(18,2),
    CNTRCT_SM_SLD                DOUBLE PRECISION,
    CNTRCT_YEAR                  SMALLINT,
    DOCTSPC_ID                   INTEGER,
    INSC_ID                      INTEGER,
    JOB_ID                       INTEGER,
    LPU_ID                       INTEGER,
    LPU_ID_CUST                  INTEGER,
    PKND_ID                      INTEGER,
    PODR_ID                      INTEGER,
    PRGUSL_ID                    INTEGER,
    PRS_ID                       INTEGER,
    PRS_ID_PAR                   INTEGER,
    TPP_ID                       INTEGER,
    USER_NAME                    VARCHAR(31),
    USLPRICETP_ID                INTEGER,
    CONSTRAINT PK_CONTRACT PRIMARY KEY (CNTRCT_ID)
);
CREATE INDEX CONTRACT_IND1 ON CONTRACT (PRS_ID);
-- The additional agreements of a contract (child counts, the list tree).
CREATE INDEX CONTRACT_IND2 ON CONTRACT (CNTRCT_ID_PAR);
-- An institution's main contracts of a period (the contract journal's
-- count and page).
CREATE INDEX CONTRACT_IND3 ON CONTRACT (LPU_ID, CNTRCT_ID_PAR, CNTRCT_DT_BEG);
-- The patient erase checks every column naming the patient (REF_COLUMNS
-- 'PERSON'); the representative column is read by this index.
CREATE INDEX CONTRACT_IND4 ON CONTRACT (PRS_ID_PAR);
CREATE GENERATOR GEN_CNTRCT_ID;
SET TERM ^ ;
CREATE TRIGGER CONTRACT_BI FOR CONTRACT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CNTRCT_ID IS NULL) THEN NEW.CNTRCT_ID = GEN_ID(GEN_CNTRCT_ID, 1);
END^
SET TERM ; ^

CREATE TABLE CONTRACTANNX (
    CNTRCTANNX_ID                INTEGER NOT NULL,
    CNTRCTANNX_DT                DATE,
    CNTRCTANNX_NMB               SMALLINT,
    CNTRCTANNX_SM_CR             NUMERIC(15,2),
    CNTRCTANNX_SM_DB             NUMERIC(15,2),
    CNTRCT_ID                    INTEGER,
    CONSTRAINT PK_CONTRACTANNX PRIMARY KEY (CNTRCTANNX_ID)
);
CREATE INDEX CONTRACTANNX_IND1 ON CONTRACTANNX (CNTRCT_ID);
CREATE GENERATOR GEN_CNTRCTANNX_ID;
SET TERM ^ ;
CREATE TRIGGER CONTRACTANNX_BI FOR CONTRACTANNX ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CNTRCTANNX_ID IS NULL) THEN NEW.CNTRCTANNX_ID = GEN_ID(GEN_CNTRCTANNX_ID, 1);
END^
SET TERM ; ^

CREATE TABLE CONTRACTCRADD (
    CNTRCT_ID                    INTEGER NOT NULL,
    CNTRCTCRADD_DT               DATE NOT NULL,
    USL_ID                       INTEGER NOT NULL,
    CNTRCTCRADD_PRICE            NUMERIC(18,2),
    CNTRCTCRADD_QTTY             NUMERIC(18,1),
    DOCTSPC_ID                   INTEGER,
    CONSTRAINT PK_CONTRACTCRADD PRIMARY KEY (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID)
);

-- One service at most once per annex.
CREATE TABLE CONTRACTITM (
    CNTRCTANNX_ID                INTEGER NOT NULL,
    USL_ID                       INTEGER NOT NULL,
    CNTRCTITM_PRICE              NUMERIC(18,4),
    CNTRCTITM_QTTY               NUMERIC(18,2),
    MDPRSSET_ID                  INTEGER,
    MDPRSSET_ID_DIR              INTEGER,
    PODR_ID                      INTEGER,
    PODR_ID_DIR                  INTEGER,
    USL_CD_INSCMP                VARCHAR(16),
    CONSTRAINT PK_CONTRACTITM PRIMARY KEY (CNTRCTANNX_ID, USL_ID)
);

CREATE TABLE CONTRACTPAY (
    CNTRCTPY_ID                  INTEGER NOT NULL,
    CHECKTP_ID                   INTEGER,
    CNTRCTANNX_ID                INTEGER,
    CNTRCTPY_CHECK_NMB           SMALLINT,
    CNTRCTPY_DT                  DATE,
    CNTRCTPY_RSLT_CD             INTEGER,
    CNTRCTPY_SM_CASH             NUMERIC(18,2),
    CNTRCTPY_SM_CASH_DELIV       NUMERIC(18,2),
    CNTRCTPY_SM_CR               NUMERIC(15,2),
    CNTRCTPY_SM_DB               NUMERIC(15,2),
    CRMD_ID                      INTEGER,
    CRM_SESSION_ID               INTEGER,
    PODR_ID                      INTEGER,
    USER_NAME                    VARCHAR(31),
    CONSTRAINT PK_CONTRACTPAY PRIMARY KEY (CNTRCTPY_ID)
);
CREATE INDEX CONTRACTPAY_IND1 ON CONTRACTPAY (CNTRCTANNX_ID);
CREATE GENERATOR GEN_CNTRCTPY_ID;
SET TERM ^ ;
CREATE TRIGGER CONTRACTPAY_BI FOR CONTRACTPAY ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CNTRCTPY_ID IS NULL) THEN NEW.CNTRCTPY_ID = GEN_ID(GEN_CNTRCTPY_ID, 1);
END^
SET TERM ; ^

-- The composition of a check: one service at most once per payment.
CREATE TABLE CONTRACTPAYITM (
    CNTRCTPY_ID                  INTEGER NOT NULL,
    USL_ID                       INTEGER NOT NULL,
    CNTRCTPYI_QTTY               NUMERIC(18,2),
    CONSTRAINT PK_CONTRACTPAYITM PRIMARY KEY (CNTRCTPY_ID, USL_ID)
);

-- The payment parts of a check: one per payment mode.
CREATE TABLE CONTRACTPAYSMITM (
    CNTRCTPY_ID                  INTEGER NOT NULL,
    PYMODE_ID                    INTEGER NOT NULL,
    CNTRCTPYSI_NMB               VARCHAR(12),
    CNTRCTPYSI_SM                NUMERIC(18,2),
    CONSTRAINT PK_CONTRACTPAYSMITM PRIMARY KEY (CNTRCTPY_ID, PYMODE_ID)
);

CREATE TABLE CONTRACTPRINTFORM (
    CNTRCTPRNFRM_ID              INTEGER NOT NULL,
    LPU_ID                       INTEGER NOT NULL,
    CNTRCTPRNFRM_NAME            VARCHAR(64),
    CONSTRAINT PK_CONTRACTPRINTFORM PRIMARY KEY (CNTRCTPRNFRM_ID, LPU_ID)
);


SET TERM ^ ;

/* The charge of one contract item: price times quantity (0 without one)
   times the coefficient of the contract's payment kind (1 without one),
   rounded to cents; every sum of charges adds these. */
CREATE OR ALTER FUNCTION ITEM_CHARGE (PRICE NUMERIC(18,4), QTTY NUMERIC(18,2), CF NUMERIC(18,2))
RETURNS NUMERIC(18,2) DETERMINISTIC AS
BEGIN
  RETURN CAST(PRICE * COALESCE(QTTY, 0) * COALESCE(CF, 1) AS NUMERIC(18,2));
END^

SET TERM ; ^
