/*
 * Decides whether an update that sets certain columns of a table is a permitted one. Two lists
 * pair each permitted form, a table with its set columns, with a reason in words. RowWriteAllowed
 * turns the forms into regular expressions on its first call, through EntryPattern, and tests the
 * table and columns it is given against them. InstallKeyedRowCheck puts that test into a callback
 * handed to TIBSQL, which answers false and logs the update when no form fits, unless
 * TFixtureWrites is active. The lists are constant, so the compiled patterns are the only state
 * RowWriteAllowed keeps between calls.
 */
#include "RowWriteCheck.h"

#include "IBSQL.h"

#include <QRegularExpression>

// An entry is a source path, a colon and a blank, then the table with its set columns in brackets.
// The columns are parted by a comma and one blank and stand in character order, where an
// underscore comes after the capital letters: PRSUSL_VIS_EXISTS stands before PRS_DT_BITH.
// RowWriteAllowed compares text and sorts nothing, so an entry with another order or spacing would
// not match there. It also drops the path, so an entry permits its table and columns whichever
// source file the update comes from. The second string is for the reader; the matching does not
// look at it.
const std::vector<std::pair<const char*, const char*>> cRowWritesAllowed = {
    // core/model
    {"core/model/UnVisGl.cpp: %1(%2)",
     "replacing a visit goal by another sets the referring column of each dependent table from the old code to the new one"},
    {"core/model/UnMedPersSet.cpp: MEDPERSSET(MDPRSSET_DESCR)",
     "the staff set's description is recomputed by the database procedure after its members are written"},
    {"core/model/UnMedPersSet.cpp: %1(%2)",
     "replacing a staff set by another sets the referring column of each dependent table from the old set to the new one"},
    {"core/model/UnJob.cpp: %1(%2)",
     "replacing an enterprise by another sets the referring column of each dependent table from the old one to the new one"},
    {"core/model/UnJob.cpp: JOB(JOB_ID_PAR, JOB_LEV)",
     "moving an enterprise in the tree sets its parent and the level that follows from it"},
    // core/refservices
    {"core/refservices/AppProcAcc.cpp: OSSIDACCOUNT(OSSIDACC_SM)",
     "the accounts of a registry item get their sum recomputed from the registry rows assigned to them"},
    // app/patients
    {"app/patients/DMUchMove.cpp: PERSUCH(PRSUCH_CAUSE_END, PRSUCH_DT_END)",
     "moving a patient to another district closes the current attachment with the day before and the cause the move gives"},
    {"app/patients/DMUchMove.cpp: PERSON(PRSUCH_ID)",
     "moving a patient to another district points the patient at the attachment the move just made"},
    {"app/patients/DMUchMove.cpp: UCHADDRHS(UCH_CD)",
     "moving a house to another district sets the district of its address row"},
    {"app/patients/DMPersDel.cpp: PERSON(REC_DT_CHANGE, REC_STATUS)",
     "restoring a deleted patient sets the record's status and day of change, nothing else"},
    {"app/patients/DMPersDel.cpp: PERSDISP(PRS_CD)",
     "deleting a patient with a replacement hands each dispensary row over to the replacing patient"},
    {"app/patients/DMPersDel.cpp: VISITMED(PRS_CD)",
     "deleting a patient with a replacement hands each visit over to the replacing patient"},
    {"app/patients/DMKladrRelink.cpp: UCHADDRHS(ADDR_ID, STRT_ID)",
     "relinking an address entry to another one sets the address and street of each district house row that named the old one"},
    {"app/patients/DMKladrRelink.cpp: KLADR(KLADR_DESCR)",
     "the address book's descriptions are recomputed from its codes after a relink"},
    {"app/patients/DMKladrRelink.cpp: PERSON(ADDR_ID%1, STRT_ID%1)",
     "relinking an address entry sets the address and street of each patient's address of that kind that named the old one"},
    {"app/patients/DMPersRecs.cpp: PODR(PRSCRD_NMB)",
     "taking a new card number raises the department's card counter by one and returns it"},
    {"app/patients/DMPersRecs.cpp: ModifySQL()",
     "the card's modify text is kept only to name the statement in an error; the update object applies it through the dataset layer"},
    // app/cases
    {"app/cases/DMPersSluch.cpp: VISITUSL(OSSIDHDITM_ID, PRSSL_ID)",
     "binding a visit service to a case sets its case and clears its registry item, which the binding makes stale"},
    {"app/cases/DMPersSluch.cpp: VISITUSL(PRSSL_ID)",
     "unbinding the chosen visit services from their case clears their case"},
    {"app/cases/DMRequestEdtPrsSl.cpp: PERSSLUCH(PRSSL_RQST_CALC, RQST_ID)",
     "adding a case to a request sets the case's request and whether it counts in the request's sums"},
    {"app/cases/DMRequestEdtPrsSl.cpp: PERSSLUCH(PRSSL_RQST_CALC)",
     "taking a case out of the request's sums clears its flag"},
    {"app/cases/DMRequestEdtPrsSl.cpp: PERSSLUCH(RQST_ID, TPP_CD)",
     "removing a case from a request clears its request and sets the payment kind the removal gives back"},
    {"app/cases/DMRequestEdtPrsSl.cpp: PERSSLUCH(%1)",
     "the request's card command on a case sets or clears the case's card dates to the working day as the chosen action says"},
    {"app/cases/DMPersSluchEdt.cpp: VISITUSL(PRSSL_ID)",
     "unbinding the chosen visit services from the case clears their case"},
    {"app/cases/DMPersSluchEdtClose.cpp: VISITUSL(PRSSL_CLOSED)",
     "closing or reopening a case moves the closing mark to its closing service and off the others"},
    {"app/cases/DMPersSluchEdtClose.cpp: VISITMED(GRPZD_ID)",
     "closing a case gives the closing service's visit the case's health group"},
    {"app/cases/DMPersSluchEdtClose.cpp: PERSSLUCH(DSUN_CD, PRSSL_DT_BEG, PRSSL_DT_END)",
     "reopening a case clears the dates and the main diagnosis its closing computed"},
    {"app/cases/DMRequestEdt.cpp: DOCNMB(DNMB_VAL_LAST)",
     "a request number taken raises the year's last request number, never lowers it"},
    // app/booking
    {"app/booking/DMRefDoctRepl.cpp: DOCTSPEC(DOCT_ID)",
     "replacing a doctor by another hands each of the old doctor's specialities over to the new one"},
    {"app/booking/DMRefDoctRepl.cpp: MEDPERSSET(MDPRSSET_DESCR)",
     "the staff sets' descriptions are recomputed by the database procedure after a doctor's replacement"},
    {"app/booking/UnPrsUsl.cpp: PERSUSL(PRSUSL_MM_BEG, PRSUSL_MM_CNT, PRSUSL_VIS_EXISTS, PRS_DT_BITH, PRS_ID, PRS_NAME, PRS_PATRONYMIC, PRS_PHONE_HOME, PRS_PHONE_WORK, PRS_SEX, PRS_SURNAME, TMSGM_ID, USER_DESCR, VISTP_ID)",
     "a booking made in the schedule and never read from the database writes its own values by its id: nothing was read to write back (a booking read writes its changed columns)"},
    // app/registries
    {"app/registries/DMReestr.cpp: OSSIDHDITM(%1)",
     "closing or opening a registry item sets its own flag by the command"},
    {"app/registries/DMReestr.cpp: %1(OSSIDHDITM_ID)",
     "deleting a registry's items clears the item link of the services, cases and courses that pointed at them"},
    {"app/registries/DMReestr.cpp: OSSIDACCOUNT(OSSIDACC_CUST_ADDR, OSSIDACC_CUST_BANK, OSSIDACC_CUST_NAME, OSSIDACC_NOTES)",
     "pasting the customer requisites copied from another account sets these four columns of the chosen account to the copied values"},
    // app/clinical
    {"app/clinical/epmraccess/DMEPMRFile.cpp: EPMR(EPMR_FILE)",
     "attaching or removing a record's file sets the file column alone by that command"},
    {"app/clinical/DMHospSheetPost.cpp: HOSPSHEET(HSPSHSL_DT_BEG, HSPSHSL_DT_END)",
     "the sheet's overall period is recomputed from the periods of its items and continuations"},
    {"app/clinical/DMEPMC.cpp: EPMR(VISMD_ID)",
     "linking a record to a visit sets its visit, only while no other record holds that visit"},
    {"app/clinical/DMEPMC.cpp: EPMR(PRSCS_ID, VISMD_ID)",
     "unlinking a record from its service clears its visit and course"},
    // app/register
    {"app/register/DMPrsIdent.cpp: PERSON(PRS_IDNT_ERR_CD, PRS_ID_TFOMS)",
     "loading the insurer's identification answer sets the patient's identifier and the answer's error code"},
    {"app/register/DMPrsIdent.cpp: PERSON(PRS_DT_BITH)",
     "loading the insurer's identification answer sets the birth date the answer gives when it differs"},
    {"app/register/certif/UnPersCertifPay.cpp: PERSCERTIFPAY(PRSCRTFP_NMB)",
     "storing the next number gives a payment certificate the number drawn for it, refused when another certificate has it"},
    {"app/register/BloodTstDataLoad.cpp: PERSON(PRS_DT_DEREGSTR, PRS_DT_ILLNESS_LAST)",
     "loading the blood test file sets the patient's deregistration and last illness dates the file gives"},
    {"app/register/UnPersAccount.cpp: PERSACCOUNT(PRSACC_SM_CR, PRSACC_SM_DB)",
     "a payment adds its debit and credit to the account's stored sums, whatever they are now"},
    // app/refbooks
    {"app/refbooks/classifiers/DMRefDiagns.cpp: DIAGNS(DSUN_CD, DS_CD_JOIN, DS_LEV, DS_NAME_JOIN)",
     "the diagnoses below a changed node get their joined code, name and level recomputed from their parents"},
    {"app/refbooks/classifiers/DMRefDiagns.cpp: DIAGNS(DSUN_CD, DS_CD_JOIN, DS_ID_PAR, DS_LEV, DS_NAME_JOIN)",
     "moving a diagnosis in the tree sets its parent and the level, joined code and name that follow from it"},
    {"app/refbooks/classifiers/DMRefCSG.cpp: CLINSTATGRP(CSG_DT_END)",
     "closing the open groups of a number sets the end date of all but the latest"},
    {"app/refbooks/classifiers/DMRefMdSpc.cpp: DOCTSPEC(MDSPC_ID)",
     "merging a speciality into another hands each doctor's speciality row over to the kept one"},
    {"app/refbooks/classifiers/DMRefMdSpc.cpp: %1(MDSPC_ID)",
     "merging a speciality into another sets the speciality column of each dependent table to the kept one"},
    {"app/refbooks/classifiers/DMLPU.cpp: LPU(LPU_CD)",
     "normalising the institution codes pads each stored code to its full width"},
    {"app/refbooks/DMRefWorkEnv.cpp: WORKENV(WRKENV_ID_PAR, WRKENV_LEV)",
     "moving a work-environment node in the tree sets its parent and the level that follows from it"},
    {"app/refbooks/services/DMRefProgramUsl.cpp: PROGRAMUSLITM(PRGUSLITM_PRICE)",
     "recalculating the programme prices sets each item's price from the price list where it differs"},
    {"app/refbooks/services/DMRefUslDel.cpp: %1(%2)",
     "deleting a service with a replacement sets the referring column of each dependent table from the old service to the replacing one"},
    {"app/refbooks/services/DMRefUslDel.cpp: USL(USL_LEV)",
     "the children moved under a replacing service get the level that follows from it"},
    {"app/refbooks/services/DMRefUsl.cpp: USL(USL_LEV)",
     "rebuilding the services tree sets each node's level from its parent's"},
    {"app/refbooks/services/DMRefUsl.cpp: USL(USL_ID_PAR, USL_LEV)",
     "moving services in the tree sets their parent and the level that follows from it"},
    {"app/refbooks/UnWorkEnv.cpp: WORKENV(WRKENV_CD_JOIN, WRKENV_CD_KEY, WRKENV_NAME_JOIN)",
     "the nodes below a changed work-environment node get their key, joined code and name recomputed from their ancestors"},
    {"app/refbooks/common/DMRefJob.cpp: JOB(JOB_CD)",
     "normalising the enterprise codes pads each shorter code with zeros where the padded code is free"},
    {"app/refbooks/common/DMInitDB.cpp: WORKENV(WRKENV_CD_KEY, WRKENV_FREQ, WRKENV_NAME)",
     "loading the work-environment book sets the name and frequency the file gives to the node it finds"},
    {"app/refbooks/common/DMInitDB.cpp: WORKENVUSL(USL_ID, WRKENVU_AGE_GE_40, WRKENVU_FREQ, WRKENVU_SEX)",
     "loading the work-environment book sets the service row's values the file gives"},
    {"app/refbooks/common/DMInitDB.cpp: WORKENVDIAGNSEXCL(DS_ID_END)",
     "loading the work-environment book sets the end of an excluded diagnosis range the file gives"},
    {"app/refbooks/common/DMInitDB.cpp: PROFESS(PRFS_NAME)",
     "loading the professions book sets the name the file gives"},
    {"app/refbooks/common/DMRefCase.cpp: %1(DSCH_CD)",
     "deleting a disease character with a replacement sets the character of each diagnosis row that had the old one"},
    {"app/refbooks/DMRefPodrDel.cpp: PODR(PODR_ID_PAR)",
     "merging a department into another gives its child the merged department's parent"},
    {"app/refbooks/DMRefPodrDel.cpp: MEDHLPTPVAR(PODR_ID)",
     "merging a department into another hands each of its care-kind rows over to the kept department"},
    {"app/refbooks/DMRefPodrDel.cpp: %1(PODR_ID)",
     "merging a department into another sets the department column of each dependent row to the kept one"},
    {"app/refbooks/DMRefPodr.cpp: PODR(PODR_ID_PAR, PODR_LEV)",
     "moving departments in the tree sets their parent and the level that follows from it"},
    // app/contracts
    {"app/contracts/DMCntrctRec.cpp: CONTRACT(PRS_ID_PAR)",
     "setting the payer of the chosen contracts sets that column alone by the command"},
    {"app/contracts/DMCntrct.cpp: CONTRACT(CNTRCT_NMB, CNTRCT_NMB_REG)",
     "a contract numbered at its save draws the next document number then and sets it with the registration number that follows"},
    {"app/contracts/DMCntrctItm.cpp: CONTRACTANNX(CNTRCTANNX_DT)",
     "setting an annex's date sets that column alone by the command"},
    {"app/contracts/DMCntrctItm.cpp: PERSSLUCH(CNTRCTANNX_ID)",
     "a case bound to a contract gets its first annex, only while it has none"},
    // app/visits
    {"app/visits/DMPersContr.cpp: PERSCONTR(VISMD_CD_END)",
     "ending a patient's control sets the visit that ends it"},
    {"app/visits/DMPersCurs.cpp: PERSCURS(PRSCS_ID_PAR)",
     "moving courses under another sets their parent"},
    {"app/visits/DMPersCursEdtCsg.cpp: PERSCURS(CSG_ID)",
     "checking a course's service against the groups sets the single clinical-statistical group found for it"},
    {"app/visits/DMPersVisEdtSave.cpp: PERSSLUCH(DSUN_CD, PRSSL_DT_BEG, PRSSL_DT_END)",
     "deleting the closing service of a closed case clears the dates and main diagnosis its closing computed"},
    {"app/visits/DMPersCursEdtDays.cpp: PERSCURS(PRSCS_DAY_CNT)",
     "the course's day count is recomputed from its dates"},
    {"app/visits/DMPersVis.cpp: VISITUSL(VISMD_CD)",
     "moving a visit service into another visit sets its visit, only while it is still in the source one"},
    // plugins/registry
    {"plugins/registry/DMOssidIB.cpp: OSSIDHDITM(OSSIDHDITM_SM)",
     "the registry item's sum is recomputed from its closed rows"},
    {"plugins/registry/DMOssidRsltAcc.cpp: OSSIDACCOUNT(OSSIDACC_SM_TRANSP_ACC, OSSIDACC_SM_TRANSP_PRS)",
     "rebuilding an account sets its transport sums from its rows"},
    {"plugins/registry/DMOssidIBVisits.cpp: %1(OSSIDHDITM_ID)",
     "building or recalculating a registry item links the gathered records to it and unlinks those no longer gathered"},
    // plugins/service
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp: PERSCURS(PRSCS_DAY_CNT)",
     "loading the exchange file recomputes the loaded course's day count from its days"},
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp: VISITMED(PODR_ID)",
     "loading the exchange file with updates on sets the visit's department the file gives"},
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp: VISITUSL(VISUSL_CNT, VISUSL_QTY)",
     "loading the exchange file with updates on sets the count and quantity of a unit-priced service the file gives"},
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp: VISITUSL(VISUSL_UET_CNT, VISUSL_UET_QTTY)",
     "loading the exchange file with updates on sets the units of the services the file gives"},
    {"plugins/service/exchange/DMLoadDBFToFDB.cpp: VISITUSL(VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, VISUSL_UET_QTTY)",
     "the load's unit recalculation sets the count, quantity and units of each service from its operation"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITDS(DSCH_CD)",
     "the substitution of disease characters sets the proposed character of each diagnosis it finds"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITMED(PODR_ID)",
     "the substitution of departments sets the chosen department of each visit it finds"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSCURS(PODR_ID)",
     "the substitution of departments sets the chosen department of each course it finds"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSSLUCH(USL_CD)",
     "the substitution of case services sets the service mapped from each case's old one"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITMED(PLCVIS_ID)",
     "the substitution of visit places sets the place found for each visit"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSSLUCH(PLCVIS_ID)",
     "the substitution of visit places sets the place found for each case"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSSLUCH(MDEXMTP_ID)",
     "the substitution of examination kinds sets the kind of each case that has none"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITUSL(MDEXM_ID)",
     "the substitution of examination kinds sets the examination of each service that has none"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITUSL(PRFMD_ID)",
     "the substitution of profiles sets the profile found for each service"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITUSL(OPER_ID)",
     "the substitution of operations sets the operation found for each service that has none"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: VISITMED(VISGL_CD)",
     "the substitution of visit goals sets the goal of each visit that has none"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSSLUCH(VISGL_ID)",
     "the substitution of visit goals sets the goal of each case that has none"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: %1(OSSIDACCTP_ID, OSSIDHD_ID)",
     "the substitution of account kinds sets the account kind and registry of each service, case and course of the period"},
    {"plugins/service/operations/DMServiceDLLSubst.cpp: PERSCURS(RSINTRCS_CF, RSINTRCS_ID)",
     "the substitution of interruption reasons sets the reason and coefficient found for each course"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: PERSSOCST(PRFS_ID)",
     "loading the social statuses sets the profession the file gives on the status row it finds"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: PERSSOCST(PRSSCST_DT_END)",
     "loading the social statuses closes the previous status row with the day before the new one"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: PERSON(PRS_SNILS)",
     "formatting the insurance numbers rewrites each stored number in its standard form"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: PERSON(PRS_HS_KEY_PLC, PRS_HS_KEY_REG)",
     "rebuilding the house keys sets each patient's keys computed from the address"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: UCHADDRHS(UCHAH_HS_KEY)",
     "rebuilding the house keys sets each district house row's key, only while it holds the key read"},
    {"plugins/service/operations/DMServiceDLLPrs.cpp: PERSON(PRSUCH_ID)",
     "relinking the districts points each patient at the attachment current today"},
    {"plugins/service/operations/PostEMailMessage.cpp: MAILSENT(MLS_DT, MLS_STATE)",
     "the mass e-mail marks its own record of one message as taken once the mail program ends well; no user edits it"},
    {"plugins/service/refbooks/DMInitDBFederal.cpp: DISPTP(DSPTP_DT_BEG, DSPTP_DT_END, DSPTP_NAME)",
     "loading the federal dispensary kinds sets the name and dates the book gives"},
    {"plugins/service/refbooks/DMInitDBFederal.cpp: DISPTPRSLT(DSPTPRSLT_DT_END)",
     "loading the federal dispensary results sets the end date the book gives"},
    {"plugins/service/refbooks/DMInitDBFederal.cpp: INSCOMP(INSC_DT_BEG, INSC_DT_END, INSC_NAME, INSC_OGRN)",
     "loading the federal insurers sets the name, registration number and dates the book gives"},
    {"plugins/service/refbooks/DMInitDBVers.cpp: %1(%2)",
     "loading a versioned book sets the columns the book gives and closes the versions it ends"},
    {"plugins/service/refbooks/DMInitDBMdSpc.cpp: MEDSPEC(MDSPC_NAME)",
     "loading the specialities book sets the name the book gives"},
    {"plugins/service/refbooks/DMInitDBMdSpc.cpp: MEDSPECOPER(MDSPCOP_DEFLT)",
     "loading the specialities' operations sets the default flag the book gives"},
    {"plugins/service/refbooks/DMInitDBMdSpc.cpp: PRFMEDM(PRFMDM_NAME)",
     "loading the profiles book sets the name the book gives"},
    {"plugins/service/refbooks/DMInitDBMdSpc.cpp: IMPLANT(IMPL_CD, IMPL_NAME, IMPL_ORDER)",
     "loading the implants book sets the code, name and order the book gives"},
    {"plugins/service/refbooks/UnClinStatGrp.cpp: CLINSTATGRP(CSG_DT_BEG, CSG_DT_END, CSG_NAME)",
     "loading the clinical-statistical groups sets the name and dates the book gives"},
    {"plugins/service/refbooks/DMInitDBDgnsUsl.cpp: OPERATIONUET(OPERUT_QTTY)",
     "loading the operations' units sets the quantity the book gives"},
    {"plugins/service/refbooks/DMInitDBDgnsUsl.cpp: USL(PYMETH_ID)",
     "loading the payment methods sets the method of each service the book names"},
    {"plugins/service/refbooks/DMInitDBClassif.cpp: %1(%2)",
     "loading a classifier sets the columns the classifier gives on the row it finds"},
    {"plugins/service/refbooks/DMInitDBClassif.cpp: SPCOCCURENCE(SPCOCCUR_DT_BEG, SPCOCCUR_DT_END, SPCOCCUR_NAME, SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH, SPCOCCUR_REQ)",
     "loading the special cases sets the name, dates and flags the book gives"},
    // plugins/medrecords
    {"plugins/medrecords/DMEPMRTpEdt.cpp: EPMRTPITM(EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC)",
     "moving a record template item in the tree sets its parent, level and number at the end of its new siblings"},
    {"plugins/medrecords/DMEPMRTpEdt.cpp: EPMRTPITM(EPMRTPITM_N_REC)",
     "renumbering template items sets each one's number in the new order, only while it holds the number read"},
    {"plugins/medrecords/DMEPMRTpItmVal.cpp: EPMRTPITMVAL(EPMRTPIV_N_REC)",
     "renumbering an item's values sets each one's number in the new order, only while it holds the number read"},
};

