-- Patient card and addresses: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

-- The key of PERSON is PRS_CD. Tables that refer to it keep their own spelling:
--   PRS_CD in PERSCONTR, PERSCRD, PERSCURS, PERSDIR, PERSDISP, PERSINS, PERSINV, PERSPAR,
--     PERSPRVLG, PERSSLUCH, PERSSOCST, PERSUCH, REESTR, VISITDS, VISITMED
--   PRS_ID in BLOODTSTDATA, CONTRACT, EPMR, EXTRANOTIF, HOSPSHEET, PERSACCOUNT, PERSCERTIFPAY,
--     PERSHIST, PERSINSWARR, PERSLPU, PERSSLONC, PERSUSL

CREATE TABLE DOCUMPERS (
    DCMPRS_ID                    INTEGER NOT NULL,
    CTGNAS_ID                    INTEGER,
    DCMPRS_DT_BEG                DATE,
    DCMPRS_DT_END                DATE,
    DCMPRS_NAME                  VARCHAR(160),
    DCMPRS_NAME_PAR              VARCHAR(160),
    DCMPRS_PATTERN_NMB           VARCHAR(32),
    DCMPRS_PATTERN_SER           VARCHAR(20),
    GRPZD_DT                     DATE,
    GRPZD_ID                     INTEGER,
    REC_STATUS                   CHAR(1),
    CONSTRAINT PK_DOCUMPERS PRIMARY KEY (DCMPRS_ID)
);
CREATE GENERATOR GEN_DCMPRS_ID;
SET TERM ^ ;
CREATE TRIGGER DOCUMPERS_BI FOR DOCUMPERS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.DCMPRS_ID IS NULL) THEN NEW.DCMPRS_ID = GEN_ID(GEN_DCMPRS_ID, 1);
END^
SET TERM ; ^

CREATE TABLE KLADR (
    ADDR_ID                      INTEGER NOT NULL,
    CODE                         VARCHAR(240) /* type assumed */,
    KLADR_ACTIVE                 SMALLINT,
    KLADR_DESCR                  VARCHAR(240),
    NAME                         VARCHAR(240) /* type assumed */,
    OKATO                        VARCHAR(240) /* type assumed */,
    SOCR                         VARCHAR(240) /* type assumed */,
    STATUS                       VARCHAR(240) /* type assumed */,
    CONSTRAINT PK_KLADR PRIMARY KEY (ADDR_ID)
);
CREATE GENERATOR GEN_ADDR_ID;
SET TERM ^ ;
CREATE TRIGGER KLADR_BI FOR KLADR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ADDR_ID IS NULL) THEN NEW.ADDR_ID = GEN_ID(GEN_ADDR_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSCRD (
    PODR_ID                      INTEGER,
    PRSCRD_DT_BEG                DATE,
    PRSCRD_IN_ARCHIVE            VARCHAR(240) /* type assumed */,
    PRSCRD_NMB                   INTEGER,
    PRSCRD_NMB_EXT               VARCHAR(40),
    PRSCRD_SUFF_CD               INTEGER,
    PRS_CD                       INTEGER
);
CREATE INDEX PERSCRD_IND1 ON PERSCRD (PRS_CD);

CREATE TABLE PERSDIR (
    PRSDIR_CD                    INTEGER NOT NULL,
    CNTRCTTP_ID                  INTEGER,
    DIRKND_ID                    INTEGER,
    DSUN_CD                      VARCHAR(7),
    JOB_ID                       INTEGER,
    LPU_ID                       INTEGER,
    LPU_ID_TO                    INTEGER,
    MDPRSSET_ID                  INTEGER,
    MTHDGNSTD_ID                 INTEGER,
    OPER_ID                      INTEGER,
    PODR_ID                      INTEGER,
    PRSDIR_DESCR                 VARCHAR(320),
    PRSDIR_DT                    DATE,
    PRSDIR_DT_END                DATE,
    PRSDIR_MSE                   SMALLINT,
    PRSDIR_NMB                   VARCHAR(128),
    PRSDIR_PRSCS_DT              DATE,
    PRSDIR_SM                    NUMERIC(15,2),
    PRSDIR_TAL_DT                DATE,
    PRSDIR_TAL_NMB               VARCHAR(20),
    PRSINS_ID                    INTEGER,
    PRSSLONC_ID                  INTEGER,
    PRS_CD                       INTEGER,
    RGN_CD                       VARCHAR(2),
    CONSTRAINT PK_PERSDIR PRIMARY KEY (PRSDIR_CD)
);
CREATE INDEX PERSDIR_IND1 ON PERSDIR (PRSINS_ID);
CREATE INDEX PERSDIR_IND2 ON PERSDIR (PRSSLONC_ID);
CREATE INDEX PERSDIR_IND3 ON PERSDIR (PRS_CD);
CREATE GENERATOR GEN_PRSDIR_CD;
SET TERM ^ ;
CREATE TRIGGER PERSDIR_BI FOR PERSDIR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSDIR_CD IS NULL) THEN NEW.PRSDIR_CD = GEN_ID(GEN_PRSDIR_CD, 1);
END^
SET TERM ; ^

