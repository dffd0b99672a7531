/* Database version 1.2 (program 1.2.0): a database at 1.1 receives what
   the 1.1 script gained after that version shipped: each contract item's
   charge rounded to cents (ITEM_CHARGE, granted to the program roles) in the
   contract's sum, a payment's services sum, the additional realisation and
   the rendered charges; the delete with replacement of an institution, a
   health group or a patient that moves every column naming it (REF_COLUMNS,
   REF_DEL_WITH_REPL), a merged numbering keeping the higher number; the
   registry calculation's change notes and stagings (OSSID_SRCCHG,
   OSSID_STAGING, their triggers); the program roles' right to every
   generator; a child's age in years and months (CALCVISAGEEXT); the
   operation locks (OPERLOCK with one row per kind, OPERRUN).
   Every statement may run again on a database that has it already (a
   database at 1.0 runs it after the 1.1 script): routines are created or
   altered, a table or index is made only when the catalogue lacks it, the
   lock rows are updated or inserted by their kind. */
SET TERM ^ ;

/* The charge of one contract item: price times quantity (0 without one)
   times the coefficient of the contract's payment kind (1 without one),
   rounded to cents; every sum of charges adds these. */
CREATE OR ALTER FUNCTION ITEM_CHARGE (PRICE NUMERIC(18,4), QTTY NUMERIC(18,2), CF NUMERIC(18,2))
RETURNS NUMERIC(18,2) DETERMINISTIC AS
BEGIN
  RETURN CAST(PRICE * COALESCE(QTTY, 0) * COALESCE(CF, 1) AS NUMERIC(18,2));
END^

CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM =
      (SELECT CAST(COALESCE(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, Itm.CNTRCTITM_QTTY, K.PKND_CF)), 0)
                   AS NUMERIC(18,4))
         FROM CONTRACTANNX A INNER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = A.CNTRCTANNX_ID)
         LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
         WHERE A.CNTRCT_ID = C.CNTRCT_ID)
    WHERE (C.CNTRCT_ID = :ACNTRCT_ID) AND (C.CNTRCT_QTTY_REQ = 1);
END^

CREATE OR ALTER PROCEDURE GET_CNTRCTPAY_SM_USL (ACNTRCTPY_ID INTEGER)
RETURNS (CNTRCTPY_ID_OUT INTEGER, CNTRCTPY_SM_USL NUMERIC(18,2))
AS
BEGIN
  CNTRCTPY_ID_OUT = ACNTRCTPY_ID;
  SELECT CAST(COALESCE(SUM(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, PayItm.CNTRCTPYI_QTTY, K.PKND_CF)), 0) AS NUMERIC(18,2))
    FROM CONTRACTPAYITM PayItm
    INNER JOIN CONTRACTPAY Pay ON (Pay.CNTRCTPY_ID = PayItm.CNTRCTPY_ID)
    LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = Pay.CNTRCTANNX_ID) AND (Itm.USL_ID = PayItm.USL_ID)
    LEFT OUTER JOIN CONTRACTANNX A ON (A.CNTRCTANNX_ID = Pay.CNTRCTANNX_ID)
    LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID)
    LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
    WHERE PayItm.CNTRCTPY_ID = :ACNTRCTPY_ID
    INTO :CNTRCTPY_SM_USL;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_CR_ADD (ACNTRCT_ID INTEGER)
AS
BEGIN
  UPDATE CONTRACT C SET C.CNTRCT_SM_CR_ADD =
      (SELECT CAST(COALESCE(SUM(ITEM_CHARGE(A.CNTRCTCRADD_PRICE, A.CNTRCTCRADD_QTTY, K.PKND_CF)), 0)
                   AS NUMERIC(18,2))
         FROM CONTRACTCRADD A LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
         WHERE A.CNTRCT_ID = C.CNTRCT_ID)
    WHERE C.CNTRCT_ID = :ACNTRCT_ID;
END^

CREATE OR ALTER PROCEDURE GET_CNTRCT_CR (ACNTRCT_ID INTEGER)
RETURNS (VISMD_CD INTEGER, VIS_DT DATE, PRS_CD INTEGER, CNTRCTANNX_ID INTEGER, CNTRCTANNX_NMB SMALLINT,
         CNTRCTITM_PRICE NUMERIC(18,4), USL_ID INTEGER, VISUSL_QTY NUMERIC(18,2), PKND_CF NUMERIC(18,2),
         VISUSL_SM_CR NUMERIC(18,2), MDPRSSET_ID INTEGER)
