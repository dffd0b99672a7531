/* The registry build's gathering routines, which read the tables of the
   visits, cases, oncology and contracts files. */

SET TERM ^ ;

/* Stages into OSSID_VISMON the visit services a calculation of the
   header AOSSIDHD_ID reads: the institution's services of the window (a
   visit at any time of its last day counts) of every payment type, not in
   a registry of account kind 1, without a parent service, what
   OSSID_VISSEL_FILL and the list of visits left out read of the window;
   then the header's other services of account kind 0 or 1 of the
   institution without a parent service (kind 1, and kind 0 of a visit out
   of the window), which OSSID_VISSEL_FILL takes besides. The visits of the
   window by their date (VISITMED_IND4), the services by their visit; the
   header's services by their header, their visits by key; the "+ 0" keep
   that plan. The header's kind 0 services are looked for out of the window
   only when the window holds fewer of them than the header: so a
   recalculation reads the visits of its services once, in the window.
   ROWS_CNT is the number of rows. The rows take the attachment's next
   staging number, which the session variable OSSID_VISMON_RUN then holds
   for the readers. SRC_TX is the oldest transaction that was active when
   this transaction started (or this one): a transaction the staging may
   not have seen is numbered from it on, and OSSID_SRCCHG names those that
   changed the staged services. STG_TM is when the staging was made. The
   staging is recorded with its horizon and time (OSSID_STAGING), and the
   rows of OSSID_SRCCHG below the horizon of the latest staging over a day
   old are removed with the stagings before that one, in a transaction of
   their own (another staging removing them at once is let be): a staging
   over a day old is not read again, and a later one's horizon is no lower. */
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

/* The visit services a calculation of a header item takes, into
   OSSID_VISSEL: by the visit date in the window and not yet in a registry
   (account kind not 1), or already in this header with account kind 0 or 1;
   of the institution, taken into the registry, no child service, of no case
   paid per case, the main diagnosis (a contract service also without any),
   closed for editing when AEDIT_CLOSED = 1, of the payment type (NULL: none).
   One row per service, diagnosis and oncology record, numbered on from
   ACASE_BASE in that order; ROWS_CNT is the number of rows.
   The services are those the caller staged in OSSID_VISMON for the
   institution, the window and the header (see OSSID_VISMON_FILL), the last
   staging's part of their payment type by its index; so a month costs a
   month however many months the database holds. */
CREATE OR ALTER PROCEDURE OSSID_VISSEL_FILL (ACASE_BASE INTEGER, ADT_BEG DATE, ADT_END DATE, AOSSIDHD_ID INTEGER,
                                             ALPU_ID INTEGER, AEDIT_CLOSED SMALLINT, ATPP_CD INTEGER)
