/* Database version 1.1 (program 1.1.0): the service id of the invoice
   items takes every service id, and the contract's sum rounds each item's
   charge to cents before the sum; an institution deleted with replacement
   moves every column that names it (read from the catalogue); the registry
   calculation stages each item's own payment type. */
ALTER TABLE OSSIDACCOUNTFITM ALTER COLUMN USL_ID TYPE INTEGER;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM =
      (SELECT CAST(COALESCE(SUM(CAST(Itm.CNTRCTITM_PRICE * Itm.CNTRCTITM_QTTY * COALESCE(K.PKND_CF, 1)
                                     AS NUMERIC(18,2))), 0)
                   AS NUMERIC(18,4))
         FROM CONTRACTANNX A INNER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = A.CNTRCTANNX_ID)
         LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
         WHERE A.CNTRCT_ID = C.CNTRCT_ID)
    WHERE (C.CNTRCT_ID = :ACNTRCT_ID) AND (C.CNTRCT_QTTY_REQ = 1);
END^

SET TERM ; ^

SET TERM ^ ;

/* The columns that name an institution: LPU_ID, LPU_ID_* and every column
   of a foreign key to LPU, in the user tables (not views, not temporary
   tables, not LPU itself), read from the catalogue so that tables made later
   (and by later updates) are included. IN_KEY is 1 when the column is part
   of the table's primary key or of a unique index. */
CREATE OR ALTER PROCEDURE LPU_REF_COLUMNS
RETURNS (TABLE_NAME VARCHAR(63), COLUMN_NAME VARCHAR(63), IN_KEY SMALLINT)
AS
BEGIN
  FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF
      INNER JOIN RDB$RELATIONS R ON (R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME)
      WHERE (R.RDB$SYSTEM_FLAG = 0) AND (R.RDB$VIEW_BLR IS NULL) AND (COALESCE(R.RDB$RELATION_TYPE, 0) = 0)
        AND (RF.RDB$RELATION_NAME <> 'LPU')
        AND ((RF.RDB$FIELD_NAME = 'LPU_ID') OR (RF.RDB$FIELD_NAME STARTING WITH 'LPU_ID_')
          OR EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
               INNER JOIN RDB$REF_CONSTRAINTS RC ON (RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME)
               INNER JOIN RDB$RELATION_CONSTRAINTS P ON (P.RDB$CONSTRAINT_NAME = RC.RDB$CONST_NAME_UQ)
               INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME)
               WHERE (C.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) AND (C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY')
                 AND (P.RDB$RELATION_NAME = 'LPU') AND (S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME)))
      ORDER BY 1, 2
      INTO :TABLE_NAME, :COLUMN_NAME
  DO
  BEGIN
    IN_KEY = 0;
    IF (EXISTS (SELECT 1 FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
        WHERE (I.RDB$RELATION_NAME = :TABLE_NAME) AND (I.RDB$UNIQUE_FLAG = 1) AND (S.RDB$FIELD_NAME = :COLUMN_NAME))) THEN
      IN_KEY = 1;
    SUSPEND;
  END
END^

/* Moves every reference of the deleted institution (every column that
   LPU_REF_COLUMNS lists) to the replacement, then deletes the institution.
   Where the column is part of a primary key or unique index, the deleted
   institution's rows that match a row of the replacement on the index's other
   columns (a setting of the same code, a licence of the same begin date, a
   print form of the same code, a numbering of the same year and kind) are
   dropped first, so the replacement's rows win and no key occurs twice; a
   price of the same service, payment kind, region kind and date likewise.
   The numbers freed under the deleted institution are dropped: the
   replacement's own numbering would give them again. A replacement that
   does not exist, or is the deleted one, raises and changes nothing. */