AS
BEGIN
  FOR SELECT VisMd.VISMD_CD, CAST(VisMd.VIS_DT AS DATE), VisMd.PRS_CD, VisUsl.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB,
             Itm.CNTRCTITM_PRICE, VisUsl.USL_CD, VisUsl.VISUSL_QTY, K.PKND_CF, VisUsl.VISUSL_SM_CR, VisMd.MDPRSSET_ID
      FROM VISITUSL VisUsl
      INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID)
      INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD)
      LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID)
      LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = Cntrct.PKND_ID)
      LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND (Itm.USL_ID = VisUsl.USL_CD)
      WHERE (CntrctAnnx.CNTRCT_ID = :ACNTRCT_ID)
    UNION ALL
    SELECT NULL, PrsCs.PRSCS_DT_BEG, PrsCs.PRS_CD, PrsCs.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, Itm.CNTRCTITM_PRICE,
           PrsCs.USL_ID, COALESCE(PrsCs.PRSCS_QTY, 1), K.PKND_CF,
           COALESCE(ITEM_CHARGE(Itm.CNTRCTITM_PRICE, COALESCE(PrsCs.PRSCS_QTY, 1), K.PKND_CF), 0),
           PrsCs.MDPRSSET_ID
      FROM PERSCURS PrsCs
      INNER JOIN CONTRACTANNX CntrctAnnx ON (CntrctAnnx.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID)
      LEFT OUTER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID)
      LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = Cntrct.PKND_ID)
      LEFT OUTER JOIN CONTRACTITM Itm ON (Itm.CNTRCTANNX_ID = PrsCs.CNTRCTANNX_ID) AND (Itm.USL_ID = PrsCs.USL_ID)
      WHERE (CntrctAnnx.CNTRCT_ID = :ACNTRCT_ID) AND (PrsCs.USLGRP_ID IN (1, 2))
    ORDER BY 2, 4
    INTO :VISMD_CD, :VIS_DT, :PRS_CD, :CNTRCTANNX_ID, :CNTRCTANNX_NMB, :CNTRCTITM_PRICE, :USL_ID, :VISUSL_QTY, :PKND_CF,
         :VISUSL_SM_CR, :MDPRSSET_ID
  DO
    SUSPEND;
END^

CREATE OR ALTER PROCEDURE UPD_CONTRACT_SM_CR (ACNTRCT_ID INTEGER)
AS
DECLARE VARIABLE CF NUMERIC(18,2);
BEGIN
  CF = 1;
  SELECT COALESCE(K.PKND_CF, 1) FROM CONTRACT C LEFT OUTER JOIN PAYKIND K ON (K.PKND_ID = C.PKND_ID)
    WHERE C.CNTRCT_ID = :ACNTRCT_ID INTO :CF;
  UPDATE VISITUSL VisUsl SET VisUsl.VISUSL_SM_CR =
      (SELECT COALESCE(ITEM_CHARGE(MAX(Itm.CNTRCTITM_PRICE), COALESCE(VisUsl.VISUSL_QTY, 0) * COALESCE(VisUsl.VISUSL_CNT, 1),
                                   :CF), 0)
         FROM CONTRACTITM Itm WHERE (Itm.CNTRCTANNX_ID = VisUsl.CNTRCTANNX_ID) AND (Itm.USL_ID = VisUsl.USL_CD))
    WHERE VisUsl.CNTRCTANNX_ID IN (SELECT A.CNTRCTANNX_ID FROM CONTRACTANNX A WHERE A.CNTRCT_ID = :ACNTRCT_ID);
  UPDATE CONTRACT SET CNTRCT_SM_CR =
      (SELECT COALESCE(SUM(G.VISUSL_SM_CR), 0) FROM GET_CNTRCT_CR(:ACNTRCT_ID) G)
    WHERE CNTRCT_ID = :ACNTRCT_ID;
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION ITEM_CHARGE TO RL_ULVAS, RL_DOCTR, RL_REGST;

SET TERM ^ ;