namespace {
// Row writes by key the source rule does not see (a text built from a
// book's or an entity's column list, a script's statement), as "TABLE(SET
// columns)" (sorted; %1, %2 stand for any part of a name), each with the
// operation that makes it and the reason in words.
const std::vector<std::pair<const char*, const char*>> cKeyedRowWritesAllowed = {
    // core/model: TObjModel::ParamUpdateSql of an entity posted without its
    // row read (built from an exchange file, a list or a program step)
    {"PERSON(ADDR_ID_PLC, ADDR_ID_REG, DCMPRS_ID, PRS_ADDR_PLC, PRS_ADDR_REG, PRS_ANONIM, PRS_CRPS_LIT_PLC, "
     "PRS_CRPS_LIT_REG, PRS_CRPS_NMB_PLC, PRS_CRPS_NMB_REG, PRS_DT_BITH, PRS_HS_KEY_PLC, PRS_HS_KEY_REG, "
     "PRS_HS_LIT_PLC, PRS_HS_LIT_REG, PRS_HS_NMB_PLC, PRS_HS_NMB_REG, PRS_IDNT_ERR_CD, PRS_ID_TFOMS, PRS_IMMATURE, "
     "PRS_KV_PLC, PRS_KV_REG, PRS_PASP_DESCR, PRS_PASP_DT, PRS_PASP_NMB, PRS_PASP_SER, PRS_PHONE_HOME, "
     "PRS_PHONE_WORK, PRS_SNILS, PRS_SRVCE_DT_BEG, PRS_SRVCE_DT_END, PRS_STRN_LIT_PLC, PRS_STRN_LIT_REG, "
     "PRS_STRN_NMB_PLC, PRS_STRN_NMB_REG, REC_DT_CHANGE, REC_STATUS, STRT_ID_PLC, STRT_ID_REG)",
     "a patient posted without his row read (loaded from a file or made by a step) writes every column he holds"},
    {"PERSINS(INSC_CD, PLCYTP_ID, PRSINS_DT_BEG, PRSINS_DT_BEG_OMS, PRSINS_DT_END, PRSINS_DT_END_OMS, "
     "PRSINS_POLICY_NMB, PRSINS_POLICY_NMB_OMS, PRSINS_POLICY_OMS, PRSINS_POLICY_SER, PRSINS_POLICY_SER_OMS, "
     "PRSINS_UUID_CH, PRS_CD, TPP_CD)",
     "a policy posted without its row read (from a registry file or the patient's list) writes every column it holds"},
    {"DIAGNS(DS_CD, DS_DSP_UCH, DS_ENABLED, DS_HEADER, DS_LEV, DS_NAME)",
     "a diagnosis posted without its row read (the classifier load) writes every column it holds"},
    {"PERSSOCST(SCST_ID)", "a patient's social status posted without its row read writes the status it holds"},
    {"OPERATION(OPER_DT_END, OPER_NAME)",
     "an operation of the yearly book posted without its row read writes its name and end date"},
    {"DIAGNS(DSUN_CD, DS_CD, DS_CD_JOIN, DS_ENABLED, DS_HEADER, DS_LEV, DS_NAME, DS_NAME_JOIN)",
     "a diagnosis posted without its row read (the classifier load) writes every column it holds"},
    {"DIAGNS(DSUN_CD, DS_CD, DS_DSP_UCH, DS_ENABLED, DS_HEADER, DS_LEV, DS_NAME)",
     "a diagnosis posted without its row read (the classifier load) writes every column it holds"},
    {"DIAGNS(DSUN_CD, DS_CD, DS_ENABLED, DS_HEADER, DS_LEV, DS_NAME)",
     "a diagnosis posted without its row read (the classifier load) writes every column it holds"},
    {"EPMRIND(EPMRINDTP_ID, EPMRIND_NAME, EPMRIND_REQ, EPMRIND_SET, SIZE_ID)",
     "a record indicator posted without its row read writes every column it holds"},
    {"VISITUSL(OPER_ID, VISMD_CD, VISUSL_CNT, VISUSL_ID_PAR, VISUSL_QTY, VISUSL_TOOTH_NMB, VISUSL_UET_CNT, "
     "VISUSL_UET_QTTY)",
     "an operation service of a visit posted without its row read writes every column it holds"},
    // plugins/service/refbooks/DMInitDBVers.cpp: the versioned book loads
    {"RCCW(RCCW_CD_SMB_2, RCCW_CD_SMB_3, RCCW_NAME, RCCW_NAME_SH)",
     "a versioned book load writes each row the file holds as the file gives it"},
    {"ONC%1(%2)", "the oncology books' group load writes each row of its books as the files give it"},
    {"%1(%2_DT_END, %2_NAME)", "a versioned book load writes each row's name and end date as the file gives them"},
    {"%1(%2_DT_BEG, %2_DT_END, %2_NAME)",
     "a versioned book load writes each row's name and validity dates as the file gives them"},
    {"DOCUMPERS(DCMPRS_DT_BEG, DCMPRS_DT_END, DCMPRS_NAME, DCMPRS_PATTERN_NMB, DCMPRS_PATTERN_SER)",
     "a versioned book load writes each row the file holds as the file gives it"},
    {"USLGRP(USLGRP_NAME)", "a versioned book load writes each row the file holds as the file gives it"},
    {"POLICYTP(PLCYTP_NAME)", "a versioned book load writes each row the file holds as the file gives it"},
    {"SIZEQTTY(SIZE_DT_END, SIZE_NAME, SIZE_NAME_SH)",
     "a versioned book load writes each row the file holds as the file gives it"},
    {"PRVLG(PRVLG_NAME)", "a versioned book load writes each row the file holds as the file gives it"},
    {"%1(%2_DT_END)", "a versioned book load closes each row the new file no longer holds with the day before it"},
    // app/patients/DMKladrLoad.cpp
    {"KLADR(KLADR_ACTIVE)", "the address book load marks an address entry the new file no longer holds inactive"},
    {"KLADR(KLADR_ACTIVE, KLADR_DESCR, NAME, OKATO, SOCR, STATUS)",
     "the address book load writes an entry the new file changes as the file gives it"},
    {"STRT(STRT_ACTIVE)", "the address book load marks a street the new file no longer holds inactive"},
    // the settings and the update scripts
    {"GLBVAR(GLBV_VALUE)", "a setting, or the database version an update script sets, is the one value of its own row"},
    // plugins/service/operations/DMServiceDLLSubst.cpp
    {"%1(OSSIDACCTP_ID, OSSIDHD_ID)",
     "the registry period operation sets each record's account type and registry as the period gives them"},
    // app/refbooks/DMRefPodrDel.cpp
    {"%1(PODR_ID)", "deleting a department with a replacement moves each row of its own lists to the replacement"},
};
}  // namespace

