-- Registry build: tables owned by this subsystem (it edits them).
-- Keys are 32-bit INTEGER; each table with a key of its own has its generator
-- GEN_<prefix>_ID or _CD and a trigger that takes the next value when the key is NULL.

CREATE TABLE CLINSTATGRPCOEFF (
    CSGCF_BZTSZ                  VARCHAR(240) /* type assumed */,
    CSGCF_DT_BEG                 DATE,
    CSGCF_DT_END                 DATE,
    CSGCF_KOEF_D                 NUMERIC(18,4),
    CSGCF_KOEF_U                 NUMERIC(18,4),
    CSGCF_KOEF_UP                NUMERIC(18,4),
    CSGCF_KOEF_Z                 NUMERIC(18,4),
    CSGCF_KSG_PG                 SMALLINT,
    CSGCF_SL_K                   SMALLINT,
    CSGCF_VER_KSG                SMALLINT,
    CSG_ID                       INTEGER,
    USL_ID                       INTEGER
);

CREATE TABLE REESTR (
    CNTRCT_ID                    INTEGER,
    DSUN_CD                      VARCHAR(7),
    DT_BEG                       DATE,
    DT_END                       DATE,
    INSC_CD                      INTEGER,
    MDHLPTP_ID                   INTEGER,
    MDPRSSET_ID                  INTEGER,
    OSSIDACCTP_ID                INTEGER,
    OSSIDACC_ID                  INTEGER,
    OSSIDHDITM_ID                INTEGER,
    OSSIDHD_ID                   INTEGER,
    OSSIDTP_CD                   INTEGER,
    PRSCS_CD                     INTEGER,
    PRSCS_PRICE                  NUMERIC(18,2),
    PRSINS_ID                    INTEGER,
    PRSSL_CLOSED                 SMALLINT,
    PRSSL_ID                     INTEGER,
    PRS_CD                       INTEGER,
    PRS_CD_PAR                   INTEGER,
    RGNTP_CD                     INTEGER,
    RGN_CD                       VARCHAR(2),
    SELR_CD                      INTEGER,
    TPP_CD                       INTEGER,
    USLPR_PRICE                  NUMERIC(18,2),
    USL_ID_OSSID                 INTEGER,
    USL_SM                       NUMERIC(18,2),
    VISGL_ID                     INTEGER,
    VISMD_CD                     INTEGER,
    VISUSL_QTY                   NUMERIC(18,2),
    VIS_DT                       TIMESTAMP
);
CREATE INDEX REESTR_IND1 ON REESTR (CNTRCT_ID);
CREATE INDEX REESTR_IND2 ON REESTR (OSSIDACC_ID);
CREATE INDEX REESTR_IND3 ON REESTR (OSSIDHDITM_ID);
CREATE INDEX REESTR_IND4 ON REESTR (PRSCS_CD);
CREATE INDEX REESTR_IND5 ON REESTR (PRSINS_ID);
CREATE INDEX REESTR_IND6 ON REESTR (PRSSL_ID);
CREATE INDEX REESTR_IND7 ON REESTR (PRS_CD);
CREATE INDEX REESTR_IND8 ON REESTR (VISMD_CD);
CREATE INDEX REESTR_IND9 ON REESTR (OSSIDHD_ID);

