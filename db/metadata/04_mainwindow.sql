-- Main window and start-up: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE CRMDEV (
    CRMD_ID                      INTEGER NOT NULL,
    CRMD_ACCESS_PASSWORD         VARCHAR(8),
    CRMD_ADMIN_PASSWORD          VARCHAR(8),
    CRMD_BAUD_RATE               INTEGER,
    CRMD_CONNECT_CHANNEL         SMALLINT,
    CRMD_DEFAULT_PASSWORD        VARCHAR(8),
    CRMD_DESCR                   VARCHAR(128),
    CRMD_DEVICE_ENABLE_TIMEOUT   INTEGER,
    CRMD_MACHINE_NAME            VARCHAR(32),
    CRMD_MODEL                   INTEGER,
    CRMD_PORT_NUMBER             INTEGER,
    CRMD_SERIAL_NUMBER           VARCHAR(14),
    CRMD_SYSADM_PASSWORD         VARCHAR(8),
    CRMD_USE_ACCESS_PASSWORD     SMALLINT,
    CRMD_WRITE_LOG_FILE          SMALLINT,
    CONSTRAINT PK_CRMDEV PRIMARY KEY (CRMD_ID)
);
CREATE GENERATOR GEN_CRMD_ID;
SET TERM ^ ;
CREATE TRIGGER CRMDEV_BI FOR CRMDEV ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CRMD_ID IS NULL) THEN NEW.CRMD_ID = GEN_ID(GEN_CRMD_ID, 1);
END^
SET TERM ; ^

CREATE TABLE CRMDEVPRM (
    CRMD_ID                      INTEGER NOT NULL,
    CRMDPRMTP_ID                 INTEGER NOT NULL,
    CRMDPRM_ID_APP               INTEGER NOT NULL,
    CRMDPRM_ID_CRM               INTEGER,
    CONSTRAINT PK_CRMDEVPRM PRIMARY KEY (CRMD_ID, CRMDPRMTP_ID, CRMDPRM_ID_APP)
);

CREATE TABLE USGRANT (
    USER_ID                      INTEGER NOT NULL,
    ANONIM_ENABLED               SMALLINT,
    CRM_PASSWORD                 VARCHAR(8),
    LPU_REPRES_FTR               VARCHAR(240),
    REESTR_ENABLED               SMALLINT,
    REFERENCE_ENABLED            SMALLINT,
    REPORT_ENABLED               SMALLINT,
    USER_DESCR                   VARCHAR(64),
    USER_INN                     VARCHAR(12),
    USER_NAME                    VARCHAR(31),
    USGR_DT_BEG                  DATE,
    USGR_DT_END                  DATE,
    USGR_NAME                    VARCHAR(40),
    USGR_PATRONYMIC              VARCHAR(40),
    USGR_SURNAME                 VARCHAR(40),
    CONSTRAINT PK_USGRANT PRIMARY KEY (USER_ID)
);
CREATE GENERATOR GEN_USER_ID;
SET TERM ^ ;
CREATE TRIGGER USGRANT_BI FOR USGRANT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.USER_ID IS NULL) THEN NEW.USER_ID = GEN_ID(GEN_USER_ID, 1);
END^
SET TERM ; ^

CREATE TABLE USGRLICENSE (
    USER_ID                      INTEGER NOT NULL,
    USGRLIC_DT_BEG               DATE NOT NULL,
    LPU_REPRES_HDR               VARCHAR(240),
    USGRLIC_DT_END               DATE,
    CONSTRAINT PK_USGRLICENSE PRIMARY KEY (USER_ID, USGRLIC_DT_BEG)
);


-- Database roles of program users (RDB$ADMIN is the server's own).
CREATE ROLE RL_ULVAS;
CREATE ROLE RL_DOCTR;
CREATE ROLE RL_REGST;

-- Forced close of every running main program: posts the event the main
-- window listens for.
SET TERM ^ ;
CREATE PROCEDURE POST_CLOSE_APPLICATION AS
BEGIN
  POST_EVENT 'CLOSE_APPLICATION';
END^
SET TERM ; ^
