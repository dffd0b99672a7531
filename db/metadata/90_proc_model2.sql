/* Procedures of the organisation, service and staff-set reference books. */

/* Staff-set references that a set's delete with replacement rewrites. */
ALTER TABLE PERSSLDIR ADD MDPRSSET_ID INTEGER;
ALTER TABLE REESTR ADD MDPRSSET_ID_DIR INTEGER;
/* Institution references tested before an institution is deleted. */
ALTER TABLE EPMR ADD LPU_ID INTEGER;
ALTER TABLE HOSPSHEETITM ADD LPU_ID INTEGER;
/* The department of a treatment course. */
ALTER TABLE PERSCURS ADD PODR_ID INTEGER;
/* The department of a medical record, re-pointed when a department is replaced. */
ALTER TABLE EPMR ADD PODR_ID INTEGER;

SET TERM ^ ;

/* Rebuilds JOB_CD_JOIN and JOB_NAME_JOIN of an employer and of every
   employer below it (parents first), and the levels of the employers below
   it (the parent's level + 1). The employer's own level is the caller's. */
CREATE OR ALTER PROCEDURE UPD_JOB_DESCR (AJOB_ID INTEGER, ASEP VARCHAR(5))
AS
DECLARE VARIABLE VID INTEGER;
DECLARE VARIABLE VPAR INTEGER;
DECLARE VARIABLE VDEPTH INTEGER;
BEGIN
  FOR WITH RECURSIVE T AS (
        SELECT JOB_ID, JOB_ID_PAR, 0 AS DEPTH FROM JOB WHERE JOB_ID = :AJOB_ID
        UNION ALL
        SELECT J.JOB_ID, J.JOB_ID_PAR, T.DEPTH + 1 FROM JOB J INNER JOIN T ON (J.JOB_ID_PAR = T.JOB_ID))
      SELECT JOB_ID, JOB_ID_PAR, DEPTH FROM T ORDER BY DEPTH
      INTO :VID, :VPAR, :VDEPTH
  DO
  BEGIN
    IF (VPAR IS NULL) THEN
      UPDATE JOB SET JOB_CD_JOIN = JOB_CD, JOB_NAME_JOIN = JOB_NAME WHERE JOB_ID = :VID;
    ELSE
      UPDATE JOB J SET
        J.JOB_CD_JOIN = SUBSTRING((SELECT COALESCE(P.JOB_CD_JOIN, P.JOB_CD) FROM JOB P WHERE P.JOB_ID = :VPAR)
                                  || COALESCE(:ASEP, '') || COALESCE(J.JOB_CD, '') FROM 1 FOR 36),
        J.JOB_NAME_JOIN = SUBSTRING((SELECT COALESCE(P.JOB_NAME_JOIN, P.JOB_NAME) FROM JOB P WHERE P.JOB_ID = :VPAR)
                                  || COALESCE(:ASEP, '') || COALESCE(J.JOB_NAME, '') FROM 1 FOR 320),
        J.JOB_LEV = IIF(:VDEPTH = 0, J.JOB_LEV,
                        (SELECT COALESCE(P.JOB_LEV, 0) + 1 FROM JOB P WHERE P.JOB_ID = :VPAR))
      WHERE J.JOB_ID = :VID;
  END
END^

/* The employer and every employer below it. */
CREATE OR ALTER PROCEDURE GET_JOB_CHILD (AJOB_ID INTEGER)
RETURNS (JOB_ID INTEGER, JOB_ID_PAR INTEGER, JOB_LEV SMALLINT)
AS
BEGIN
  FOR WITH RECURSIVE T AS (
        SELECT JOB_ID, JOB_ID_PAR, JOB_LEV FROM JOB WHERE JOB_ID = :AJOB_ID
        UNION ALL
        SELECT J.JOB_ID, J.JOB_ID_PAR, J.JOB_LEV FROM JOB J INNER JOIN T ON (J.JOB_ID_PAR = T.JOB_ID))
      SELECT JOB_ID, JOB_ID_PAR, JOB_LEV FROM T
      INTO :JOB_ID, :JOB_ID_PAR, :JOB_LEV
  DO SUSPEND;
END^

