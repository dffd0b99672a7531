-- Reference-book loading: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE CLINSTATGRPATTR (
    CSGA_ID                      INTEGER NOT NULL,
    CSGA_AGE_CD                  INTEGER,
    CSGA_DURATION_CD             INTEGER,
    CSGA_SEX_CD                  INTEGER,
    CSG_ID                       INTEGER,
    DS_ID_2_BEG                  INTEGER,
    DS_ID_2_END                  INTEGER,
    DS_ID_BEG                    INTEGER,
    DS_ID_END                    INTEGER,
    OPER_ID                      INTEGER,
    CONSTRAINT PK_CLINSTATGRPATTR PRIMARY KEY (CSGA_ID)
);
CREATE GENERATOR GEN_CSGA_ID;
SET TERM ^ ;
CREATE TRIGGER CLINSTATGRPATTR_BI FOR CLINSTATGRPATTR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CSGA_ID IS NULL) THEN NEW.CSGA_ID = GEN_ID(GEN_CSGA_ID, 1);
END^
SET TERM ; ^

CREATE TABLE KINDEMPLOY (
    KNDEMPL_ID                   INTEGER NOT NULL,
    KNDEMPL_CD                   INTEGER,
    KNDEMPL_DT_BEG               DATE,
    KNDEMPL_DT_END               DATE,
    KNDEMPL_NAME                 VARCHAR(240),
    CONSTRAINT PK_KINDEMPLOY PRIMARY KEY (KNDEMPL_ID)
);
CREATE GENERATOR GEN_KNDEMPL_ID;
SET TERM ^ ;
CREATE TRIGGER KINDEMPLOY_BI FOR KINDEMPLOY ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.KNDEMPL_ID IS NULL) THEN NEW.KNDEMPL_ID = GEN_ID(GEN_KNDEMPL_ID, 1);
END^
SET TERM ; ^