CREATE TABLE PERSHIST (
    PRSHIST_ID                   INTEGER NOT NULL,
    PRS_DT_UPDATE                DATE,
    PRS_ID                       INTEGER,
    PRS_NAME                     VARCHAR(40),
    PRS_NAME_UP                  VARCHAR(240) /* type assumed */,
    PRS_PATRONYMIC               VARCHAR(40),
    PRS_PATRONYMIC_UP            VARCHAR(40),
    PRS_SEX                      VARCHAR(1),
    PRS_SURNAME                  VARCHAR(40),
    PRS_SURNAME_UP               VARCHAR(40),
    USER_ID                      INTEGER,
    CONSTRAINT PK_PERSHIST PRIMARY KEY (PRSHIST_ID)
);
CREATE INDEX PERSHIST_IND1 ON PERSHIST (PRS_SURNAME_UP);
CREATE INDEX PERSHIST_IND2 ON PERSHIST (PRS_NAME_UP);
CREATE INDEX PERSHIST_IND3 ON PERSHIST (PRS_PATRONYMIC_UP);
CREATE INDEX PERSHIST_IND4 ON PERSHIST (PRS_ID);
CREATE GENERATOR GEN_PRSHIST_ID;
SET TERM ^ ;
CREATE TRIGGER PERSHIST_BI FOR PERSHIST ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSHIST_ID IS NULL) THEN NEW.PRSHIST_ID = GEN_ID(GEN_PRSHIST_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSINS (
    PRSINS_ID                    INTEGER NOT NULL,
    INSC_CD                      INTEGER,
    PLCYTP_ID                    INTEGER,
    PRSINS_DT_BEG                DATE,
    PRSINS_DT_BEG_OMS            DATE,
    PRSINS_DT_END                DATE,
    PRSINS_DT_END_OMS            DATE,
    PRSINS_POLICY_NMB            VARCHAR(24),
    PRSINS_POLICY_NMB_OMS        VARCHAR(32),
    PRSINS_POLICY_OMS            VARCHAR(240) /* type assumed */,
    PRSINS_POLICY_SER            VARCHAR(16),
    PRSINS_POLICY_SER_OMS        VARCHAR(20),
    PRSINS_UUID                  VARCHAR(240) /* type assumed */,
    PRSINS_UUID_CH               VARCHAR(36),
    PRS_CD                       INTEGER,
    TPP_CD                       INTEGER,
    CONSTRAINT PK_PERSINS PRIMARY KEY (PRSINS_ID)
);
CREATE INDEX PERSINS_IND1 ON PERSINS (PRS_CD);
CREATE GENERATOR GEN_PRSINS_ID;
SET TERM ^ ;
CREATE TRIGGER PERSINS_BI FOR PERSINS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSINS_ID IS NULL) THEN NEW.PRSINS_ID = GEN_ID(GEN_PRSINS_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSINSWARR (
    PRSINSW_ID                   VARCHAR(320) NOT NULL,
    JOB_ID                       INTEGER,
    PRSINSW_DT_BEG               DATE,
    PRSINSW_DT_END               DATE,
    PRSINSW_NMB                  VARCHAR(32),
    PRSINSW_NOTES                VARCHAR(240) /* type assumed */,
    PRSINS_ID                    INTEGER,
    PRS_ID                       INTEGER,
    CONSTRAINT PK_PERSINSWARR PRIMARY KEY (PRSINSW_ID)
);
CREATE INDEX PERSINSWARR_IND1 ON PERSINSWARR (PRSINS_ID);
CREATE INDEX PERSINSWARR_IND2 ON PERSINSWARR (PRS_ID);
CREATE GENERATOR GEN_PRSINSW_ID;

CREATE TABLE PERSINV (
    INV_ID                       INTEGER,
    PRSINV_DT_BEG                DATE,
    PRSINV_DT_END                DATE,
    PRS_CD                       INTEGER
);
CREATE INDEX PERSINV_IND1 ON PERSINV (PRS_CD);

CREATE TABLE PERSLPU (
    PRSLPU_ID                    INTEGER NOT NULL,
    LPU_ID                       INTEGER,
    PRSLPU_DT_BEG                DATE,
    PRSLPU_DT_END                DATE,
    PRS_ID                       INTEGER,
    CONSTRAINT PK_PERSLPU PRIMARY KEY (PRSLPU_ID)
);
CREATE INDEX PERSLPU_IND1 ON PERSLPU (PRS_ID);
CREATE GENERATOR GEN_PRSLPU_ID;
SET TERM ^ ;
CREATE TRIGGER PERSLPU_BI FOR PERSLPU ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSLPU_ID IS NULL) THEN NEW.PRSLPU_ID = GEN_ID(GEN_PRSLPU_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSON (
    PRS_CD                       INTEGER NOT NULL,
    ADDR_ID                      INTEGER,
    ADDR_ID_PLC                  INTEGER,
    ADDR_ID_REG                  INTEGER,
    CTGNAS_ID                    INTEGER,
    DCMPRS_ID                    INTEGER,
    PRSSCST_ID                   INTEGER,
    PRSUCH_ID                    INTEGER,
    PRS_ADDR_PLC                 VARCHAR(240),
    PRS_ADDR_REG                 VARCHAR(240),
    PRS_ANONIM                   VARCHAR(240) /* type assumed */,
    PRS_CRPS_LIT_PLC             VARCHAR(1),
    PRS_CRPS_LIT_REG             VARCHAR(1),
    PRS_CRPS_NMB_PLC             SMALLINT,
    PRS_CRPS_NMB_REG             SMALLINT,
    PRS_DT_BITH                  DATE,
    PRS_DT_DEATH                 DATE,
    PRS_DT_DEREGSTR              DATE,
    PRS_DT_ILLNESS_LAST          DATE,
    PRS_E_MAIL                   VARCHAR(64),
    PRS_HS_KEY_PLC               VARCHAR(20),
    PRS_HS_KEY_REG               VARCHAR(20),
    PRS_HS_LIT_PLC               VARCHAR(1),
    PRS_HS_LIT_REG               VARCHAR(1),
    PRS_HS_NMB_PLC               SMALLINT,
    PRS_HS_NMB_REG               SMALLINT,
    PRS_IDNT_ERR_CD              INTEGER,
    PRS_ID_TFOMS                 VARCHAR(40),
    PRS_IMMATURE                 SMALLINT,
    PRS_INN                      VARCHAR(12),
    PRS_KV_PLC                   VARCHAR(8),
    PRS_KV_REG                   VARCHAR(8),
    PRS_PASP_DESCR               VARCHAR(128),
    PRS_PASP_DT                  DATE,
    PRS_PASP_NMB                 VARCHAR(24),
    PRS_PASP_SER                 VARCHAR(10),
    PRS_PHONE_HOME               VARCHAR(16),
    PRS_PHONE_WORK               VARCHAR(16),
    PRS_SEX                      VARCHAR(1),
    PRS_SNILS                    VARCHAR(14),
    PRS_SRVCE_DT_BEG             DATE,
    PRS_SRVCE_DT_END             DATE,
    PRS_STRN_LIT_PLC             VARCHAR(1),
    PRS_STRN_LIT_REG             VARCHAR(1),
    PRS_STRN_NMB_PLC             SMALLINT,
    PRS_STRN_NMB_REG             SMALLINT,
    PRS_WEIGHT_BITH              SMALLINT,
    RCCW_CD                      VARCHAR(3),
    REC_DT_CHANGE                TIMESTAMP,
    REC_STATUS                   CHAR(1),
    STRT_ID                      INTEGER,
    STRT_ID_PLC                  INTEGER,
    STRT_ID_REG                  INTEGER,
    CONSTRAINT PK_PERSON PRIMARY KEY (PRS_CD)
);
CREATE GENERATOR GEN_PRS_CD;
SET TERM ^ ;
CREATE TRIGGER PERSON_BI FOR PERSON ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRS_CD IS NULL) THEN NEW.PRS_CD = GEN_ID(GEN_PRS_CD, 1);
END^
SET TERM ; ^

