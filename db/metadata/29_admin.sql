-- Administration: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE METHDGNSTD (
    MTHDGNSTD_ID                 INTEGER NOT NULL,
    MTHDGNSTD_DT_BEG             DATE,
    MTHDGNSTD_DT_END             DATE,
    MTHDGNSTD_NAME               VARCHAR(240),
    CONSTRAINT PK_METHDGNSTD PRIMARY KEY (MTHDGNSTD_ID)
);
CREATE GENERATOR GEN_MTHDGNSTD_ID;
SET TERM ^ ;
CREATE TRIGGER METHDGNSTD_BI FOR METHDGNSTD ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.MTHDGNSTD_ID IS NULL) THEN NEW.MTHDGNSTD_ID = GEN_ID(GEN_MTHDGNSTD_ID, 1);
END^
SET TERM ; ^

