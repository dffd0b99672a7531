/* open comment
SELECT 1 FROM RDB$DATABASE;
