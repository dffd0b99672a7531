-- Rights of the program roles RL_ULVAS, RL_DOCTR and RL_REGST on every table,
-- procedure, function, generator and exception that the files before this
-- one created (one statement, so a new object needs no line of its own
-- here): ALL on every table but those of the matrix below, EXECUTE on every
-- routine, USAGE on every generator (the key triggers and the keys the
-- program draws itself need it) and exception (every routine that raises
-- one needs it). SYSDBA and the role RDB$ADMIN hold every right already.
--
-- The matrix: each table whose rights differ from ALL, with the rights the
-- three roles get on it ('' none). The users and their powers of attorney
-- are written by administrators only; the cashiers' register passwords are
-- read through GET_CRM_PASSWORD only. Every routine and trigger of ours that reads a
-- table of the matrix gets SELECT on it itself.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE N VARCHAR(63);
DECLARE VARIABLE R VARCHAR(63);
DECLARE VARIABLE D VARCHAR(63);
DECLARE VARIABLE K SMALLINT;
BEGIN
  FOR SELECT TRIM(T.RDB$RELATION_NAME), M.R FROM RDB$RELATIONS T LEFT OUTER JOIN (
        SELECT 'USGRANT', 'SELECT' FROM RDB$DATABASE
        UNION ALL SELECT 'USGRLICENSE', 'SELECT' FROM RDB$DATABASE
        UNION ALL SELECT 'USGRCRM', '' FROM RDB$DATABASE
      ) M (N, R) ON (M.N = T.RDB$RELATION_NAME)
      WHERE T.RDB$SYSTEM_FLAG = 0 ORDER BY T.RDB$RELATION_NAME INTO :N, :R DO
  BEGIN
    IF (R IS NULL) THEN
      EXECUTE STATEMENT 'GRANT ALL ON "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
    ELSE
    BEGIN
      IF (R <> '') THEN
        EXECUTE STATEMENT 'GRANT ' || R || ' ON "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
      FOR SELECT DISTINCT TRIM(RDB$DEPENDENT_NAME), RDB$DEPENDENT_TYPE FROM RDB$DEPENDENCIES
          WHERE (RDB$DEPENDED_ON_NAME = :N) AND (RDB$DEPENDED_ON_TYPE = 0) AND (RDB$DEPENDENT_TYPE IN (2, 5, 15))
            AND NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS T
                            WHERE (T.RDB$TRIGGER_NAME = RDB$DEPENDENT_NAME) AND (T.RDB$SYSTEM_FLAG <> 0))
          ORDER BY 1 INTO :D, :K DO
        EXECUTE STATEMENT 'GRANT SELECT ON "' || N || '" TO ' ||
            DECODE(K, 2, 'TRIGGER', 5, 'PROCEDURE', 'FUNCTION') || ' "' || D || '"';
    END
  END
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
      WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$PROCEDURE_NAME INTO :N DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
  FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS
      WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$FUNCTION_NAME INTO :N DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
      WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$GENERATOR_NAME INTO :N DO
    EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
  FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS
      WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$EXCEPTION_NAME INTO :N DO
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || N || '" TO RL_ULVAS, RL_DOCTR, RL_REGST';
END^
SET TERM ; ^