CREATE TABLE PERSPAR (
    PRS_CD                       INTEGER NOT NULL,
    PRS_CD_PAR                   INTEGER NOT NULL,
    FAMREL_ID                    INTEGER,
    FAMREL_NAME                  VARCHAR(1),
    PRSCS_ID_BITH                INTEGER,
    CONSTRAINT PK_PERSPAR PRIMARY KEY (PRS_CD, PRS_CD_PAR)
);
CREATE UNIQUE INDEX PERSPAR_IND1 ON PERSPAR (PRS_CD, FAMREL_ID);

CREATE TABLE PERSPRVLG (
    PRSPRVLG_ID                  INTEGER NOT NULL,
    PRSPRVLG_DD_PERIOD           VARCHAR(240) /* type assumed */,
    PRSPRVLG_DT_BEG              DATE,
    PRSPRVLG_DT_END              DATE,
    PRSPRVLG_NMB                 VARCHAR(24),
    PRSPRVLG_SER                 VARCHAR(24),
    PRS_CD                       INTEGER,
    PRVLG_ID                     INTEGER,
    CONSTRAINT PK_PERSPRVLG PRIMARY KEY (PRSPRVLG_ID)
);
CREATE INDEX PERSPRVLG_IND1 ON PERSPRVLG (PRS_CD);
CREATE GENERATOR GEN_PRSPRVLG_ID;
SET TERM ^ ;
CREATE TRIGGER PERSPRVLG_BI FOR PERSPRVLG ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSPRVLG_ID IS NULL) THEN NEW.PRSPRVLG_ID = GEN_ID(GEN_PRSPRVLG_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSSOCST (
    PRSSCST_ID                   INTEGER NOT NULL,
    JOB_ID                       INTEGER,
    PRFS_ID                      INTEGER,
    PRSSCST_CLASS                VARCHAR(240) /* type assumed */,
    PRSSCST_DT_BEG               DATE,
    PRSSCST_DT_END               DATE,
    PRSSCST_JOB_NAME             VARCHAR(240),
    PRSSCST_NMB                  VARCHAR(32),
    PRSSCST_PRFS_NAME            VARCHAR(240),
    PRSSCST_SER                  VARCHAR(20),
    PRS_CD                       INTEGER,
    SCST_ID                      INTEGER,
    CONSTRAINT PK_PERSSOCST PRIMARY KEY (PRSSCST_ID)
);
CREATE INDEX PERSSOCST_IND1 ON PERSSOCST (PRS_CD);
CREATE GENERATOR GEN_PRSSCST_ID;
SET TERM ^ ;
CREATE TRIGGER PERSSOCST_BI FOR PERSSOCST ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSSCST_ID IS NULL) THEN NEW.PRSSCST_ID = GEN_ID(GEN_PRSSCST_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PERSUCH (
    PRSUCH_ID                    INTEGER NOT NULL,
    PRSUCH_CAUSE_END             VARCHAR(240) /* type assumed */,
    PRSUCH_DT_BEG                DATE,
    PRSUCH_DT_END                DATE,
    PRS_CD                       DATE,
    UCH_CD                       DATE,
    UCH_NAME                     VARCHAR(32),
    CONSTRAINT PK_PERSUCH PRIMARY KEY (PRSUCH_ID)
);
CREATE INDEX PERSUCH_IND1 ON PERSUCH (PRS_CD);
CREATE GENERATOR GEN_PRSUCH_ID;
SET TERM ^ ;
CREATE TRIGGER PERSUCH_BI FOR PERSUCH ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PRSUCH_ID IS NULL) THEN NEW.PRSUCH_ID = GEN_ID(GEN_PRSUCH_ID, 1);
END^
SET TERM ; ^