/* The columns that name a row of the reference book AKEY (its table: LPU,
   PODR, DOCT, DOCTSPEC, USL, JOB, MEDSPEC, VISGOAL, GRPZD, PERSON,
   OPERATION), read from the catalogue so that tables made later (and by
   later updates) are included: in the user tables (not views, not temporary
   tables) each integer column whose name holds the book's reference column
   or an extra name of it (USL_CD, JOBPODR_ID, VISGL_ID, PRS_ID) as a whole
   word (alone, or with "_..." before or after it), or in a foreign key to
   the book's table; in the book's own table every such column but its key.
   IN_KEY is 1 when the column is part of a primary key or unique index.
   MOVED is 0 for the columns that only the merge's own moves touch (the
   patient of a visit, diagnosis or dispensary record, the name records and
   the change log). CHECKED is 1 for a column whose rows refuse a plain
   delete, 0 for the rows that go with the deleted row (a department's
   care-type variants and profiles, a doctor's specialities and services, a
   speciality row's departments, an operation's pairs, a patient's policies
   and name records), 2 for the change log, which stays as written.
   CLASH says what a merge does with a row of the deleted book row that
   meets one of the replacement on a unique key (IN_KEY 1 only): "LINK" for
   a pure link (every column of the table in the key), dropped as a
   duplicate; "KEPT" where the replacement's row stands for both (a
   doctor's service and its coefficient, a speciality's error check, record
   template and operation, a programme's service, an examination template's
   service, a speciality row's department, a representative link, a setting,
   a licence, a print form, a numbering, a freed number that the
   replacement's numbering gives again); "RENUMBER" where the key's other
   column is a row number (the personal account: the moved rows entered by
   hand numbered below the replacement's lowest, the computed ones above its
   highest); "REFUSE" elsewhere: the merge raises, naming table and key. */
CREATE OR ALTER PROCEDURE REF_COLUMNS (AKEY VARCHAR(63))
RETURNS (TABLE_NAME VARCHAR(63), COLUMN_NAME VARCHAR(63), IN_KEY SMALLINT, MOVED SMALLINT, CHECKED SMALLINT,
         CLASH VARCHAR(8))