namespace {
// An entry's "TABLE(C1, C2)" as a pattern: %N stands for any part of a name.
QRegularExpression EntryPattern(const QString& entry) {
  // Finds where the path ends. In "core/model/UnJob.cpp: JOB(JOB_ID_PAR, JOB_LEV)" the colon is at
  // 20, so the text is taken from 22, past the colon and the blank. An entry of the keyed list has
  // no path: indexOf gives -1 and the whole entry is used.
  const int path = entry.indexOf(QLatin1String(": "));
  // Cuts the entry at its placeholders, keeping empty parts, which is the default of split. That
  // matters for an entry that begins with one: "%1(%2_DT_END)" gives an empty part, "(" and
  // "_DT_END)", and the join below then puts a wildcard in front of the bracket as well. The digit
  // is thrown away, so two uses of %2 in one entry are not tied to each other: "%1(%2_DT_END,
  // %2_NAME)" also fits a write whose two columns start differently. Only one digit is read, so
  // %10 would leave a 0 behind as plain text.
  QStringList parts = entry.mid(path < 0 ? 0 : path + 2).split(QRegularExpression(QStringLiteral(R"(%\d)")));
  // The literal parts are escaped while the wildcards are still absent. The brackets of an entry
  // thus match as brackets instead of opening a group, and a $ in a name is no line end. Escaping
  // after the join would turn the wildcards into plain text too, and entries with a placeholder
  // would stop matching.
  for (QString& p : parts) p = QRegularExpression::escape(p);
  // The wildcard takes capitals, digits, underscore and $, but no comma, blank or bracket, so it
  // cannot run from one column into the next or out of the list. It may also take nothing:
  // "PERSON(ADDR_ID%1, STRT_ID%1)" fits ADDR_ID_REG with STRT_ID_REG, and bare ADDR_ID with
  // STRT_ID. Lower-case names do not fit. The replace that follows searches for this same wildcard
  // text between escaped brackets, so the two must be changed together; otherwise "ONC%1(%2)"
  // would fit a single column only.
  QString pattern = parts.join(QStringLiteral("[A-Z0-9_$]*"));
  // A whole column list filled in ("T(%1)") stands for one or more columns.
  pattern.replace(QStringLiteral("\\([A-Z0-9_$]*\\)"), QStringLiteral("\\([A-Z0-9_$, ]+\\)"));
  // The anchors make the pattern cover the whole text. Without the first one, the entry
  // USL(USL_LEV) would also accept VISITUSL(USL_LEV), because that table's name ends in USL.
  return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}
}  // namespace

