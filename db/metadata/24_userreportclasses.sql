-- User report classes: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

-- The scratch rows of the report of services by referral and age: one
-- connection's rows, seen only by it and kept over its commits.
CREATE GLOBAL TEMPORARY TABLE TMP02 (
    TMP02_ID                     INTEGER NOT NULL,
    USER_NAME                    VARCHAR(31),
    PRS_CD                       INTEGER,
    PRSDIR_CD                    INTEGER,
    VIS_AGE                      SMALLINT,
    USL_CD                       INTEGER,
    VISUSL_QTY                   NUMERIC(18,2),
    SIZE_NAME_SH                 VARCHAR(16),
    PRSCS_CD                     INTEGER,
    CONSTRAINT PK_TMP02 PRIMARY KEY (TMP02_ID)
) ON COMMIT PRESERVE ROWS;
CREATE GENERATOR GEN_TMP02_ID;
SET TERM ^ ;
CREATE TRIGGER TMP02_BI FOR TMP02 ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.TMP02_ID IS NULL) THEN NEW.TMP02_ID = GEN_ID(GEN_TMP02_ID, 1);
END^
SET TERM ; ^
