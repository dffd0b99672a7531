-- Indexes of the address classifier for the address service's look-ups.
-- A loaded classifier holds hundreds of thousands of settlements and a
-- million streets: without them every look-up by code or name read the
-- whole table.

-- Rows by code and code prefix (a level under its parent, a settlement's
-- streets); one row per code, which the classifier load relies on.
CREATE UNIQUE INDEX KLADR_IND_CODE ON KLADR (CODE);
CREATE UNIQUE INDEX STRT_IND_CODE ON STRT (CODE);
-- Rows by exact name (the code of a typed address) and by name regardless of
-- case (the keys of a stored description).
CREATE INDEX KLADR_IND_NAME ON KLADR (NAME);
CREATE INDEX KLADR_IND_NAME_UP ON KLADR COMPUTED BY (UPPER(NAME));