// True when the table with exactly these columns fits an entry of either list. The columns must
// come in the order the entries use, in capitals and without blanks around them, since they are
// compared as one text. An entry covers neither a part of its columns nor more than them:
// JOB(JOB_ID_PAR, JOB_LEV) does not permit JOB(JOB_LEV) alone, nor the same two columns the other
// way round. With no columns the text ends in "()", which a placeholder for a whole list does not
// fit, because it needs at least one character.
bool RowWriteAllowed(const QString& table, const QStringList& columns) {
  // The patterns are built once, at the first call, and reused; the language makes this
  // initialisation happen a single time even when several threads arrive together. Building them
  // here and not at namespace scope also means the lists are already filled, provided the first
  // call does not come from the static initialisation of another source file.
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> all;
    for (const auto& [entry, reason] : cRowWritesAllowed) {
      // An entry of any table (a replace of one code by another in every
      // referring table) writes by a referring column, not by a key.
      const QString text = QString::fromUtf8(entry);
      // Entries whose table name starts with a placeholder are left out, recognised by the %
      // straight after the path's colon and blank. This step is essential: "%1(%2)" of
      // core/model/UnVisGl.cpp would become a pattern that fits a table of any name with any
      // columns, and the function would then accept every such write. An entry such as
      // "OSSIDHDITM(%1)" stays in, as its table is named; it fits any non-empty column list of
      // that table. A write to a varying table that has to pass here needs its own entry in the
      // keyed list, as "%1(PODR_ID)" has.
      if (!text.contains(QLatin1String(": %"))) all.push_back(EntryPattern(text));
    }
    // The keyed entries are all taken, those with a varying table included, since they describe
    // writes by key. No filter stands in front of them, so a new entry here has to name enough of
    // its columns to be specific: "%1(%2_DT_END)" still demands a single column with that ending,
    // while a bare "%1(%2)" would let everything through.
    for (const auto& [entry, reason] : cKeyedRowWritesAllowed) all.push_back(EntryPattern(QString::fromUtf8(entry)));
    return all;
  }();
  // Writes the update in the form of the entries; table GLBVAR with the one column GLBV_VALUE
  // becomes "GLBVAR(GLBV_VALUE)". The comma and blank of the join must stay the same as in the
  // lists, or entries with two or more columns would no longer fit. Both values go into one arg
  // call, which fills the places in a single pass, so a percent sign inside the table name would
  // not be taken for a place to fill.
  const QString written = QStringLiteral("%1(%2)").arg(table, columns.join(QStringLiteral(", ")));
  // The first fitting pattern decides. The order of the entries therefore has no effect on the
  // result, and an entry that overlaps another one does no harm.
  for (const QRegularExpression& p : patterns)
    if (p.match(written).hasMatch()) return true;
  // What no entry describes is refused. A new keyed update, or an old one that gains a column,
  // thus needs an entry with its reason before it passes while the check is on.
  return false;
}