CREATE TABLE PODR (
    PODR_ID                      INTEGER NOT NULL,
    LPU_ID                       INTEGER,
    PODR_ADDR                    VARCHAR(80),
    PODR_AGE_BEG                 SMALLINT,
    PODR_AGE_END                 SMALLINT,
    PODR_BRANCH                  SMALLINT,
    PODR_CD                      VARCHAR(8),
    PODR_CD_JOIN                 VARCHAR(32),
    PODR_CD_PASP                 VARCHAR(64),
    PODR_CRD_PREF                VARCHAR(5),
    PODR_ID_F033                 VARCHAR(17),
    PODR_ID_PAR                  INTEGER,
    PODR_LEV                     SMALLINT,
    PODR_LIC_CD                  VARCHAR(8),
    PODR_NAME                    VARCHAR(320),
    PODR_NAME_JOIN               VARCHAR(800),
    PODR_OID                     VARCHAR(64),
    PODR_OTD_CD                  VARCHAR(12),
    PRSCRD_NMB                   INTEGER,
    CONSTRAINT PK_PODR PRIMARY KEY (PODR_ID)
);
CREATE GENERATOR GEN_PODR_ID;
SET TERM ^ ;
CREATE TRIGGER PODR_BI FOR PODR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PODR_ID IS NULL) THEN NEW.PODR_ID = GEN_ID(GEN_PODR_ID, 1);
END^
SET TERM ; ^

