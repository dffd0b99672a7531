/* Routines of the patient register and of visits that read tables made by
   later subsystems' files (contracts, the special-case book). */

SET TERM ^ ;

/* The service charges of a contract: the visit services bound to its
   annexes, summed per visit date and annex. */
CREATE OR ALTER PROCEDURE GET_CNTRCT_CR (ACNTRCT_ID INTEGER)
RETURNS (VIS_DT DATE, CNTRCTANNX_ID INTEGER, VISUSL_SM_CR NUMERIC(18,2))
AS
BEGIN
  FOR SELECT CAST(VisMd.VIS_DT AS DATE), VisUsl.CNTRCTANNX_ID, SUM(VisUsl.VISUSL_SM_CR)
      FROM VISITUSL VisUsl
      INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID)
      INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)
      WHERE (CntrctAnnx.CNTRCT_ID = :ACNTRCT_ID)
      GROUP BY 1, 2
      ORDER BY 1, 2
    INTO :VIS_DT, :CNTRCTANNX_ID, :VISUSL_SM_CR
  DO
    SUSPEND;
END^

/* The special cases of a visit service as its codes joined by ", " in code
   order (at most 24 characters, as the visit editor shows them) and as their
   names joined the same way; NULL for a service without any. */
CREATE OR ALTER PROCEDURE GET_VISUSLSPCOCCUR_CD_SET (AVISUSL_ID INTEGER)
RETURNS (VISUSL_ID_OUT INTEGER, SPCOCCUR_CD_SET VARCHAR(24), SPCOCCUR_NAME_SET VARCHAR(1024))
AS
BEGIN
  VISUSL_ID_OUT = AVISUSL_ID;
  SELECT SUBSTRING(LIST(S.SPCOCCUR_CD, ', ') FROM 1 FOR 24),
         SUBSTRING(LIST(S.SPCOCCUR_NAME, ', ') FROM 1 FOR 1024)
    FROM (SELECT TRIM(SpcOcc.SPCOCCUR_CD) AS SPCOCCUR_CD, SpcOcc.SPCOCCUR_NAME
            FROM VISUSLSPCOCCUR VisUslSpc
            INNER JOIN SPCOCCURENCE SpcOcc ON (SpcOcc.SPCOCCUR_ID = VisUslSpc.SPCOCCUR_ID)
            WHERE VisUslSpc.VISUSL_ID = :AVISUSL_ID
            ORDER BY SpcOcc.SPCOCCUR_CD) S
    INTO :SPCOCCUR_CD_SET, :SPCOCCUR_NAME_SET;
  SUSPEND;
END^

SET TERM ; ^

SET TERM ^ ;

/* The special cases of a treatment course as their codes joined by ", " in
   code order and as their names joined the same way; NULL without any. */
CREATE OR ALTER PROCEDURE GET_PRSCSSPCOCCUR_CD_SET (APRSCS_CD INTEGER)
RETURNS (PRSCS_ID_OUT INTEGER, SPCOCCUR_CD_SET VARCHAR(240), SPCOCCUR_NAME_SET VARCHAR(1024))
AS
BEGIN
  PRSCS_ID_OUT = APRSCS_CD;
  SELECT SUBSTRING(LIST(S.SPCOCCUR_CD, ', ') FROM 1 FOR 240),
         SUBSTRING(LIST(S.SPCOCCUR_NAME, ', ') FROM 1 FOR 1024)
    FROM (SELECT TRIM(SpcOcc.SPCOCCUR_CD) AS SPCOCCUR_CD, SpcOcc.SPCOCCUR_NAME
            FROM PERSCURSSPCOCCUR PrsCsSpc
            INNER JOIN SPCOCCURENCE SpcOcc ON (SpcOcc.SPCOCCUR_ID = PrsCsSpc.SPCOCCUR_ID)
            WHERE PrsCsSpc.PRSCS_ID = :APRSCS_CD
            ORDER BY SpcOcc.SPCOCCUR_CD) S
    INTO :SPCOCCUR_CD_SET, :SPCOCCUR_NAME_SET;
  SUSPEND;
END^

SET TERM ; ^