AS
DECLARE VARIABLE VKEYCOL VARCHAR(63);
DECLARE VARIABLE VNAME VARCHAR(63);
DECLARE VARIABLE VEXTRA VARCHAR(63);
BEGIN
  VKEYCOL = DECODE(AKEY, 'LPU', 'LPU_ID', 'PODR', 'PODR_ID', 'DOCT', 'DOCT_ID', 'DOCTSPEC', 'DOCTSPC_ID', 'USL', 'USL_CD',
                   'JOB', 'JOB_ID', 'MEDSPEC', 'MDSPC_ID', 'VISGOAL', 'VISGL_CD', 'GRPZD', 'GRPZD_ID', 'PERSON', 'PRS_CD',
                   'OPERATION', 'OPER_ID');
  IF (VKEYCOL IS NULL) THEN
    EXCEPTION E_DEL_WITH_REPL 'Неизвестный справочник';
  VNAME = DECODE(AKEY, 'USL', 'USL_ID', VKEYCOL);
  VEXTRA = DECODE(AKEY, 'USL', 'USL_CD', 'JOB', 'JOBPODR_ID', 'VISGOAL', 'VISGL_ID', 'PERSON', 'PRS_ID', VNAME);
  FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF
      INNER JOIN RDB$RELATIONS R ON (R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME)
      INNER JOIN RDB$FIELDS F ON (F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE)
      WHERE (R.RDB$SYSTEM_FLAG = 0) AND (R.RDB$VIEW_BLR IS NULL) AND (COALESCE(R.RDB$RELATION_TYPE, 0) = 0)
        AND (F.RDB$FIELD_TYPE IN (7, 8, 16)) AND (COALESCE(F.RDB$FIELD_SCALE, 0) = 0)
        AND NOT ((RF.RDB$RELATION_NAME = :AKEY) AND (RF.RDB$FIELD_NAME = :VKEYCOL))
        AND ((POSITION('_' || :VNAME || '_' IN '_' || TRIM(RF.RDB$FIELD_NAME) || '_') > 0)
          OR (POSITION('_' || :VEXTRA || '_' IN '_' || TRIM(RF.RDB$FIELD_NAME) || '_') > 0)
          OR EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
               INNER JOIN RDB$REF_CONSTRAINTS RC ON (RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME)
               INNER JOIN RDB$RELATION_CONSTRAINTS P ON (P.RDB$CONSTRAINT_NAME = RC.RDB$CONST_NAME_UQ)
               INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = C.RDB$INDEX_NAME)
               WHERE (C.RDB$RELATION_NAME = RF.RDB$RELATION_NAME) AND (C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY')
                 AND (P.RDB$RELATION_NAME = :AKEY) AND (S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME)))
      ORDER BY 1, 2
      INTO :TABLE_NAME, :COLUMN_NAME
  DO
  BEGIN
    IN_KEY = 0;
    IF (EXISTS (SELECT 1 FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
        WHERE (I.RDB$RELATION_NAME = :TABLE_NAME) AND (I.RDB$UNIQUE_FLAG = 1) AND (S.RDB$FIELD_NAME = :COLUMN_NAME))) THEN
      IN_KEY = 1;
    MOVED = IIF((AKEY = 'PERSON') AND ((TABLE_NAME IN ('PERSHIST', 'LOGCHANGE'))
                  OR ((TABLE_NAME IN ('VISITMED', 'VISITDS', 'PERSDISP')) AND (COLUMN_NAME = 'PRS_CD'))), 0, 1);
    CHECKED = IIF(((AKEY = 'PODR') AND (TABLE_NAME IN ('MEDHLPTPVAR', 'PODRPRFMED', 'PODRPRFBED')))
               OR ((AKEY = 'DOCT') AND (TABLE_NAME IN ('DOCTSPEC', 'DOCTUSL', 'DOCTUSLCF')))
               OR ((AKEY = 'DOCTSPEC') AND (TABLE_NAME = 'DOCTPODR'))
               OR ((AKEY = 'OPERATION') AND (TABLE_NAME = 'OPERATIONCOMBINED'))
               OR ((AKEY = 'PERSON') AND (TABLE_NAME IN ('PERSINS', 'PERSHIST'))), 0,
                  IIF((AKEY = 'PERSON') AND (TABLE_NAME = 'LOGCHANGE'), 2, 1));
    CLASH = NULL;
    IF (IN_KEY = 1) THEN
    BEGIN
      IF (EXISTS (SELECT 1 FROM RDB$INDICES I INNER JOIN RDB$INDEX_SEGMENTS S ON (S.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
          WHERE (I.RDB$RELATION_NAME = :TABLE_NAME) AND (I.RDB$UNIQUE_FLAG = 1) AND (S.RDB$FIELD_NAME = :COLUMN_NAME)
            AND ((SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS A WHERE A.RDB$INDEX_NAME = I.RDB$INDEX_NAME)
               = (SELECT COUNT(*) FROM RDB$RELATION_FIELDS B WHERE B.RDB$RELATION_NAME = :TABLE_NAME)))) THEN
        CLASH = 'LINK';
      ELSE IF (TABLE_NAME IN ('DOCTUSL', 'DOCTUSLCF', 'DSERR', 'MEDSPECEPMRTP', 'MEDSPECOPER', 'PROGRAMUSLITM',
                              'TMPLMEDEXM', 'DOCTPODR', 'PERSPAR', 'GLBVAR', 'LPULICENSE', 'CONTRACTPRINTFORM',
                              'DOCNMB', 'DOCNMBDEL')) THEN
        CLASH = 'KEPT';
      ELSE IF (TABLE_NAME = 'PERSACCOUNT') THEN
        CLASH = 'RENUMBER';
      ELSE
        CLASH = 'REFUSE';
    END
    SUSPEND;
  END
END^

/* Moves every reference to the row ADEL_ID of the reference book AKEY
   (every column REF_COLUMNS lists as moved) to the row AREPL_ID; the
   merges run it after their own special moves, and delete the row
   themselves. Where the column is part of a primary key or unique index,
   the deleted row's references that match one of the replacement on the
   index's other columns follow the column's CLASH rule: dropped ("LINK",
   "KEPT": the replacement's rows win), renumbered ("RENUMBER": the moved
   rows with a negative number below the replacement's lowest, those with a
   positive one above its highest), or the whole move refused ("REFUSE"),
   so no key occurs twice and no row that counts is lost. No replacement,
   or the deleted row itself, raises and changes nothing. */
CREATE OR ALTER PROCEDURE REF_DEL_WITH_REPL (AKEY VARCHAR(63), AREPL_ID INTEGER, ADEL_ID INTEGER)
AS
DECLARE VARIABLE VTABLE VARCHAR(63);
DECLARE VARIABLE VCOLUMN VARCHAR(63);
DECLARE VARIABLE VIN_KEY SMALLINT;
DECLARE VARIABLE VCLASH VARCHAR(8);
DECLARE VARIABLE VINDEX VARCHAR(63);
DECLARE VARIABLE VKEYCOL VARCHAR(63);
DECLARE VARIABLE VCOND VARCHAR(8000);
DECLARE VARIABLE VKEYS VARCHAR(8000);
DECLARE VARIABLE VCNT INTEGER;
DECLARE VARIABLE VNMB BIGINT;
BEGIN
  IF ((AREPL_ID IS NULL) OR (ADEL_ID IS NULL) OR (AREPL_ID = ADEL_ID)) THEN
    EXCEPTION E_DEL_WITH_REPL 'Код замены совпадает с кодом удаляемой записи';
  FOR SELECT TABLE_NAME, COLUMN_NAME, IN_KEY, CLASH FROM REF_COLUMNS(:AKEY) WHERE MOVED = 1
      INTO :VTABLE, :VCOLUMN, :VIN_KEY, :VCLASH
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
        VKEYS = '';
        VCNT = 0;
        FOR SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S
            WHERE (S.RDB$INDEX_NAME = :VINDEX) AND (S.RDB$FIELD_NAME <> :VCOLUMN)
            ORDER BY S.RDB$FIELD_POSITION
            INTO :VKEYCOL
        DO
        BEGIN
          VCOND = VCOND || ' AND (R."' || VKEYCOL || '" IS NOT DISTINCT FROM D."' || VKEYCOL || '")';
          VKEYS = VKEYS || ', ' || VKEYCOL;
          VCNT = VCNT + 1;
        END
        IF ((VCLASH = 'RENUMBER') AND (VCNT = 1)) THEN
        BEGIN
          /* VKEYCOL is the row number: each sign moves past the replacement's rows of that sign. */
          EXECUTE STATEMENT ('SELECT COALESCE(MIN("' || VKEYCOL || '"), 0) FROM "' || VTABLE || '" WHERE ("' || VCOLUMN
            || '" = ?) AND ("' || VKEYCOL || '" < 0)') (AREPL_ID) INTO :VNMB;
          EXECUTE STATEMENT ('UPDATE "' || VTABLE || '" SET "' || VCOLUMN || '" = ?, "' || VKEYCOL || '" = "' || VKEYCOL
            || '" + ? WHERE ("' || VCOLUMN || '" = ?) AND ("' || VKEYCOL || '" < 0)') (AREPL_ID, VNMB, ADEL_ID);
          EXECUTE STATEMENT ('SELECT COALESCE(MAX("' || VKEYCOL || '"), 0) FROM "' || VTABLE || '" WHERE ("' || VCOLUMN
            || '" = ?) AND ("' || VKEYCOL || '" > 0)') (AREPL_ID) INTO :VNMB;
          EXECUTE STATEMENT ('UPDATE "' || VTABLE || '" SET "' || VCOLUMN || '" = ?, "' || VKEYCOL || '" = "' || VKEYCOL
            || '" + ? WHERE ("' || VCOLUMN || '" = ?) AND ("' || VKEYCOL || '" > 0)') (AREPL_ID, VNMB, ADEL_ID);
        END
        ELSE IF (VCLASH IN ('LINK', 'KEPT')) THEN
          EXECUTE STATEMENT ('DELETE FROM "' || VTABLE || '" D WHERE (D."' || VCOLUMN || '" = ?) AND EXISTS (SELECT 1 FROM "'
            || VTABLE || '" R WHERE (R."' || VCOLUMN || '" = ?)' || VCOND || ')') (ADEL_ID, AREPL_ID);
        ELSE
        BEGIN
          EXECUTE STATEMENT ('SELECT COUNT(*) FROM "' || VTABLE || '" D WHERE (D."' || VCOLUMN || '" = ?) AND EXISTS (SELECT 1 FROM "'
            || VTABLE || '" R WHERE (R."' || VCOLUMN || '" = ?)' || VCOND || ')') (ADEL_ID, AREPL_ID) INTO :VCNT;
          IF (VCNT > 0) THEN
            EXCEPTION E_DEL_WITH_REPL 'Записи таблицы ' || VTABLE || ' обоих кодов совпадают по ключу (' || VCOLUMN
              || VKEYS || '): замена невозможна';
        END
      END
    EXECUTE STATEMENT ('UPDATE "' || VTABLE || '" SET "' || VCOLUMN || '" = ? WHERE "' || VCOLUMN || '" = ?')
      (AREPL_ID, ADEL_ID);
  END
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

CREATE OR ALTER PROCEDURE GRPZD_DEL_WITH_REPL (AGRPZD_ID_REPL INTEGER, AGRPZD_ID INTEGER)
AS
BEGIN
  IF (AGRPZD_ID_REPL IS NULL OR AGRPZD_ID IS NULL) THEN
    EXCEPTION E_DEL_WITH_REPL 'Не указан код замены или код удаляемой записи';
  IF (AGRPZD_ID_REPL = AGRPZD_ID) THEN
    EXCEPTION E_DEL_WITH_REPL 'Код замены совпадает с кодом удаляемой записи';
  /* Every column that names a group (REF_DEL_WITH_REPL, made by a later
     file: run as a dynamic statement with the values bound). */
  EXECUTE STATEMENT ('EXECUTE PROCEDURE REF_DEL_WITH_REPL(''GRPZD'', ?, ?)') (AGRPZD_ID_REPL, AGRPZD_ID);
END^

/* Moves the dependent rows of patient AOLD to patient ANEW: every row that
   names him (REF_DEL_WITH_REPL) but the visits, their diagnoses and the
   dispensary records begun at a visit of AOLD, which the program moves
   visit by visit, and the name records and the change log, which stay with
   AOLD. A representative link that ANEW already has (the same
   representative or relation) or that would link ANEW to himself is
   dropped instead of moved. */
CREATE OR ALTER PROCEDURE REPLACE_PERSON_ID (AOLD INTEGER, ANEW INTEGER)
AS
BEGIN
  IF ((AOLD IS NULL) OR (ANEW IS NULL) OR (AOLD = ANEW)) THEN
    EXCEPTION E_DEL_WITH_REPL 'Код замены совпадает с кодом удаляемой записи';
  UPDATE PERSDISP PrsDsp SET PRS_CD = :ANEW WHERE (PRS_CD = :AOLD) AND NOT EXISTS (
      SELECT 1 FROM VISITDS VisDs
      INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = VisDs.VISUSL_ID)
      INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = VisUsl.VISMD_CD)
      WHERE (VisDs.VISDS_ID = PrsDsp.VISDS_ID_BEG) AND (VisMed.PRS_CD = :AOLD));
  DELETE FROM PERSPAR P WHERE (P.PRS_CD = :AOLD) AND ((P.PRS_CD_PAR = :ANEW) OR EXISTS (
      SELECT 1 FROM PERSPAR N WHERE (N.PRS_CD = :ANEW) AND ((N.PRS_CD_PAR = P.PRS_CD_PAR) OR (N.FAMREL_ID = P.FAMREL_ID))));
  DELETE FROM PERSPAR WHERE (PRS_CD = :ANEW) AND (PRS_CD_PAR = :AOLD);
  EXECUTE PROCEDURE REF_DEL_WITH_REPL('PERSON', :ANEW, :AOLD);