CREATE TABLE REGION (
    RGN_CD                       CHAR(2) NOT NULL,
    DISTR_NAME                   VARCHAR(20),
    RGNTP_CD                     INTEGER,
    RGN_NAME                     VARCHAR(40),
    RGN_OKATO                    VARCHAR(5),
    RGN_SOCR                     VARCHAR(10),
    CONSTRAINT PK_REGION PRIMARY KEY (RGN_CD)
);
CREATE GENERATOR GEN_RGN_CD;

CREATE TABLE SOCRBASE (
    KOD_T_ST                     VARCHAR(240) /* type assumed */,
    LVL                          VARCHAR(240) /* type assumed */,
    SCNAME                       VARCHAR(240) /* type assumed */,
    SOCRNAME                     VARCHAR(240) /* type assumed */
);

CREATE TABLE STRT (
    STRT_ID                      INTEGER NOT NULL,
    CODE                         VARCHAR(240) /* type assumed */,
    NAME                         VARCHAR(240) /* type assumed */,
    SOCR                         VARCHAR(240) /* type assumed */,
    STRT_ACTIVE                  SMALLINT,
    STRT_SOCR                    VARCHAR(240) /* type assumed */,
    CONSTRAINT PK_STRT PRIMARY KEY (STRT_ID)
);
CREATE GENERATOR GEN_STRT_ID;
SET TERM ^ ;
CREATE TRIGGER STRT_BI FOR STRT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.STRT_ID IS NULL) THEN NEW.STRT_ID = GEN_ID(GEN_STRT_ID, 1);
END^
SET TERM ; ^

