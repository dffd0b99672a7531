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

-- The cashier's register password of a user, apart from his grants row so
-- that no program role reads it: GET_CRM_PASSWORD gives it to its own user
-- and to an administrator only.
CREATE TABLE USGRCRM (
    USER_ID                      INTEGER NOT NULL,
    CRM_PASSWORD                 VARCHAR(8),
    CONSTRAINT PK_USGRCRM PRIMARY KEY (USER_ID)
);
ALTER TABLE USGRCRM ADD CONSTRAINT FK_USGRCRM_1 FOREIGN KEY (USER_ID)
    REFERENCES USGRANT (USER_ID) ON DELETE CASCADE;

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

-- 1 for a server administrator (the user SYSDBA or the role RDB$ADMIN), else 0.
SET TERM ^ ;
CREATE FUNCTION IS_DB_ADMIN RETURNS SMALLINT AS
BEGIN
  IF ((CURRENT_USER = 'SYSDBA') OR (CURRENT_ROLE = 'RDB$ADMIN')) THEN RETURN 1;
  RETURN 0;
END^
SET TERM ; ^

-- The cashier's register password of the user AUSER_ID, for that user
-- himself or an administrator; NULL for anybody else (always one row).
SET TERM ^ ;
CREATE PROCEDURE GET_CRM_PASSWORD (AUSER_ID INTEGER)
RETURNS (CRM_PASSWORD VARCHAR(8)) AS
BEGIN
  CRM_PASSWORD = NULL;
  IF ((IS_DB_ADMIN() = 1) OR
      EXISTS (SELECT 1 FROM USGRANT WHERE (USER_ID = :AUSER_ID) AND (USER_NAME = CURRENT_USER))) THEN
    SELECT CRM_PASSWORD FROM USGRCRM WHERE USER_ID = :AUSER_ID INTO :CRM_PASSWORD;
  SUSPEND;
END^
SET TERM ; ^