// Turns the check on or off. It is set on the TIBSQL class, not on one statement object, so it
// outlasts this call and stays until it is set again. Calling it twice with the same value is
// harmless: the second call hands over an equivalent check. The patterns are not built here but
// when the first write outside TFixtureWrites is tested.
void InstallKeyedRowCheck(bool on) {
  if (!on) {
    // An empty check takes the place of the one set before, so RowWriteAllowed is no longer
    // reached through the lambda below.
    TIBSQL::SetKeyedRowCheck({});
    return;
  }
  // The lambda captures nothing and calls only static or free functions, so it can be kept and
  // called long after this function has returned. Its result is the verdict on one update: true
  // permits it, false refuses it.
  TIBSQL::SetKeyedRowCheck([](const QString& table, const QStringList& columns) {
    // TFixtureWrites is asked first, and while it is active the lists are not consulted at all.
    // Rows a test sets up under it therefore need no entry, and such writes leave no warning. With
    // the two conditions the other way round the result would be the same, but the patterns would
    // be run for each of those writes as well.
    if (TFixtureWrites::Active() || RowWriteAllowed(table, columns)) return true;
    // A caller may turn the refusal into a message or a false: the log names it.
    qWarning("keyed-row check refuses %s(%s)", qPrintable(table), qPrintable(columns.join(QStringLiteral(", "))));
    // The warning above has already printed the table and columns in the form the keyed list uses,
    // with the same separator. When the update is a legitimate new one, that text can be taken
    // over as the entry, with its reason beside it. Returning true here instead would reduce the
    // check to a log message.
    return false;
  });
}
