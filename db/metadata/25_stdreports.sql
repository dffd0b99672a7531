-- Standard statistical reports: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE NASTPADDR (
    ADDR_ID                      INTEGER
);

CREATE TABLE REPPRM (
    REP_ID                       INTEGER,
    STR_DESCR                    VARCHAR(128),
    STR_NMB                      VARCHAR(3),
    STR_PRM_LST                  VARCHAR(64)
);


-- The town of a settlement address, for the visit counts by territory.
ALTER TABLE NASTPADDR ADD NASTP_TOWN VARCHAR(40);