END^

SET TERM ; ^

-- The transactions that changed what OSSID_VISMON stages of the visit
-- services (a service's visit, payment type, case, service, annex, header,
-- account kind, registry flag, lock or parent; a visit's institution, date
-- or patient): one row per transaction and payment type (ALL_TPP = 1: a
-- visit, so every payment type), written by the triggers below. A
-- calculation item keeps an earlier item's staging of its window unless a
-- transaction the staging may not have seen (TX_ID at or above the oldest
-- one active when the staging's transaction started) wrote a row of the
-- item's payment type. A staging removes the rows below the horizon of a
-- staging over a day old (OSSID_STAGING): no staging that old is read again.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OSSID_SRCCHG')) THEN
    EXECUTE STATEMENT 'CREATE TABLE OSSID_SRCCHG (
          TX_ID                        BIGINT NOT NULL,
          TPP_CD                       INTEGER,
          ALL_TPP                      SMALLINT DEFAULT 0 NOT NULL,
          CHG_TM                       TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL
      )';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'OSSID_SRCCHG_IND1')) THEN
    EXECUTE STATEMENT 'CREATE INDEX OSSID_SRCCHG_IND1 ON OSSID_SRCCHG (TX_ID)';
END^
SET TERM ; ^
COMMIT;

-- The stagings of OSSID_VISMON by every attachment: the horizon of each
-- (SRC_TX of OSSID_VISMON_FILL) and when it was made, written in a
-- transaction of its own; the clean-up of OSSID_SRCCHG reads them.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OSSID_STAGING')) THEN
    EXECUTE STATEMENT 'CREATE TABLE OSSID_STAGING (
          SRC_TX                       BIGINT NOT NULL,
          STG_TM                       TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL
      )';
