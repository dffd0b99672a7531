-- Service operations: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE LOGCHANGE (
    LGCH_ACTION                  CHAR(1),
    LGCH_DT                      TIMESTAMP,
    LGCH_TABLE_NAME              VARCHAR(31),
    LGCH_USER_NAME               VARCHAR(31)
);

