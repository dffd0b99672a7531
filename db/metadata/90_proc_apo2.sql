/* Columns read by the record-in-use checks and the registry account
   procedures that their owners' tables do not have yet. */

/* The oncology record a registry row was billed with (rows with and without
   one go to different accounts). */
ALTER TABLE REESTR ADD PRSSLONC_ID INTEGER;

/* The day service of a course taken from a contract item. */
ALTER TABLE PERSCURS ADD USL_ID_DAY INTEGER;

/* The specialty of a hospital-sheet item and of an examination referral
   (a specialty in use may not be deleted). */
ALTER TABLE HOSPSHEETITM ADD MDSPC_ID INTEGER;
ALTER TABLE PERSSLDIR ADD MDSPC_ID INTEGER;