RETURNS (ROWS_CNT INTEGER)
AS
DECLARE RUN_NO INTEGER;
BEGIN
  ROWS_CNT = 0;
  RUN_NO = CAST(RDB$GET_CONTEXT('USER_SESSION', 'OSSID_VISMON_RUN') AS INTEGER);
  -- The order's columns lead the DISTINCT list, so that the engine makes
  -- the rows distinct and sorted in one sort.
  FOR SELECT DISTINCT K.VISUSL_ID, D.DSUN_CD, D.DSCH_CD, O.PRSSLONC_ID, G.USL_ID_OSSID, G.USLTP_ID, G.PRGTP_ID,
             G.SELR_CD, G.USLGRP_CD, G.USL_IS_TELE, K.PRS_CD, CAST(K.VIS_DT AS DATE) AS VIS_DT
                FROM OSSID_VISMON K
                LEFT OUTER JOIN PERSSLUCH P ON (P.PRSSL_ID = K.PRSSL_ID)
                LEFT OUTER JOIN PERSSLONC O ON (O.VISUSL_ID = K.VISUSL_ID)
                LEFT OUTER JOIN VISITDS D ON (D.VISUSL_ID = K.VISUSL_ID)
                LEFT OUTER JOIN USL_OSSID G ON (G.USL_CD = K.USL_CD)
               WHERE (K.RUN_NO = :RUN_NO) AND (K.TPP_CD IS NOT DISTINCT FROM :ATPP_CD)
                 AND ((K.OSSIDHD_ID IS NULL) OR ((K.OSSIDHD_ID = :AOSSIDHD_ID) AND (K.OSSIDACCTP_ID IN (0, 1))))
                 AND (K.VISUSL_IN_OSSID = 1) AND ((:AEDIT_CLOSED = 0) OR (K.VISUSL_EDIT_CLOSED = 1))
                 AND (COALESCE(P.PRSSL_USL_PAY, 0) = 0)
                 AND ((D.DSTP_CD = 1) OR ((D.VISDS_ID IS NULL) AND (K.CNTRCTANNX_ID IS NOT NULL)))
       ORDER BY K.VISUSL_ID, D.DSUN_CD, D.DSCH_CD, O.PRSSLONC_ID
      AS CURSOR C
  DO BEGIN
    ROWS_CNT = ROWS_CNT + 1;
    INSERT INTO OSSID_VISSEL (OSSID_CASE_ID, VISUSL_ID, DSUN_CD, DSCH_CD, USL_ID_OSSID, USLTP_ID, PRGTP_ID, SELR_CD,
                              USLGRP_CD, USL_IS_TELE, PRSSLONC_ID, PRS_CD, VIS_DT)
      VALUES (:ACASE_BASE + :ROWS_CNT, C.VISUSL_ID, C.DSUN_CD, C.DSCH_CD, C.USL_ID_OSSID, C.USLTP_ID, C.PRGTP_ID,
              C.SELR_CD, C.USLGRP_CD, C.USL_IS_TELE, C.PRSSLONC_ID, C.PRS_CD, C.VIS_DT);
  END
  SUSPEND;
END^

/* The visit services of the cases paid per case a calculation takes, into
   OSSID_SLSEL: by the case end in the window and not yet in a registry
   (account kind not 1), or already in this header with account kind 0 or 1;
   of the institution, closed for editing when AEDIT_CLOSED = 1, of the
   payment type (NULL: none); every service of the case taken into the
   registry. Numbered on from ACASE_BASE by case, the closing service last,
   then by service; ROWS_CNT is the number of rows. The two ways in are
   branches of a UNION ALL, each by its own index (the case end, the
   header), with the case's own conditions in each, as for the visits. */
CREATE OR ALTER PROCEDURE OSSID_SLSEL_FILL (ACASE_BASE INTEGER, ADT_BEG DATE, ADT_END DATE, AOSSIDHD_ID INTEGER,
                                            ALPU_ID INTEGER, AEDIT_CLOSED SMALLINT, ATPP_CD INTEGER)
