-- Routines and indexes of the patient register: the search joins the count of
-- a patient's name records and his dispensary record; the merge of duplicate
-- patients moves the dependent rows of one patient to another.

-- The search by birth date, SNILS and policy number.
CREATE INDEX PERSON_IND1 ON PERSON (PRS_DT_BITH);
CREATE INDEX PERSON_IND2 ON PERSON (PRS_SNILS);
CREATE INDEX PERSINS_IND2 ON PERSINS (PRSINS_POLICY_NMB);
-- The merge: a replacing patient's visit of a day, the dispensary record
-- begun at a visit's diagnosis, the links naming a patient as representative.
CREATE INDEX VISITMED_IND2 ON VISITMED (PRS_CD, VIS_DT);
CREATE INDEX PERSDISP_IND2 ON PERSDISP (VISDS_ID_BEG);
CREATE INDEX PERSPAR_IND2 ON PERSPAR (PRS_CD_PAR);

SET TERM ^ ;

/* The number of a patient's name records. */
CREATE OR ALTER PROCEDURE GET_PERSHIST_CNT (APRS_CD INTEGER)
RETURNS (PRS_ID_OUT INTEGER, PRSHIST_CNT INTEGER)
AS
BEGIN
  PRS_ID_OUT = APRS_CD;
  SELECT COUNT(*) FROM PERSHIST WHERE PRS_ID = :APRS_CD INTO :PRSHIST_CNT;
  SUSPEND;
END^

/* A dispensary record of the patient (the latest begun), or NULL. */
CREATE OR ALTER PROCEDURE GET_PRSDSP_EXISTS (APRS_CD INTEGER)
RETURNS (PRS_ID_OUT INTEGER, PRS_ID_DSP INTEGER)
AS
BEGIN
  PRS_ID_OUT = APRS_CD;
  PRS_ID_DSP = NULL;
  SELECT FIRST 1 PRSDSP_ID FROM PERSDISP WHERE PRS_CD = :APRS_CD
    ORDER BY PRSDSP_DT_BEG DESC NULLS LAST, PRSDSP_ID DESC INTO :PRS_ID_DSP;
  SUSPEND;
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

GRANT USAGE ON EXCEPTION E_DEL_WITH_REPL TO PROCEDURE REPLACE_PERSON_ID;