END^
SET TERM ; ^
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'OSSID_STAGING_IND1')) THEN
    EXECUTE STATEMENT 'CREATE INDEX OSSID_STAGING_IND1 ON OSSID_STAGING (STG_TM)';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;
/* Notes once per transaction that it changed the staged visit services of
   the payment type ATPP_CD (AALL_TPP = 1: of every payment type). Whether
   the transaction has its note is read from the table itself: a note is
   undone with the statement or savepoint that wrote it, and the next change
   writes it again. */
CREATE OR ALTER PROCEDURE OSSID_SRCCHG_NOTE (ATPP_CD INTEGER, AALL_TPP SMALLINT)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM OSSID_SRCCHG C WHERE (C.TX_ID = CURRENT_TRANSACTION) AND (C.ALL_TPP = :AALL_TPP)
      AND (C.TPP_CD IS NOT DISTINCT FROM :ATPP_CD))) THEN
    INSERT INTO OSSID_SRCCHG (TX_ID, TPP_CD, ALL_TPP) VALUES (CURRENT_TRANSACTION, :ATPP_CD, :AALL_TPP);
END^

CREATE OR ALTER TRIGGER VISITUSL_AIUD_OSSID FOR VISITUSL ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (INSERTING OR DELETING) THEN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(IIF(INSERTING, NEW.TPP_CD, OLD.TPP_CD), 0);
  ELSE IF ((NEW.TPP_CD IS DISTINCT FROM OLD.TPP_CD) OR (NEW.VISMD_CD IS DISTINCT FROM OLD.VISMD_CD)
        OR (NEW.PRSSL_ID IS DISTINCT FROM OLD.PRSSL_ID) OR (NEW.USL_CD IS DISTINCT FROM OLD.USL_CD)
        OR (NEW.CNTRCTANNX_ID IS DISTINCT FROM OLD.CNTRCTANNX_ID) OR (NEW.OSSIDHD_ID IS DISTINCT FROM OLD.OSSIDHD_ID)
        OR (NEW.OSSIDACCTP_ID IS DISTINCT FROM OLD.OSSIDACCTP_ID)
        OR (NEW.VISUSL_IN_OSSID IS DISTINCT FROM OLD.VISUSL_IN_OSSID)
        OR (NEW.VISUSL_EDIT_CLOSED IS DISTINCT FROM OLD.VISUSL_EDIT_CLOSED)
        OR (NEW.VISUSL_ID_PAR IS DISTINCT FROM OLD.VISUSL_ID_PAR)) THEN
  BEGIN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(OLD.TPP_CD, 0);
    IF (NEW.TPP_CD IS DISTINCT FROM OLD.TPP_CD) THEN EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(NEW.TPP_CD, 0);
  END