RETURNS (ROWS_CNT INTEGER)
AS
BEGIN
  ROWS_CNT = 0;
  FOR SELECT DISTINCT S.PRSSL_ID, U.VISUSL_ID, COALESCE(U.PRSSL_CLOSED, 0) AS PRSSL_CLOSED, O.PRSSLONC_ID,
             GC.USL_ID_OSSID, GC.USLTP_ID, GC.PRGTP_ID, GC.USLGRP_CD, GU.USL_ID_OSSID AS USL_ID_OSSID_USL,
             S.RGNSELTP_ID
        FROM (SELECT S.PRSSL_ID, S.USL_CD, S.RGNSELTP_ID, S.LPU_ID, S.PRSSL_USL_PAY, S.PRSSL_EDIT_CLOSED, S.TPP_CD
                FROM PERSSLUCH S
               WHERE (S.LPU_ID = :ALPU_ID) AND (S.PRSSL_DT_END BETWEEN :ADT_BEG AND :ADT_END)
                 AND (COALESCE(S.OSSIDACCTP_ID, 0) <> 1)
                 AND (S.OSSIDHD_ID + 0 IS NULL)
                 AND (S.PRSSL_USL_PAY = 1) AND ((:AEDIT_CLOSED = 0) OR (S.PRSSL_EDIT_CLOSED = 1))
                 AND (S.TPP_CD IS NOT DISTINCT FROM :ATPP_CD)
              UNION ALL
              SELECT S.PRSSL_ID, S.USL_CD, S.RGNSELTP_ID, S.LPU_ID, S.PRSSL_USL_PAY, S.PRSSL_EDIT_CLOSED, S.TPP_CD
                FROM PERSSLUCH S
               WHERE (S.OSSIDHD_ID = :AOSSIDHD_ID) AND (S.OSSIDACCTP_ID IN (0, 1)) AND (S.LPU_ID + 0 = :ALPU_ID)
                 AND (S.PRSSL_USL_PAY = 1) AND ((:AEDIT_CLOSED = 0) OR (S.PRSSL_EDIT_CLOSED = 1))
                 AND (S.TPP_CD IS NOT DISTINCT FROM :ATPP_CD)) S
        INNER JOIN VISITUSL U ON (U.PRSSL_ID = S.PRSSL_ID)
        LEFT OUTER JOIN PERSSLONC O ON (O.PRSSL_ID = S.PRSSL_ID)
        LEFT OUTER JOIN USL_OSSID GC ON (GC.USL_CD = S.USL_CD)
        LEFT OUTER JOIN USL_OSSID GU ON (GU.USL_CD = U.USL_CD)
       WHERE (U.VISUSL_IN_OSSID = 1)
       ORDER BY 1, 3, 2, 4
      AS CURSOR C
  DO BEGIN
    ROWS_CNT = ROWS_CNT + 1;
    INSERT INTO OSSID_SLSEL (OSSID_CASE_ID, PRSSL_ID, VISUSL_ID, PRSSL_CLOSED, PRSSLONC_ID, USL_ID_OSSID, USLTP_ID,
                             PRGTP_ID, USLGRP_CD, USL_ID_OSSID_USL, RGNSELTP_ID)
      VALUES (:ACASE_BASE + :ROWS_CNT, C.PRSSL_ID, C.VISUSL_ID, C.PRSSL_CLOSED, C.PRSSLONC_ID, C.USL_ID_OSSID,
              C.USLTP_ID, C.PRGTP_ID, C.USLGRP_CD, C.USL_ID_OSSID_USL, C.RGNSELTP_ID);
  END
  SUSPEND;
END^

/* The treatment courses a calculation of seller kind 2 or 5 takes, into
   OSSID_CSSEL. A course qualifies by its end in the window (kind 2) or by
   overlapping the window (kind 5: ending after the window begin or open,
   begun by the window end), not yet in a registry (account kind not 1), or
   already in this header with account kind 0 or 1; of the institution,
   closed for editing when AEDIT_CLOSED = 1, of the payment type (NULL:
   none), with the seller kind in the course service or the day service
   (kind 2 also: with an operation). Each closed qualifying course without a
   parent, and the parent of each closed qualifying child, is one case,
   numbered on from ACASE_BASE: first the courses without a parent by code,
   then the parents of the children by code, a parent that is already a case
   of the first kind taken once; its rows are the course and
   all its children whatever their own state (an open one of kind 2 runs to
   the window end). ROWS_CNT is the number of cases. */
CREATE OR ALTER PROCEDURE OSSID_CSSEL_FILL (ACASE_BASE INTEGER, ADT_BEG DATE, ADT_END DATE, AOSSIDHD_ID INTEGER,
                                            ALPU_ID INTEGER, AEDIT_CLOSED SMALLINT, ATPP_CD INTEGER,
                                            ASELR_CD SMALLINT)