CREATE OR ALTER PROCEDURE LPU_DEL_WITH_REPL (AREPL_ID INTEGER, ADEL_ID INTEGER)
AS
DECLARE VARIABLE VTABLE VARCHAR(63);
DECLARE VARIABLE VCOLUMN VARCHAR(63);
DECLARE VARIABLE VIN_KEY SMALLINT;
DECLARE VARIABLE VINDEX VARCHAR(63);
DECLARE VARIABLE VKEYCOL VARCHAR(63);
DECLARE VARIABLE VCOND VARCHAR(8000);
BEGIN
  IF ((AREPL_ID IS NULL) OR (AREPL_ID = ADEL_ID) OR (NOT EXISTS (SELECT LPU_ID FROM LPU WHERE LPU_ID = :AREPL_ID))) THEN
    EXCEPTION E_DEL_WITH_REPL;
  DELETE FROM DOCNMBDEL WHERE LPU_ID = :ADEL_ID;
  DELETE FROM USLPRICE D WHERE D.LPU_ID = :ADEL_ID AND EXISTS (SELECT 1 FROM USLPRICE R
    WHERE R.LPU_ID = :AREPL_ID AND R.USL_CD = D.USL_CD AND R.TPP_CD = D.TPP_CD AND R.USLPR_DT = D.USLPR_DT
      AND R.RGNTP_CD IS NOT DISTINCT FROM D.RGNTP_CD);
  FOR SELECT TABLE_NAME, COLUMN_NAME, IN_KEY FROM LPU_REF_COLUMNS INTO :VTABLE, :VCOLUMN, :VIN_KEY
  DO
  BEGIN
    IF (VIN_KEY = 1) THEN
      FOR SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I
          INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
          WHERE (I.RDB$RELATION_NAME = :VTABLE) AND (I.RDB$UNIQUE_FLAG = 1) AND (S.RDB$FIELD_NAME = :VCOLUMN)
          INTO :VINDEX
      DO
      BEGIN
        VCOND = '';
        FOR SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S
            WHERE (S.RDB$INDEX_NAME = :VINDEX) AND (S.RDB$FIELD_NAME <> :VCOLUMN)
            INTO :VKEYCOL
        DO
          VCOND = VCOND || ' AND (R."' || VKEYCOL || '" IS NOT DISTINCT FROM D."' || VKEYCOL || '")';
        EXECUTE STATEMENT ('DELETE FROM "' || VTABLE || '" D WHERE (D."' || VCOLUMN || '" = ?) AND EXISTS (SELECT 1 FROM "'
          || VTABLE || '" R WHERE (R."' || VCOLUMN || '" = ?)' || VCOND || ')') (ADEL_ID, AREPL_ID);
      END
    EXECUTE STATEMENT ('UPDATE "' || VTABLE || '" SET "' || VCOLUMN || '" = ? WHERE "' || VCOLUMN || '" = ?')
      (AREPL_ID, ADEL_ID);
  END
  DELETE FROM LPU WHERE LPU_ID = :ADEL_ID;
END^

SET TERM ; ^

SET TERM ^ ;

/* The registry calculation's staging of the window's visit services takes
   the item's payment type: each item stages its own in its own transaction. */
CREATE OR ALTER PROCEDURE OSSID_VISMON_FILL (ALPU_ID INTEGER, ADT_BEG DATE, ADT_END DATE, AOSSIDHD_ID INTEGER,
                                             ATPP_CD INTEGER)
