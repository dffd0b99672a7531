// Every write of one row by its key goes through the changed-columns
// mechanism, checked over the source tree and the reference schema's keys.
#include "RowWrites.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QHash<QString, QStringList> ReferenceKeys() {
  QStringList scripts;
  const QDir dir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/db/metadata"));
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
    QFile f(dir.filePath(name));
    if (f.open(QIODevice::ReadOnly)) scripts << QString::fromUtf8(f.readAll());
  }
  return SchemaPrimaryKeys(scripts);
}

QStringList FoundIn(const char* path, const char* code) {
  return RowWritesBesideTheMechanism({{QString::fromUtf8(path), QString::fromUtf8(code)}},
                                     {{QStringLiteral("T"), {QStringLiteral("ID")}},
                                      {QStringLiteral("L"), {QStringLiteral("P"), QStringLiteral("C")}}});
}

}  // namespace

// The rule finds a row write however it is spelt: split literals, a lower-case
// statement, an alias, a table filled in, a GetUpdateSql of its own, a modify
// run as a plain row statement or by hand; and leaves alone the writes of the
// mechanism, an update of many rows and one of a row by part of its key.
TEST(SourceRules, RowWritesAreFoundHoweverWritten) {
  const struct {
    const char* Code;
    QStringList Found;
  } cases[] = {
      {"void F() { Exec(\"UPDATE T SET A = :A, \"\n  \"B = :B WHERE ID = :ID\"); }", {"app/x.cpp: T(A, B)"}},
      {"void F() { Exec(QStringLiteral(\"update t e set e.a = 1 \" /* why */ \"where (e.id = %1)\").arg(7)); }",
       {"app/x.cpp: T(A)"}},
      {"void F() { Exec(\"UPDATE %1 SET V = :V WHERE ID = :ID\"); }", {"app/x.cpp: %1(V)"}},
      {"void F() { Exec(\"UPDATE L SET V = 1 WHERE (P = 1) AND (C IS NOT DISTINCT FROM :C)\"); }", {"app/x.cpp: L(V)"}},
      {"void TX::GetUpdateSql(QString& sql) {\n  sql = \"UPDATE T SET A = 1 WHERE ID = 2\";\n}", {"app/x.cpp: GetUpdateSql of TX"}},
      {"void F() { q->ExecRowStatement(u->Query(ukModify)); }", {"app/x.cpp: ExecRowStatement(u->Query(ukModify))"}},
      {"void F(TIBSQL* s) { q->ExecRowStatement(s); }", {"app/x.cpp: ExecRowStatement(s)"}},
      {"void F() { Run(u->ModifySQL(), p); }", {"app/x.cpp: ModifySQL()"}},
      // Through the mechanism, or not one row by its key.
      {"void TX::GetUpdateSql(QString& sql) { sql = ParamUpdateSql(\"T\", {{\"ID\", 1}}, \"ID\"); }", {}},
      {"void F() { u->SetModifySQL(\"UPDATE T SET A = :A WHERE ID = :OLD_ID\"); }", {}},
      {"void F() {\n  const QString set = QStringLiteral(\"UPDATE T SET A = :A WHERE ID = :OLD_ID\");\n"
       "  s->SetSQL(set);\n  q->ExecRowModify(s);\n}",
       {}},
      // A modify handed on by a helper: its parameter, a text it returns, a member of its value.
      {"U* TX::NewUpd(Q* q, const QString& ins, const QString& mod) {\n  u->SetModifySQL(mod);\n  return u;\n}\n"
       "void F() { NewUpd(q, \"INSERT INTO T (A) VALUES (:A)\", \"UPDATE T SET A = :A WHERE ID = :OLD_ID\"); }",
       {}},
      {"U* TX::NewUpd(Q* q, const QString& ins, const QString& mod) {\n  u->SetModifySQL(mod);\n  return u;\n}\n"
       "void F() { NewUpd(q, \"UPDATE T SET A = :A WHERE ID = :OLD_ID\", QString()); }",
       {"app/x.cpp: T(A)"}},
      {"QString Mod(const QString& t) {\n  return QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t);\n}\n"
       "void F() { u->SetModifySQL(Mod(\"T\")); }",
       {}},
      {"TSql Texts(const QString& t) {\n  return {QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t)};\n}\n"
       "void F() {\n  const TSql s = Texts(\"T\");\n  u->SetModifySQL(s.Modify);\n}",
       {}},
      {"QString Mod(const QString& t) {\n  return QStringLiteral(\"UPDATE %1 SET A = :A WHERE ID = :OLD_ID\").arg(t);\n}\n"
       "void F() { Exec(Mod(\"T\")); }",
       {"app/x.cpp: %1(A)"}},
      {"void F() { Exec(\"UPDATE T SET A = 1 WHERE A IS NULL\"); }", {}},
      {"void F() { Exec(\"UPDATE L SET V = 1 WHERE P = :P\"); }", {}},
      {"// UPDATE T SET A = 1 WHERE ID = 2\nvoid F() { q->ExecRowStatement(u->Query(ukDelete)); }", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FoundIn("app/x.cpp", c.Code), c.Found) << c.Code;
  // The mechanism's own files are not judged.
  EXPECT_TRUE(FoundIn("core/foundation/dataset/X.cpp", "void F() { Exec(\"UPDATE T SET A = 1 WHERE ID = 2\"); }").isEmpty());
}

// Row writes an operation makes of its own columns, as "path: TABLE(SET
// columns)" (the columns sorted), each with the reason in words: which
// operation sets them and why no value read is written back.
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

// The places of the tree, each with an entry that says why its columns are
// set by its own operation; none is left without one, and no entry is stale
// (an entry whose SET list the code widened is stale and its place unlisted).
TEST(SourceRules, EveryRowWriteGoesThroughChangedColumns) {
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const QHash<QString, QStringList> keys = ReferenceKeys();
  ASSERT_GT(keys.size(), 200) << "no reference schema: CORVINA_SOURCE_DIR/db/metadata";
  QStringList found = RowWritesBesideTheMechanism(SourceFiles(), keys);
  for (const auto& [entry, reason] : cRowWritesAllowed) {
    EXPECT_TRUE(found.removeAll(QString::fromUtf8(entry)) > 0) << "allowed but no longer found: " << entry << " (" << reason << ")";
    EXPECT_GE(QString::fromUtf8(reason).split(' ', Qt::SkipEmptyParts).size(), 6) << "a reason in words: " << entry;
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << " row writes beside the mechanism:\n" << found.join('\n').toStdString();
}