RETURNS (ROWS_CNT INTEGER)
AS
DECLARE CASE_CD INTEGER;
DECLARE ROW_NO INTEGER = 0;
DECLARE EXTRA INTEGER;
DECLARE DT_BEG DATE;
DECLARE DT_END DATE;
DECLARE DAY_CNT INTEGER;
DECLARE DGNS_FLAG SMALLINT;
DECLARE DT_SEL SMALLINT;
DECLARE DAY_QTY INTEGER;
DECLARE WRITE_DAYS SMALLINT;
BEGIN
  ROWS_CNT = 0;
  FOR SELECT Q.CASE_CD FROM (SELECT COALESCE(C.PRSCS_ID_PAR, C.PRSCS_CD) AS CASE_CD,
                                    IIF(C.PRSCS_ID_PAR IS NULL, 0, 1) AS PASS
        FROM PERSCURS C
        LEFT OUTER JOIN USL_OSSID GC ON (GC.USL_CD = C.USL_ID)
        LEFT OUTER JOIN USL_OSSID GD ON (GD.USL_CD = C.USL_ID_DAY)
       WHERE (C.PRSCS_CLOSED = 1)
         AND ((((:ASELR_CD = 2) AND (C.PRSCS_DT_END BETWEEN :ADT_BEG AND :ADT_END))
               OR ((:ASELR_CD = 5) AND ((C.PRSCS_DT_END IS NULL) OR (C.PRSCS_DT_END > :ADT_BEG))
                   AND (C.PRSCS_DT_BEG <= :ADT_END)))
              AND (COALESCE(C.OSSIDACCTP_ID, 0) <> 1) AND (C.OSSIDHD_ID IS NULL)
              OR ((C.OSSIDHD_ID = :AOSSIDHD_ID) AND (C.OSSIDACCTP_ID IN (0, 1))))
         AND (C.LPU_ID = :ALPU_ID) AND ((:AEDIT_CLOSED = 0) OR (C.PRSCS_EDIT_CLOSED = 1))
         AND (C.TPP_CD IS NOT DISTINCT FROM :ATPP_CD)
         AND ((GC.SELR_CD = :ASELR_CD) OR (GD.SELR_CD = :ASELR_CD)
              OR ((:ASELR_CD = 2) AND EXISTS (SELECT 1 FROM PERSCURSOPER O WHERE O.PRSCS_ID = C.PRSCS_CD)))) Q
       GROUP BY Q.CASE_CD
       ORDER BY MIN(Q.PASS), Q.CASE_CD
      INTO :CASE_CD
  DO BEGIN
    ROWS_CNT = ROWS_CNT + 1;
    FOR SELECT C.PRSCS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, G.USLGRP_FIRST_LAST_ONE_DAY,
               COALESCE(G.USLGRP_PRSCS_DT_SEL, 0) AS DT_SEL_G,
               IIF((C.USL_ID IS NULL) AND (C.USL_ID_DAY IS NULL), 0, 1) AS HAS_USL,
               C.RSLTOBR_ID, GC.USL_ID_OSSID, GC.USLTP_ID, GC.PRGTP_ID, GC.SELR_CD, GC.USLGRP_CD,
               GD.USL_ID_OSSID AS DAY_OSSID, GD.SELR_CD AS DAY_SELR
          FROM PERSCURS C
          LEFT OUTER JOIN USL_OSSID GC ON (GC.USL_CD = C.USL_ID)
          LEFT OUTER JOIN USL_OSSID GD ON (GD.USL_CD = C.USL_ID_DAY)
          LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = GC.USLGRP_CD)
         WHERE (C.PRSCS_CD = :CASE_CD) OR (C.PRSCS_ID_PAR = :CASE_CD)
         ORDER BY C.PRSCS_CD
        AS CURSOR R
    DO BEGIN
      ROW_NO = ROW_NO + 1;
      DGNS_FLAG = 1;
      DT_SEL = 0;
      IF (ASELR_CD = 2) THEN
      BEGIN
        DT_BEG = R.PRSCS_DT_BEG;
        DT_END = COALESCE(R.PRSCS_DT_END, :ADT_END);
        EXTRA = IIF(COALESCE(R.USLGRP_FIRST_LAST_ONE_DAY, 1) = 1, 0, 1);
        DAY_CNT = DATEDIFF(DAY FROM DT_BEG TO DT_END) + EXTRA;
        DT_SEL = R.DT_SEL_G;
      END
      ELSE
      BEGIN
        DT_BEG = MAXVALUE(R.PRSCS_DT_BEG, :ADT_BEG);
        IF ((R.PRSCS_DT_END IS NOT NULL) AND (R.PRSCS_DT_END <= :ADT_END)) THEN
          DT_END = R.PRSCS_DT_END;
        ELSE
        BEGIN
          DT_END = ADT_END;
          DGNS_FLAG = 0;
        END
        IF ((R.PRSCS_DT_END IS NULL) OR (R.PRSCS_DT_END < :ADT_BEG) OR (R.PRSCS_DT_END > :ADT_END)) THEN
          EXTRA = 1;
        ELSE
          EXTRA = IIF(R.USLGRP_FIRST_LAST_ONE_DAY = 1, 0, 1);
        DAY_CNT = DATEDIFF(DAY FROM DT_BEG TO DT_END) + EXTRA;
      END
      IF (DAY_CNT < 1) THEN DAY_CNT = 1;
      DAY_QTY = DAY_CNT;
      WRITE_DAYS = R.HAS_USL;
      IF (DT_SEL = 1) THEN
      BEGIN
        SELECT COUNT(*) FROM PERSCURSDT WHERE PRSCS_ID = R.PRSCS_CD INTO :DAY_QTY;
        IF (DAY_QTY = 0) THEN WRITE_DAYS = 0;
      END
      INSERT INTO OSSID_CSSEL (ROW_ID, OSSID_CASE_ID, PRSCS_CD, DT_BEG, DT_END, DAY_BEG, DAY_CNT, DT_SEL, WRITE_DAYS,
                               DAY_QTY, DGNS_FLAG, RSLTOBR_ID, USL_ID_OSSID, USLTP_ID, PRGTP_ID, SELR_CD, USLGRP_CD,
                               USL_ID_OSSID_DAY, SELR_CD_DAY, OPER_ROW)
        VALUES (:ROW_NO, :ACASE_BASE + :ROWS_CNT, R.PRSCS_CD, :DT_BEG, :DT_END, :DT_BEG, :DAY_CNT, :DT_SEL,
                :WRITE_DAYS, :DAY_QTY, :DGNS_FLAG, R.RSLTOBR_ID, R.USL_ID_OSSID, R.USLTP_ID, R.PRGTP_ID, R.SELR_CD,
                R.USLGRP_CD, R.DAY_OSSID, R.DAY_SELR, 1);
    END
  END
  SUSPEND;