END^

CREATE OR ALTER TRIGGER VISITMED_AUD_OSSID FOR VISITMED ACTIVE AFTER UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (DELETING OR (NEW.LPU_ID IS DISTINCT FROM OLD.LPU_ID) OR (NEW.VIS_DT IS DISTINCT FROM OLD.VIS_DT)
      OR (NEW.PRS_CD IS DISTINCT FROM OLD.PRS_CD)) THEN
    EXECUTE PROCEDURE OSSID_SRCCHG_NOTE(NULL, 1);
END^
SET TERM ; ^
GRANT SELECT, INSERT ON OSSID_SRCCHG TO PROCEDURE OSSID_SRCCHG_NOTE;
GRANT EXECUTE ON PROCEDURE OSSID_SRCCHG_NOTE TO TRIGGER VISITUSL_AIUD_OSSID;
GRANT EXECUTE ON PROCEDURE OSSID_SRCCHG_NOTE TO TRIGGER VISITMED_AUD_OSSID;
GRANT ALL ON OSSID_SRCCHG TO RL_ULVAS, RL_DOCTR, RL_REGST;
GRANT ALL ON OSSID_STAGING TO RL_ULVAS, RL_DOCTR, RL_REGST;
GRANT EXECUTE ON PROCEDURE OSSID_SRCCHG_NOTE TO RL_ULVAS, RL_DOCTR, RL_REGST;

SET TERM ^ ;

/* The registry calculation's staging of the window's visit services
   returns the oldest transaction its own may not have seen and its time,
   records itself, and clears the change notes below the horizon of a
   staging over a day old. */
CREATE OR ALTER PROCEDURE OSSID_VISMON_FILL (ALPU_ID INTEGER, ADT_BEG DATE, ADT_END DATE, AOSSIDHD_ID INTEGER)
RETURNS (ROWS_CNT INTEGER, SRC_TX BIGINT, STG_TM TIMESTAMP)
AS
DECLARE RUN_NO INTEGER;
DECLARE T_BEG TIMESTAMP;
DECLARE T_END TIMESTAMP;
DECLARE HD_CNT INTEGER;
DECLARE IN_CNT INTEGER;
DECLARE OLD_TX BIGINT;
BEGIN
  SELECT MINVALUE(T.MON$OLDEST_ACTIVE, T.MON$TRANSACTION_ID) FROM MON$TRANSACTIONS T
   WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION
    INTO :SRC_TX;
  SRC_TX = COALESCE(SRC_TX, 0);
  STG_TM = CURRENT_TIMESTAMP;
  IN AUTONOMOUS TRANSACTION DO
  BEGIN
    INSERT INTO OSSID_STAGING (SRC_TX, STG_TM) VALUES (:SRC_TX, :STG_TM);
    SELECT MAX(S.SRC_TX) FROM OSSID_STAGING S WHERE S.STG_TM < DATEADD(-1 DAY TO :STG_TM) INTO :OLD_TX;
    IF (OLD_TX IS NOT NULL) THEN
    BEGIN
      DELETE FROM OSSID_SRCCHG C WHERE C.TX_ID < :OLD_TX;
      DELETE FROM OSSID_STAGING S WHERE S.SRC_TX < :OLD_TX;
    END
    WHEN ANY DO
    BEGIN
    END
  END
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
       AND (COALESCE(U.OSSIDACCTP_ID, 0) <> 1) AND (U.VISUSL_ID_PAR + 0 IS NULL);
  ROWS_CNT = ROW_COUNT;
  -- The window's kind 0 services of the header are the header's kind 0
  -- services of the window and the institution: as many means all, and
  -- then the visits of the header's kind 0 services are not read.
  SELECT COUNT(*) FROM VISITUSL U
   WHERE (U.OSSIDHD_ID = :AOSSIDHD_ID) AND (U.OSSIDACCTP_ID = 0) AND (U.VISUSL_ID_PAR + 0 IS NULL)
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
       AND (V.LPU_ID + 0 = :ALPU_ID);
  ROWS_CNT = ROWS_CNT + ROW_COUNT;
  SUSPEND;
