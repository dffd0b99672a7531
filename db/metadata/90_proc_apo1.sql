-- Columns and routines of the application procedures object: the pick
-- lists, the patient search and the medical-record templates.

-- Oncology categories bound to a diagnosis: a full code, a rubric (three
-- characters) or NULL for the rows valid for every diagnosis.
ALTER TABLE ONCSTAGE ADD DSUN_CD VARCHAR(7);
ALTER TABLE ONCTUMOR ADD DSUN_CD VARCHAR(7);
ALTER TABLE ONCNODE ADD DSUN_CD VARCHAR(7);
ALTER TABLE ONCMETSTS ADD DSUN_CD VARCHAR(7);
-- The parent method of an injection method (its MTHINJ_CD).
ALTER TABLE METHINJ ADD MTHINJ_CD_PAR INTEGER;

-- The name history is looked up per patient by its date.
CREATE INDEX PERSHIST_IND5 ON PERSHIST (PRS_ID, PRS_DT_UPDATE);

SET TERM ^ ;

/* The date of a patient's name record in force on a date: the latest one
   dated on or before it; when every record is later, the earliest one. */
CREATE OR ALTER PROCEDURE GET_PERSHIST_DT_MAX (APRS_ID INTEGER, ADT DATE)
RETURNS (PRS_ID_OUT INTEGER, DT_MAX DATE)
AS
BEGIN
  PRS_ID_OUT = APRS_ID;
  SELECT MAX(PRS_DT_UPDATE) FROM PERSHIST WHERE (PRS_ID = :APRS_ID) AND (PRS_DT_UPDATE <= :ADT) INTO :DT_MAX;
  IF (DT_MAX IS NULL) THEN
    SELECT MIN(PRS_DT_UPDATE) FROM PERSHIST WHERE PRS_ID = :APRS_ID INTO :DT_MAX;
  SUSPEND;
END^

/* A template item and every item above it, the item itself first, with
   the service each is bound to. */
CREATE OR ALTER PROCEDURE GET_EPMRTPITM_PARENT (AEPMRTPITM_ID INTEGER)
RETURNS (EPMRTPITM_ID INTEGER, USL_ID INTEGER, USL_CD_JOIN VARCHAR(32), USL_NAME_JOIN VARCHAR(320))
AS
BEGIN
  FOR WITH RECURSIVE T AS (
        SELECT EPMRTPITM_ID, EPMRTPITM_ID_PAR, USL_ID, 0 AS DEPTH FROM EPMRTPITM WHERE EPMRTPITM_ID = :AEPMRTPITM_ID
        UNION ALL
        SELECT I.EPMRTPITM_ID, I.EPMRTPITM_ID_PAR, I.USL_ID, T.DEPTH + 1
        FROM EPMRTPITM I INNER JOIN T ON (I.EPMRTPITM_ID = T.EPMRTPITM_ID_PAR))
      SELECT T.EPMRTPITM_ID, T.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN
      FROM T LEFT OUTER JOIN USL U ON (U.USL_CD = T.USL_ID) ORDER BY T.DEPTH
      INTO :EPMRTPITM_ID, :USL_ID, :USL_CD_JOIN, :USL_NAME_JOIN
  DO SUSPEND;
END^

SET TERM ; ^