RETURNS (ROWS_CNT INTEGER)
AS
DECLARE RUN_NO INTEGER;
DECLARE T_BEG TIMESTAMP;
DECLARE T_END TIMESTAMP;
DECLARE HD_CNT INTEGER;
DECLARE IN_CNT INTEGER;
BEGIN
  RUN_NO = COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'OSSID_VISMON_RUN') AS INTEGER), 0) + 1;
  ROWS_CNT = RDB$SET_CONTEXT('USER_SESSION', 'OSSID_VISMON_RUN', RUN_NO);
  T_BEG = CAST(ADT_BEG AS TIMESTAMP);
  T_END = CAST(DATEADD(1 DAY TO ADT_END) AS TIMESTAMP);
  INSERT INTO OSSID_VISMON (RUN_NO, LPU_ID, TPP_CD, VISUSL_ID, PRSSL_ID, USL_CD, CNTRCTANNX_ID, OSSIDHD_ID,
                            OSSIDACCTP_ID, VISUSL_IN_OSSID, VISUSL_EDIT_CLOSED, PRS_CD, VIS_DT)
    SELECT :RUN_NO, V.LPU_ID, U.TPP_CD, U.VISUSL_ID, U.PRSSL_ID, U.USL_CD, U.CNTRCTANNX_ID, U.OSSIDHD_ID,
           U.OSSIDACCTP_ID, U.VISUSL_IN_OSSID, U.VISUSL_EDIT_CLOSED, V.PRS_CD, V.VIS_DT
      FROM VISITMED V
      INNER JOIN VISITUSL U ON (U.VISMD_CD = V.VISMD_CD + 0)
     WHERE (V.LPU_ID = :ALPU_ID) AND (V.VIS_DT >= :T_BEG) AND (V.VIS_DT < :T_END)
       AND (COALESCE(U.OSSIDACCTP_ID, 0) <> 1) AND (U.VISUSL_ID_PAR + 0 IS NULL)
       AND (U.TPP_CD + 0 IS NOT DISTINCT FROM :ATPP_CD);
  ROWS_CNT = ROW_COUNT;
  -- The window's kind 0 services of the header are the header's kind 0
  -- services of the window and the institution: as many means all, and
  -- then the visits of the header's kind 0 services are not read.
  SELECT COUNT(*) FROM VISITUSL U
   WHERE (U.OSSIDHD_ID = :AOSSIDHD_ID) AND (U.OSSIDACCTP_ID = 0) AND (U.VISUSL_ID_PAR + 0 IS NULL)
     AND (U.TPP_CD + 0 IS NOT DISTINCT FROM :ATPP_CD)
    INTO :HD_CNT;
  SELECT COUNT(*) FROM OSSID_VISMON M
   WHERE (M.RUN_NO = :RUN_NO) AND (M.OSSIDHD_ID = :AOSSIDHD_ID) AND (M.OSSIDACCTP_ID = 0)
    INTO :IN_CNT;
  -- The first test on the account kind reads the service alone, so the
  -- engine makes it before reading the visit.
  INSERT INTO OSSID_VISMON (RUN_NO, LPU_ID, TPP_CD, VISUSL_ID, PRSSL_ID, USL_CD, CNTRCTANNX_ID, OSSIDHD_ID,
                            OSSIDACCTP_ID, VISUSL_IN_OSSID, VISUSL_EDIT_CLOSED, PRS_CD, VIS_DT)
    SELECT :RUN_NO, V.LPU_ID, U.TPP_CD, U.VISUSL_ID, U.PRSSL_ID, U.USL_CD, U.CNTRCTANNX_ID, U.OSSIDHD_ID,
           U.OSSIDACCTP_ID, U.VISUSL_IN_OSSID, U.VISUSL_EDIT_CLOSED, V.PRS_CD, V.VIS_DT
      FROM VISITUSL U
      INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD)
     WHERE (U.OSSIDHD_ID = :AOSSIDHD_ID) AND (U.OSSIDACCTP_ID IN (0, 1)) AND (U.VISUSL_ID_PAR + 0 IS NULL)
       AND ((U.OSSIDACCTP_ID = 1) OR (:HD_CNT > :IN_CNT))
       AND ((U.OSSIDACCTP_ID = 1) OR (V.VIS_DT < :T_BEG) OR (V.VIS_DT >= :T_END))
       AND (U.TPP_CD + 0 IS NOT DISTINCT FROM :ATPP_CD) AND (V.LPU_ID + 0 = :ALPU_ID);
  ROWS_CNT = ROWS_CNT + ROW_COUNT;
  SUSPEND;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE LPU_REF_COLUMNS TO RL_ULVAS, RL_DOCTR, RL_REGST;

UPDATE GLBVAR SET GLBV_VALUE = '1.1' WHERE (LPU_ID = -1) AND (GLBV_CD = 'GLBV_DB_VERSION');