CREATE TABLE UCH (
    UCH_CD                       INTEGER NOT NULL,
    DOCT_ID                      INTEGER,
    LPU_ID                       INTEGER,
    PODR_ID                      INTEGER,
    UCH_AGE_LESS_EQ              SMALLINT,
    UCH_AGE_MORE_EQ              SMALLINT,
    UCH_DT_BEG                   DATE,
    UCH_DT_DOCT                  DATE,
    UCH_DT_END                   DATE,
    UCH_NAME                     VARCHAR(32),
    UCH_NMB                      VARCHAR(64),
    CONSTRAINT PK_UCH PRIMARY KEY (UCH_CD)
);
CREATE GENERATOR GEN_UCH_CD;
SET TERM ^ ;
CREATE TRIGGER UCH_BI FOR UCH ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.UCH_CD IS NULL) THEN NEW.UCH_CD = GEN_ID(GEN_UCH_CD, 1);
END^
SET TERM ; ^

CREATE TABLE UCHADDRHS (
    UCHAH_ID                     INTEGER NOT NULL,
    ADDR_ID                      INTEGER,
    STRT_ID                      INTEGER,
    UCHAH_CRPS_LIT               VARCHAR(1),
    UCHAH_CRPS_NMB               SMALLINT,
    UCHAH_HS_KEY                 VARCHAR(16),
    UCHAH_HS_LIT                 VARCHAR(1),
    UCHAH_HS_NMB                 SMALLINT,
    UCHAH_STRN_LIT               VARCHAR(1),
    UCHAH_STRN_NMB               SMALLINT,
    UCH_CD                       INTEGER,
    CONSTRAINT PK_UCHADDRHS PRIMARY KEY (UCHAH_ID)
);
CREATE GENERATOR GEN_UCHAH_ID;
SET TERM ^ ;
CREATE TRIGGER UCHADDRHS_BI FOR UCHADDRHS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.UCHAH_ID IS NULL) THEN NEW.UCHAH_ID = GEN_ID(GEN_UCHAH_ID, 1);
END^
SET TERM ; ^

CREATE GENERATOR GEN_PRSINV_ID;

-- The upper-case name columns of PERSHIST are what the patient search looks
-- up by prefix (STARTING WITH); the program writes only the names, so the
-- upper-case copies are kept here.
SET TERM ^ ;
CREATE TRIGGER PERSHIST_BIU_UP FOR PERSHIST ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
BEGIN
  NEW.PRS_SURNAME_UP = UPPER(TRIM(NEW.PRS_SURNAME));
  NEW.PRS_NAME_UP = UPPER(TRIM(NEW.PRS_NAME));
  NEW.PRS_PATRONYMIC_UP = UPPER(TRIM(NEW.PRS_PATRONYMIC));
END^
SET TERM ; ^

-- Age in full years of a birth date on a date (NULL when either is NULL).
SET TERM ^ ;
CREATE FUNCTION CALCVISAGE (DT_BITH DATE, DT DATE) RETURNS INTEGER AS
DECLARE VARIABLE Y INTEGER;
BEGIN
  IF (DT_BITH IS NULL OR DT IS NULL) THEN RETURN NULL;
  Y = EXTRACT(YEAR FROM DT) - EXTRACT(YEAR FROM DT_BITH);
  IF (EXTRACT(MONTH FROM DT) * 100 + EXTRACT(DAY FROM DT) <
      EXTRACT(MONTH FROM DT_BITH) * 100 + EXTRACT(DAY FROM DT_BITH)) THEN
    Y = Y - 1;
  RETURN Y;
END^
SET TERM ; ^