/* The department and every department below it. */
CREATE OR ALTER PROCEDURE GET_PODR_CHILD (APODR_ID INTEGER)
RETURNS (PODR_ID INTEGER, PODR_ID_PAR INTEGER, PODR_LEV SMALLINT, LPU_ID INTEGER)
AS
BEGIN
  FOR WITH RECURSIVE T AS (
        SELECT PODR_ID, PODR_ID_PAR, PODR_LEV, LPU_ID FROM PODR WHERE PODR_ID = :APODR_ID
        UNION ALL
        SELECT P.PODR_ID, P.PODR_ID_PAR, P.PODR_LEV, P.LPU_ID FROM PODR P INNER JOIN T ON (P.PODR_ID_PAR = T.PODR_ID))
      SELECT PODR_ID, PODR_ID_PAR, PODR_LEV, LPU_ID FROM T
      INTO :PODR_ID, :PODR_ID_PAR, :PODR_LEV, :LPU_ID
  DO SUSPEND;
END^

/* The service and every service above it, the service itself first;
   USL_ID_OUT is the service asked for. */
CREATE OR ALTER PROCEDURE GET_USL_PARENT (AUSL_ID INTEGER)
RETURNS (USL_ID INTEGER, USL_ID_OUT INTEGER, USL_ID_PAR INTEGER, USL_MDEXMDIR_HDR SMALLINT,
         USL_LEV SMALLINT, USL_CD VARCHAR(32), USL_NAME VARCHAR(240), USL_IN_OSSID SMALLINT)
AS
BEGIN
  USL_ID_OUT = AUSL_ID;
  FOR WITH RECURSIVE T AS (
        SELECT USL_CD, USL_ID_PAR, USL_LEV, USL_CD_JOIN, USL_NAME, USL_MDEXMDIR_HDR, USL_IN_OSSID, 0 AS DEPTH
        FROM USL WHERE USL_CD = :AUSL_ID
        UNION ALL
        SELECT U.USL_CD, U.USL_ID_PAR, U.USL_LEV, U.USL_CD_JOIN, U.USL_NAME, U.USL_MDEXMDIR_HDR, U.USL_IN_OSSID,
               T.DEPTH + 1
        FROM USL U INNER JOIN T ON (U.USL_CD = T.USL_ID_PAR) WHERE T.DEPTH < 100)
      SELECT USL_CD, USL_ID_PAR, USL_LEV, USL_CD_JOIN, USL_NAME, COALESCE(USL_MDEXMDIR_HDR, 0), USL_IN_OSSID
      FROM T ORDER BY DEPTH
      INTO :USL_ID, :USL_ID_PAR, :USL_LEV, :USL_CD, :USL_NAME, :USL_MDEXMDIR_HDR, :USL_IN_OSSID
  DO SUSPEND;
END^

/* The description of a staff set: "Surname N. P. (specialty)" per item,
   the main specialist first, joined by "; ". */
CREATE OR ALTER PROCEDURE GET_MEDPERSSET_DESCR (AMDPRSSET_ID INTEGER)
RETURNS (MDPRSSET_DESCR VARCHAR(1024))
AS
DECLARE VARIABLE VITM VARCHAR(400);
BEGIN
  MDPRSSET_DESCR = '';
  FOR SELECT TRIM(COALESCE(D.DOCT_SURNAME, '')) ||
             IIF(COALESCE(D.DOCT_NAME, '') = '', '', ' ' || LEFT(D.DOCT_NAME, 1) || '.') ||
             IIF(COALESCE(D.DOCT_PATRONYMIC, '') = '', '', ' ' || LEFT(D.DOCT_PATRONYMIC, 1) || '.') ||
             IIF(M.MDSPC_NAME IS NULL, '', ' (' || TRIM(M.MDSPC_NAME) || ')')
      FROM MEDPERSSETITM I
      INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = I.DOCTSPC_ID)
      LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID)
      LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID)
      WHERE I.MDPRSSET_ID = :AMDPRSSET_ID
      ORDER BY I.DOCTSPC_MAIN DESC, D.DOCT_SURNAME, I.DOCTSPC_ID
      INTO :VITM
  DO
    MDPRSSET_DESCR = SUBSTRING(IIF(MDPRSSET_DESCR = '', VITM, MDPRSSET_DESCR || '; ' || VITM) FROM 1 FOR 1024);
  SUSPEND;