END^

/* The treatment days of the selected course rows that make day rows: the
   course's own dates in date order (DT_SEL 1), else DAY_CNT consecutive
   dates from DAY_BEG. */
CREATE OR ALTER PROCEDURE OSSID_CSSEL_DAYS
RETURNS (ROW_ID INTEGER, VIS_DT DATE)
AS
DECLARE PRSCS_CD INTEGER;
DECLARE DT_SEL SMALLINT;
DECLARE DAY_BEG DATE;
DECLARE DAY_CNT INTEGER;
DECLARE I INTEGER;
BEGIN
  FOR SELECT ROW_ID, PRSCS_CD, DT_SEL, DAY_BEG, DAY_CNT FROM OSSID_CSSEL WHERE WRITE_DAYS = 1 ORDER BY ROW_ID
      INTO :ROW_ID, :PRSCS_CD, :DT_SEL, :DAY_BEG, :DAY_CNT
  DO BEGIN
    IF (DT_SEL = 1) THEN
      FOR SELECT PRSCSDT_DT FROM PERSCURSDT WHERE PRSCS_ID = :PRSCS_CD ORDER BY PRSCSDT_DT INTO :VIS_DT
      DO SUSPEND;
    ELSE
    BEGIN
      I = 0;
      WHILE (I < DAY_CNT) DO
      BEGIN
        VIS_DT = DATEADD(I DAY TO DAY_BEG);
        SUSPEND;
        I = I + 1;
      END
    END
  END
