-- Foundation: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE GLBVAR (
    LPU_ID                       INTEGER NOT NULL,
    GLBV_CD                      VARCHAR(60) NOT NULL,
    GLBV_VALUE                   VARCHAR(1024),
    CONSTRAINT PK_GLBVAR PRIMARY KEY (LPU_ID, GLBV_CD)
);

