/* Columns of the registry rows read by the invoice printing of the
   registry window that the registry build does not write yet. */

/* The service rendered (the registry service is USL_ID_OSSID), the visit
   count of the row and the privilege document the row was billed with. */
ALTER TABLE REESTR ADD USL_ID INTEGER;
ALTER TABLE REESTR ADD VISMD_CNT INTEGER;
ALTER TABLE REESTR ADD PRSPRVLG_ID INTEGER;