END^

SET TERM ; ^

/* Moves single kopecks in one rounding group of a header item (account and
   billing service): ASTEP (-0.01 or +0.01) on at most ACNT billed rows of the
   item, one row at a time addressed by its record key (REESTR has no key).
   A row's own difference d is USL_SM - VISUSL_QTY * USLPR_PRICE; rows with
   d = 0 are never moved. MAX and MIN of d are taken over every billed row of
   the account and service with d <> 0 (any item, any price); a step down
   takes the rows with d >= MAX - 0.001 (MAX >= 0), a step up those with
   d <= MIN + 0.001 (MIN <= 0), largest d first. MOVED is the number of rows
   changed (fewer than ACNT when fewer rows qualify). */
SET TERM ^ ;

CREATE OR ALTER PROCEDURE OSSID_CORR_ROUNDING (AOSSIDHDITM_ID INTEGER, AOSSIDACC_ID INTEGER, AUSL_ID_OSSID INTEGER,
                                               ACNT INTEGER, ASTEP NUMERIC(18,2))
RETURNS (MOVED INTEGER)
AS
DECLARE K CHAR(8) CHARACTER SET OCTETS;
DECLARE DMAX NUMERIC(18,4);
DECLARE DMIN NUMERIC(18,4);
BEGIN
  MOVED = 0;
  SELECT MAX(D), MIN(D) FROM (SELECT COALESCE(R.USL_SM, 0) - COALESCE(R.VISUSL_QTY, 0) * R.USLPR_PRICE AS D
                                FROM REESTR R
                               WHERE (R.OSSIDACC_ID = :AOSSIDACC_ID) AND (R.PRSSL_CLOSED = 1)
                                 AND (R.USL_ID_OSSID IS NOT DISTINCT FROM :AUSL_ID_OSSID)) T
   WHERE D <> 0
    INTO :DMAX, :DMIN;
  IF ((ASTEP < 0 AND (DMAX IS NULL OR DMAX < 0)) OR (ASTEP > 0 AND (DMIN IS NULL OR DMIN > 0))) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END
  FOR SELECT FIRST (:ACNT) T.K
        FROM (SELECT R.RDB$DB_KEY AS K, COALESCE(R.USL_SM, 0) - COALESCE(R.VISUSL_QTY, 0) * R.USLPR_PRICE AS D,
                     R.PRS_CD, R.VIS_DT, R.DSUN_CD, R.VISUSL_ID
                FROM REESTR R
               WHERE (R.OSSIDHDITM_ID = :AOSSIDHDITM_ID) AND (R.PRSSL_CLOSED = 1) AND (R.OSSIDACC_ID = :AOSSIDACC_ID)
                 AND (R.USL_ID_OSSID IS NOT DISTINCT FROM :AUSL_ID_OSSID)) T
       WHERE (T.D <> 0) AND ((:ASTEP < 0 AND T.D >= :DMAX - 0.001) OR (:ASTEP > 0 AND T.D <= :DMIN + 0.001))
       ORDER BY T.D DESC, T.PRS_CD, T.VIS_DT, T.DSUN_CD, T.VISUSL_ID
        INTO :K
  DO BEGIN
    UPDATE REESTR SET USL_SM = COALESCE(USL_SM, 0) + :ASTEP WHERE RDB$DB_KEY = :K;
    MOVED = MOVED + 1;
  END
  SUSPEND;
END^

SET TERM ; ^