END^

SET TERM ; ^

-- A child's age as years.months follows the rule of the program's own
-- (the day decides only in the birthday's month).
SET TERM ^ ;
CREATE OR ALTER FUNCTION CALCVISAGEEXT (DT_BITH DATE, DT TIMESTAMP) RETURNS NUMERIC(9,2) AS
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE D DATE;
BEGIN
  IF (DT_BITH IS NULL OR DT IS NULL) THEN RETURN NULL;
  D = CAST(DT AS DATE);
  M = (EXTRACT(YEAR FROM D) - EXTRACT(YEAR FROM DT_BITH)) * 12 + EXTRACT(MONTH FROM D) - EXTRACT(MONTH FROM DT_BITH);
  IF (EXTRACT(MONTH FROM D) = EXTRACT(MONTH FROM DT_BITH) AND EXTRACT(DAY FROM D) < EXTRACT(DAY FROM DT_BITH)) THEN
    M = M - 1;
  IF (M < 0) THEN RETURN NULL;
  RETURN (M / 12) + (MOD(M, 12) / 100.00);
END^
SET TERM ; ^

GRANT EXECUTE ON PROCEDURE REF_COLUMNS TO RL_ULVAS, RL_DOCTR, RL_REGST;
GRANT EXECUTE ON PROCEDURE REF_DEL_WITH_REPL TO RL_ULVAS, RL_DOCTR, RL_REGST;

-- The program roles may draw every generator (the key triggers and the keys
-- the program draws itself need it).
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE N VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
      WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$GENERATOR_NAME INTO :N DO
    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
END^
SET TERM ; ^

-- Operations that must not run twice at once: one row per kind, locked by
-- the running operation's own transaction for as long as it runs.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OPERLOCK')) THEN
    EXECUTE STATEMENT 'CREATE TABLE OPERLOCK (
          OPL_KIND                     VARCHAR(31) NOT NULL,
          CONSTRAINT PK_OPERLOCK PRIMARY KEY (OPL_KIND)
      )';
END^
SET TERM ; ^
COMMIT;

-- Who runs an operation of a kind (one run at a time): the row committed by
-- the run that holds the kind, deleted at its end; a row whose attachment is
-- gone is that of a workstation that died, taken over by the next run.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OPERRUN')) THEN
    EXECUTE STATEMENT 'CREATE TABLE OPERRUN (
          OPR_KIND                     VARCHAR(31) NOT NULL,
          OPR_ATT_ID                   BIGINT NOT NULL,
          OPR_DT_START                 TIMESTAMP,
          OPR_HOST                     VARCHAR(255),
          OPR_USER                     VARCHAR(63),
          CONSTRAINT PK_OPERRUN PRIMARY KEY (OPR_KIND)
      )';
END^
SET TERM ; ^
COMMIT;

-- The kinds of TOperationLock (OperationLockTable): one row each.
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_0') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_7') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_8') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_9') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_11') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_12') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_13') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_14') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_15') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_16') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_17') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_18') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_19') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_20') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_21') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_22') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_23') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_24') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_25') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_26') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_27') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_28') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_29') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_30') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_31') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_32') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_33') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_34') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_35') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('SERVICE_36') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('PRSIDENT') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('BLOODTSTLOAD') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('REFPROFESS_LOAD') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('REFWORKENV_LOAD') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('REGION_IMPORT') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('KLADR_LOAD') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('KLADR_REPLACE') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('KLADR_DESCR') MATCHING (OPL_KIND);
UPDATE OR INSERT INTO OPERLOCK (OPL_KIND) VALUES ('KLADR_FILL') MATCHING (OPL_KIND);

GRANT ALL ON OPERLOCK TO RL_ULVAS, RL_DOCTR, RL_REGST;
GRANT ALL ON OPERRUN TO RL_ULVAS, RL_DOCTR, RL_REGST;

-- Later changes of this version go above this line.
UPDATE GLBVAR SET GLBV_VALUE = '1.2' WHERE (LPU_ID = -1) AND (GLBV_CD = 'GLBV_DB_VERSION');