END^

/* The staff set of an institution whose items are exactly the keys of the
   list ("k1, k2, ..."; key = ((DOCTSPC_ID * 10000) + PODR_ID) * 10 + main,
   PODR_ID 0 when NULL) and whose item count is ACNT. MDPRSSET_ID is NULL
   when there is none; SQLCODE_OUT is -1 when more than one set matches
   (MDPRSSET_ID then holds the first of them). */
CREATE OR ALTER PROCEDURE GET_MDPRSSET_ID (ALPU_ID INTEGER, AKEY_LIST VARCHAR(8000), ACNT INTEGER)
RETURNS (MDPRSSET_ID INTEGER, SQLCODE_OUT INTEGER)
AS
DECLARE VARIABLE VLIST VARCHAR(8010);
DECLARE VARIABLE VID INTEGER;
DECLARE VARIABLE VFOUND INTEGER;
BEGIN
  MDPRSSET_ID = NULL;
  SQLCODE_OUT = 0;
  VFOUND = 0;
  VLIST = ',' || REPLACE(COALESCE(AKEY_LIST, ''), ' ', '') || ',';
  FOR SELECT S.MDPRSSET_ID FROM MEDPERSSET S
      WHERE (S.LPU_ID = :ALPU_ID)
        AND ((SELECT COUNT(*) FROM MEDPERSSETITM I WHERE I.MDPRSSET_ID = S.MDPRSSET_ID) = :ACNT)
        AND NOT EXISTS (SELECT I.DOCTSPC_ID FROM MEDPERSSETITM I WHERE (I.MDPRSSET_ID = S.MDPRSSET_ID)
              AND (POSITION(',' || CAST(((CAST(I.DOCTSPC_ID AS BIGINT) * 10000) + COALESCE(I.PODR_ID, 0)) * 10
                                          + COALESCE(I.DOCTSPC_MAIN, 0) AS VARCHAR(24)) || ',' IN :VLIST) = 0))
      ORDER BY S.MDPRSSET_ID
      INTO :VID
  DO
  BEGIN
    VFOUND = VFOUND + 1;
    IF (VFOUND = 1) THEN MDPRSSET_ID = VID;
  END
  IF (VFOUND > 1) THEN SQLCODE_OUT = -1;
  SUSPEND;
END^

/* The main specialist of a staff set (no row when it has none). */
CREATE OR ALTER PROCEDURE GET_MEDPERS_MAIN (AMDPRSSET_ID INTEGER)
RETURNS (MDPRSSET_ID_OUT INTEGER, DOCT_CD VARCHAR(8), DOCT_SURNAME VARCHAR(24), DOCT_NAME VARCHAR(240),
         DOCT_PATRONYMIC VARCHAR(40), MDSPC_ID INTEGER, MDSPC_CD_V021 INTEGER, MDSPC_NAME VARCHAR(64))
AS
BEGIN
  MDPRSSET_ID_OUT = AMDPRSSET_ID;
  FOR SELECT FIRST 1 D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, S.MDSPC_ID, M.MDSPC_CD_V021, M.MDSPC_NAME
      FROM MEDPERSSETITM I
      INNER JOIN DOCTSPEC S ON (S.DOCTSPC_ID = I.DOCTSPC_ID)
      LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = S.DOCT_ID)
      LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID)
      WHERE (I.MDPRSSET_ID = :AMDPRSSET_ID) AND (I.DOCTSPC_MAIN = 1)
      INTO :DOCT_CD, :DOCT_SURNAME, :DOCT_NAME, :DOCT_PATRONYMIC, :MDSPC_ID, :MDSPC_CD_V021, :MDSPC_NAME
  DO SUSPEND;
END^

SET TERM ; ^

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
   and name records, the mass e-mail's records of him), 2 for the change
   log, which stays as written.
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
               OR ((AKEY = 'PERSON') AND (TABLE_NAME IN ('PERSINS', 'PERSHIST', 'MAILSENT'))), 0,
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

SET TERM ; ^
