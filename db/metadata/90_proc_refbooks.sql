/* Routines of the reference books that reach tables of later scripts. */

/* The speciality a preventive-examination request service is done by. */
ALTER TABLE REQUESTUSL ADD MDSPC_ID INTEGER;

SET TERM ^ ;

/* The number of doctors that hold a speciality. */
CREATE OR ALTER PROCEDURE GET_DOCTSPC_CNT (AMDSPC_ID INTEGER)
RETURNS (MDSPC_ID_OUT INTEGER, DOCTSPC_CNT INTEGER)
AS
BEGIN
  MDSPC_ID_OUT = AMDSPC_ID;
  SELECT COUNT(DISTINCT DOCT_ID) FROM DOCTSPEC WHERE MDSPC_ID = :AMDSPC_ID INTO :DOCTSPC_CNT;
  SUSPEND;
END^

/* Moves every reference of the deleted institution (REF_DEL_WITH_REPL) to
   the replacement, then deletes the institution. Rows of the deleted
   institution that collide with one of the replacement on a key (a setting
   of the same code, a licence of the same begin date, a print form of the
   same code) are dropped, so the replacement's rows win; a price of the same
   service, payment kind, region kind and date likewise. A numbering of the
   same year and kind keeps the higher last number of the two, so that no
   number given under either institution is given again. The numbers freed
   under the deleted institution are dropped: the replacement's own numbering
   would give them again. A replacement that does not exist, or is the
   deleted one, raises and changes nothing. */
CREATE OR ALTER PROCEDURE LPU_DEL_WITH_REPL (AREPL_ID INTEGER, ADEL_ID INTEGER)
AS
BEGIN
  IF ((AREPL_ID IS NULL) OR (AREPL_ID = ADEL_ID) OR (NOT EXISTS (SELECT LPU_ID FROM LPU WHERE LPU_ID = :AREPL_ID))) THEN
    EXCEPTION E_DEL_WITH_REPL;
  DELETE FROM DOCNMBDEL WHERE LPU_ID = :ADEL_ID;
  DELETE FROM USLPRICE D WHERE D.LPU_ID = :ADEL_ID AND EXISTS (SELECT 1 FROM USLPRICE R
    WHERE R.LPU_ID = :AREPL_ID AND R.USL_CD = D.USL_CD AND R.TPP_CD = D.TPP_CD AND R.USLPR_DT = D.USLPR_DT
      AND R.RGNTP_CD IS NOT DISTINCT FROM D.RGNTP_CD);
  UPDATE DOCNMB R SET R.DNMB_VAL_LAST = (SELECT D.DNMB_VAL_LAST FROM DOCNMB D
      WHERE D.LPU_ID = :ADEL_ID AND D.DNMB_YEAR = R.DNMB_YEAR AND D.DNMBTP_ID = R.DNMBTP_ID)
    WHERE R.LPU_ID = :AREPL_ID AND EXISTS (SELECT 1 FROM DOCNMB D
      WHERE D.LPU_ID = :ADEL_ID AND D.DNMB_YEAR = R.DNMB_YEAR AND D.DNMBTP_ID = R.DNMBTP_ID
        AND D.DNMB_VAL_LAST > COALESCE(R.DNMB_VAL_LAST, D.DNMB_VAL_LAST - 1));
  EXECUTE PROCEDURE REF_DEL_WITH_REPL('LPU', :AREPL_ID, :ADEL_ID);
  DELETE FROM LPU WHERE LPU_ID = :ADEL_ID;
END^

SET TERM ; ^
