/*
 * Holds the data side of sick-leave certificates: a case list with its chain of certificates,
 * copies and duplicates, and separate editing rows with cached updates. Opening the case list
 * opens the dependent lists through data sources and AfterOpen handlers. In the editing rows a
 * field's OnValidate asks gDtMdValidate, which fills the shared ValidRslt or FErrText, and the
 * OnChange that follows copies ValidRslt into the neighbouring fields. A new certificate takes its
 * key, parent and patient from FHspShId, FHspShIdPar and FPerson, so these must be set before
 * OpenHspShEdt(-1). A new period takes its start from FItmDtBegNext, which CalcNextItmDtBeg works
 * out.
 */
#include "DMHospSheet.h"

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "GarvioProc.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "UnPerson.h"
#include "UnVarPrm.h"
#include "VarUtils.h"
#include "WaitCursor.h"

#include <functional>

namespace {

// The columns of HOSPSHEET the certificate row reads and writes.
const QStringList cHspShColumns = {
    "HSPSH_ID",          "HSPSH_ID_PAR",      "HSPSH_LEV",        "PRS_ID",
    "HSPSH_DT_REGSTR",   "HSPSH_DT_CREATE",   "HSPSH_NMB",        "HSPSH_NMB_NEXT",
    "HSPSH_PRIMARY",     "HSPSH_CD_CAUSE_DSBLTY", "HSPSH_CD_CAUSE_DSBLTY_ADD", "HSPSH_JOB_NAME",
    "HSPSH_DESTTP_ID",   "PRSCS_ID",          "HSPSH_PRS_ID_1",   "HSPSH_PRS_ID_2",
    "HSPSH_DT_WORK_BEG", "HSPSH_CD_OTHER",    "DSUN_CD_END",      "DOCT_ID_END",
    "LPU_ID_END",        "PODR_ID_END",       "HSPSHSL_DT_BEG",   "HSPSHSL_DT_END"};

// One list serves both the SELECT and the generated write statements, so a column added here is
// read and written alike.
const QStringList cHspShItmColumns = {"HSPSH_ID", "HSPSHITM_DT_BEG", "HSPSHITM_DT_END", "DOCT_ID", "MDSPC_ID",
                                      "LPU_ID",   "PODR_ID",         "DSUN_CD",         "DOCT_ID_VK"};

// The joined columns of the certificate, copy and duplicate rows.
const char* const cHspShJoined =
    "D.DOCT_CD AS DOCT_CD_END, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, "
    "L.LPU_CD AS LPU_CD_END, L.LPU_NAME AS LPU_NAME_END, "
    "P.PODR_CD_JOIN AS PODR_CD_JOIN_END, P.PODR_NAME_JOIN AS PODR_NAME_JOIN_END, "
    "(SELECT FIRST 1 G.DS_NAME_JOIN FROM DIAGNS G WHERE G.DSUN_CD = H.DSUN_CD_END) AS DS_NAME_JOIN_END, "
    "Cs.PRSCS_DT_BEG, Cs.PRSCS_DT_END, Cs.PRSCS_HIST_NMB, U.USLGRP_CD, Par.HSPSH_NMB AS HSPSH_NMB_PAR, "
    "H1.PRS_SURNAME AS PRS_SURNAME_1, H1.PRS_NAME AS PRS_NAME_1, H1.PRS_PATRONYMIC AS PRS_PATRONYMIC_1, "
    "H1.PRS_SEX AS PRS_SEX_1, P1.PRS_DT_BITH AS PRS_DT_BITH_1, F1.FAMREL_CD_HSPSH AS FAMREL_CD_HSPSH_1, "
    "H2.PRS_SURNAME AS PRS_SURNAME_2, H2.PRS_NAME AS PRS_NAME_2, H2.PRS_PATRONYMIC AS PRS_PATRONYMIC_2, "
    "H2.PRS_SEX AS PRS_SEX_2, P2.PRS_DT_BITH AS PRS_DT_BITH_2, F2.FAMREL_CD_HSPSH AS FAMREL_CD_HSPSH_2";

// GET_PERSHIST is a procedure that gets its person through its parameter, so its join condition is
// simply 1 = 1. The outer join keeps the certificate when the procedure returns no row. The
// kinship code is found through PERSPAR with the certificate's patient as PRS_CD_PAR and the
// cared-for person as PRS_CD.
const char* const cHspShJoins =
    " LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = H.DOCT_ID_END)"
    " LEFT OUTER JOIN LPU L ON (L.LPU_ID = H.LPU_ID_END)"
    " LEFT OUTER JOIN PODR P ON (P.PODR_ID = H.PODR_ID_END)"
    " LEFT OUTER JOIN PERSCURS Cs ON (Cs.PRSCS_CD = H.PRSCS_ID)"
    " LEFT OUTER JOIN USL U ON (U.USL_CD = Cs.USL_ID)"
    " LEFT OUTER JOIN HOSPSHEET Par ON (Par.HSPSH_ID = H.HSPSH_ID_PAR)"
    " LEFT OUTER JOIN PERSON P1 ON (P1.PRS_CD = H.HSPSH_PRS_ID_1)"
    " LEFT OUTER JOIN GET_PERSHIST(H.HSPSH_PRS_ID_1, CURRENT_DATE) H1 ON (1 = 1)"
    " LEFT OUTER JOIN PERSPAR PP1 ON (PP1.PRS_CD_PAR = H.PRS_ID AND PP1.PRS_CD = H.HSPSH_PRS_ID_1)"
    " LEFT OUTER JOIN FAMREL F1 ON (F1.FAMREL_ID = PP1.FAMREL_ID)"
    " LEFT OUTER JOIN PERSON P2 ON (P2.PRS_CD = H.HSPSH_PRS_ID_2)"
    " LEFT OUTER JOIN GET_PERSHIST(H.HSPSH_PRS_ID_2, CURRENT_DATE) H2 ON (1 = 1)"
    " LEFT OUTER JOIN PERSPAR PP2 ON (PP2.PRS_CD_PAR = H.PRS_ID AND PP2.PRS_CD = H.HSPSH_PRS_ID_2)"
    " LEFT OUTER JOIN FAMREL F2 ON (F2.FAMREL_ID = PP2.FAMREL_ID)";

// The columns in skip are those the caller selects from another table under the same name; leaving
// them in would put two columns of one name into the row.
QString hspShColumnList(const QStringList& skip) {
  QStringList cols;
  for (const QString& c : cHspShColumns)
    if (!skip.contains(c)) cols << QStringLiteral("H.") + c;
  return cols.join(QStringLiteral(", "));
}

// All joins are outer ones, so a half-filled period without a doctor or department is still
// returned. The order by start date is what lets other methods take the last row as the latest
// period.
QString hspShItmSelectSql() {
  QStringList cols;
  for (const QString& c : cHspShItmColumns) cols << QStringLiteral("I.") + c;
  return QStringLiteral(
             "SELECT %1, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, M.MDSPC_CD_V021, M.MDSPC_NAME, "
             "M.MDSPC_NAME_SH, L.LPU_CD, L.LPU_NAME, P.PODR_CD_JOIN, P.PODR_NAME_JOIN, "
             "(SELECT FIRST 1 G.DS_NAME_JOIN FROM DIAGNS G WHERE G.DSUN_CD = I.DSUN_CD) AS DS_NAME_JOIN, "
             "V.DOCT_CD AS DOCT_CD_VK, V.DOCT_SURNAME AS DOCT_SURNAME_VK, V.DOCT_NAME AS DOCT_NAME_VK, "
             "V.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_VK "
             "FROM HOSPSHEETITM I LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = I.DOCT_ID) "
             "LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = I.MDSPC_ID) LEFT OUTER JOIN LPU L ON (L.LPU_ID = I.LPU_ID) "
             "LEFT OUTER JOIN PODR P ON (P.PODR_ID = I.PODR_ID) LEFT OUTER JOIN DOCT V ON (V.DOCT_ID = I.DOCT_ID_VK) "
             "WHERE I.HSPSH_ID = :HSPSH_ID ORDER BY I.HSPSHITM_DT_BEG")
      .arg(cols.join(QStringLiteral(", ")));
}

QString hspShTxt(TDataSet* ds, const char* field) { return ds->FieldByName(QLatin1String(field))->AsString(); }

// A calculated text cut to its field, empty when the source is empty.
void hspShSetCalc(TDataSet* ds, const char* field, const QString& text, bool empty) {
  TField* f = ds->FieldByName(QLatin1String(field));
  f->SetAsString(empty ? QString() : text.left(f->Size()));
}

QString hspShDateTxt(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }

// A typed code: trimmed, Null when empty.
void hspShSetTextTrim(TField* f, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) f->Clear();
  else f->SetAsString(t);
}

// Diagnosis codes are stored in upper case: " j06 " becomes "J06", and blanks alone become Null.
void hspShSetTextUpper(TField* f, const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t.isEmpty()) f->Clear();
  else f->SetAsString(t);
}

// Turns an unset variant into a proper Null before it reaches a field; a filled value passes
// through unchanged.
QVariant hspShOrNull(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }

}  // namespace

// Pairs of stored code and shown text. The list is built at the first call and lives until the
// program ends, so callers may keep the reference.
const THspShCodeLst& HspShCauseLst() {
  static const THspShCodeLst lst = {
      {"01", "01, Заболевание"},
      {"02", "02, Травма"},
      {"03", "03, Карантин"},
      {"04", "04, Несчастный случай на производстве или его последствия"},
      {"05", "05, Отпуск по беременности и родам"},
      {"06", "06, Протезирование в стационаре"},
      {"07", "07, Профессиональное заболевание или его обострение"},
      {"08", "08, Долечивание в санатории"},
      {"09", "09, Уход за больным членом семьи"},
      {"10", "10, Иное состояние (отравление, проведение манипуляций и др.)"},
      {"11", "11, Заболевание, указанное в п.1 Перечня социально-значимых заболеваний"},
      {"12", "12, В случае заболевания ребенка, включенного в перечень заболеваний, определяемый "
             "Минздравсоцразвития России"},
      {"13", "13, Ребенок-инвалид"},
      {"14", "14, *Поствакцинальное осложнение или злкачественное новообразование у ребенка"},
      {"15", "15, *ВИЧ-инфицированный ребенок"},
  };
  return lst;
}

// The first pair is empty, so that "no additional code" can be chosen. Code 020 also shortens the
// period proposed by HspShItmEdtNewRecord.
const THspShCodeLst& HspShCauseAddLst() {
  static const THspShCodeLst lst = {
      {"", ""},
      {"017", "017, При лечении в специализированном санатории"},
      {"018", "018, При санаторно-курортном лечении в связи с несчастным случаем на производстве в период "
              "временной нетрудоспособности"},
      {"019", "019, При лечении в клинике научно-исследовательского учреждения"},
      {"020", "020, При дополнительном отпуске по беременности и родам"},
      {"021", "021, При заболевании или ьравме, наступившей вследствии алкогольного, наркотического, "
              "токсического опъянения "},
  };
  return lst;
}

// Starts with an empty pair for "nothing chosen". Code 31 is the one HspShEdtBeforePost ties to
// the number of the continuation.
const THspShCodeLst& HspShOtherLst() {
  static const THspShCodeLst lst = {
      {"", ""},
      {"31", "31, Продолжает болеть"},
      {"32", "32, Установлена инвалидность"},
      {"33", "33, Изменена группа инвалидности"},
      {"34", "34, Умер"},
      {"35", "35,Отказ от проведения медико-социальной экспертизы"},
      {"36", "36, Явился трудоспособным"},
      {"37", "37, Долечивание"},
  };
  return lst;
}

// A new certificate starts with 1, while the query for copies supplies a constant 0.
const THspShCodeLst& HspShDestTpLst() {
  static const THspShCodeLst lst = {{"0", "По совместительству "}, {"1", "Основное"}, {"2", "Служба занятости"}};
  return lst;
}

// Compares the trimmed code, so "09 " read from a padded column counts as 09. An empty cause gives
// false.
bool HspShCauseAllowsCare(const QString& cause) {
  static const QStringList codes = {"09", "12", "13", "14", "15"};
  return codes.contains(cause.trimmed());
}

TDtMdHospSheet::TDtMdHospSheet(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FHspShIdPar(VarNull()) {
  // Both ends of the range start at today, so a range exists before anyone chooses one.
  FDtBeg = FDtEnd = Today();
  auto query = [this](const char* name) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    return q;
  };
  // Cached updates keep posted rows in memory until they are applied; the update object holds the
  // statements that then write them.
  auto update = [this](TIBQuery* q) {
    auto* u = new TIBUpdateSQL(this);
    q->SetUpdateObject(u);
    q->SetCachedUpdates(true);
    return u;
  };
  IBqryHspShSl = query("IBqryHspShSl");
  dSrcHspShSl = new TDataSource(IBqryHspShSl);
  // The second half of the union leaves out the first certificate's own key, otherwise it would be
  // listed twice if the procedure returned it. A union is sorted by position: 2 is the creation
  // date and 8 the level, so a column inserted earlier in the list shifts the sort.
  IBqryHspSh = query("IBqryHspSh");
  // The case's first certificate and every certificate GET_HSPSH_CHILD
  // returns for it, each reached by its key (a test of the key against the
  // procedure's rows would read every certificate at each row moved to).
  IBqryHspSh->SetSQL(QStringLiteral(
      "SELECT H.HSPSH_ID, H.HSPSH_DT_CREATE, H.HSPSH_NMB, H.HSPSH_PRIMARY, H.HSPSH_NMB_NEXT, H.HSPSH_CD_CAUSE_DSBLTY, "
      "H.HSPSH_CD_CAUSE_DSBLTY_ADD, H.HSPSH_LEV, H.HSPSH_DT_WORK_BEG FROM HOSPSHEET H WHERE H.HSPSH_ID = :HSPSH_ID "
      "UNION ALL "
      "SELECT H.HSPSH_ID, H.HSPSH_DT_CREATE, H.HSPSH_NMB, H.HSPSH_PRIMARY, H.HSPSH_NMB_NEXT, H.HSPSH_CD_CAUSE_DSBLTY, "
      "H.HSPSH_CD_CAUSE_DSBLTY_ADD, H.HSPSH_LEV, H.HSPSH_DT_WORK_BEG FROM GET_HSPSH_CHILD(:HSPSH_ID) C "
      "INNER JOIN HOSPSHEET H ON (H.HSPSH_ID = C.HSPSH_ID) WHERE C.HSPSH_ID <> :HSPSH_ID "
      "ORDER BY 2, 8"));
  // The data source supplies :HSPSH_ID from the current case, so the chain follows the cursor of
  // the case list.
  IBqryHspSh->SetDataSource(dSrcHspShSl);
  // Anything other than 1 in HSPSH_PRIMARY, Null included, is shown as a continuation.
  IBqryHspSh->AddField(QStringLiteral("C_HSPSH_KIND"), ftString, 16, fkCalculated);
  IBqryHspSh->OnCalcFields = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("C_HSPSH_KIND"))
        ->SetAsString(ds->FieldByName(QStringLiteral("HSPSH_PRIMARY"))->AsInteger() == 1 ? QStringLiteral("Первичный")
                                                                                        : QStringLiteral("Продолжение"));
  };
  dSrcHspSh = new TDataSource(IBqryHspSh);
  IBqryHspShCopy = query("IBqryHspShCopy");
  IBqryHspShCopy->SetSQL(QStringLiteral(
      "SELECT HSPSH_ID, HSPSH_NMB, HSPSH_JOB_NAME FROM HOSPSHEETCOPY WHERE HSPSH_ID = :HSPSH_ID ORDER BY HSPSH_NMB"));
  // Copies hang on the current certificate of the chain, not on the case, so the same case can
  // show different copies as the cursor moves.
  IBqryHspShCopy->SetDataSource(dSrcHspSh);
  IBqryHspShDubl = query("IBqryHspShDubl");
  IBqryHspShDubl->SetSQL(
      QStringLiteral("SELECT HSPSH_ID, HSPSH_NMB FROM HOSPSHEETDUBL WHERE HSPSH_ID = :HSPSH_ID ORDER BY HSPSH_NMB"));
  IBqryHspShDubl->SetDataSource(dSrcHspSh);
  // Opening the case list opens the chain, the chain its copies and duplicates.
  IBqryHspShSl->AfterOpen = [this](TDataSet*) { IBqryHspSh->Open(); };
  // Details are closed before their master, in the reverse of the opening order.
  IBqryHspShSl->BeforeClose = [this](TDataSet*) { IBqryHspSh->Close(); };
  IBqryHspSh->AfterOpen = [this](TDataSet*) {
    IBqryHspShCopy->Open();
    IBqryHspShDubl->Open();
  };
  IBqryHspSh->BeforeClose = [this](TDataSet*) {
    IBqryHspShCopy->Close();
    IBqryHspShDubl->Close();
  };

  // An empty skip list: here all the certificate's columns come from HOSPSHEET itself. The joined
  // columns follow them for display.
  IBqryHspShEdt = query("IBqryHspShEdt");
  IBqryHspShEdt->SetSQL(QStringLiteral("SELECT %1, %2 FROM HOSPSHEET H%3 WHERE H.HSPSH_ID = :HSPSH_ID")
                            .arg(hspShColumnList({}), QLatin1String(cHspShJoined), QLatin1String(cHspShJoins)));
  IBUpdHspSh = update(IBqryHspShEdt);
  // Just the columns of HOSPSHEET are named here, with HSPSH_ID as the key, so the joined names
  // and descriptions in the same row are never part of a write.
  UpdateSqlSetStatements(IBUpdHspSh, QStringLiteral("HOSPSHEET"), cHspShColumns, {QStringLiteral("HSPSH_ID")});
  // The certificate is written by HspShUpdateRecord. Setting uaApplied afterwards tells the query
  // that the row is done; if the method throws, that line is not reached and the row does not
  // count as written.
  IBqryHspShEdt->OnUpdateRecord = [this](TDataSet*, TUpdateKind kind, TUpdateAction& action) {
    HspShUpdateRecord(int(kind));
    action = uaApplied;
  };
  IBqryHspShEdt->OnNewRecord = [this](TDataSet*) { HspShEdtNewRecord(); };
  IBqryHspShEdt->BeforePost = [this](TDataSet* ds) { HspShEdtBeforePost(ds); };
  // The field rules are attached first, then the periods of the same certificate are opened, so
  // the two editing rows are always opened together.
  IBqryHspShEdt->AfterOpen = [this](TDataSet* ds) {
    HspShEdtAfterOpen(ds);
    OpenItmEdt(ds->FieldValue(QStringLiteral("HSPSH_ID")));
  };
  // Counterpart of AfterOpen: the periods must not stay open for a certificate that is gone.
  IBqryHspShEdt->BeforeClose = [this](TDataSet*) { IBqryHspShItmEdt->Close(); };

  IBqryHspShItmEdt = query("IBqryHspShItmEdt");
  IBqryHspShItmEdt->SetSQL(hspShItmSelectSql());
  IBUpdHspShItm = update(IBqryHspShItmEdt);
  // The start date is part of a period's key, so a changed start has to be matched by its old
  // value when the row is written.
  UpdateSqlSetStatements(IBUpdHspShItm, QStringLiteral("HOSPSHEETITM"), cHspShItmColumns,
                         {QStringLiteral("HSPSH_ID"), QStringLiteral("HSPSHITM_DT_BEG")});
  IBqryHspShItmEdt->OnNewRecord = [this](TDataSet*) { HspShItmEdtNewRecord(); };
  IBqryHspShItmEdt->BeforePost = [this](TDataSet*) { HspShItmEdtBeforePost(); };
  IBqryHspShItmEdt->AfterOpen = [this](TDataSet*) { HspShItmEdtAfterOpen(); };
  IBqryHspShItmEdt->OnCalcFields = [this](TDataSet*) { HspShItmEdtCalcFields(); };

  // A copy row: the certificate's columns with the copy's number and employer.
  IBqryHspShCopyEdt = query("IBqryHspShCopyEdt");
  // Number and employer come from HOSPSHEETCOPY, which is why the three names are skipped in the
  // certificate's own list. The certificate's number stays available as HSPSH_NMB_MAIN.
  IBqryHspShCopyEdt->SetSQL(
      QStringLiteral("SELECT %1, Cp.HSPSH_NMB, Cp.HSPSH_JOB_NAME, CAST(0 AS SMALLINT) AS HSPSH_DESTTP_ID, "
                     "H.HSPSH_NMB AS HSPSH_NMB_MAIN, %2 FROM HOSPSHEETCOPY Cp "
                     "INNER JOIN HOSPSHEET H ON (H.HSPSH_ID = Cp.HSPSH_ID)%3 "
                     "WHERE (Cp.HSPSH_ID = :HSPSH_ID) AND (Cp.HSPSH_NMB = :HSPSH_NMB)")
          .arg(hspShColumnList({"HSPSH_NMB", "HSPSH_JOB_NAME", "HSPSH_DESTTP_ID"}), QLatin1String(cHspShJoined),
               QLatin1String(cHspShJoins)));
  IBUpdHspShCopy = update(IBqryHspShCopyEdt);
  // The key includes the copy's number, since one certificate may have several copies. The
  // remaining columns of the row belong to HOSPSHEET and are not written from here.
  UpdateSqlSetStatements(IBUpdHspShCopy, QStringLiteral("HOSPSHEETCOPY"),
                         {QStringLiteral("HSPSH_ID"), QStringLiteral("HSPSH_NMB"), QStringLiteral("HSPSH_JOB_NAME")},
                         {QStringLiteral("HSPSH_ID"), QStringLiteral("HSPSH_NMB")});
  IBqryHspShCopyEdt->BeforePost = [this](TDataSet* ds) { CopyDublBeforePost(ds); };
  IBqryHspShCopyEdt->AfterOpen = [this](TDataSet* ds) { HspShEdtAfterOpen(ds); };

  IBqryHspShDublEdt = query("IBqryHspShDublEdt");
  // A duplicate differs from its certificate in the number alone, so HSPSH_NMB is the one column
  // skipped and taken from HOSPSHEETDUBL.
  IBqryHspShDublEdt->SetSQL(QStringLiteral("SELECT %1, Db.HSPSH_NMB, %2 FROM HOSPSHEETDUBL Db "
                                           "INNER JOIN HOSPSHEET H ON (H.HSPSH_ID = Db.HSPSH_ID)%3 "
                                           "WHERE (Db.HSPSH_ID = :HSPSH_ID) AND (Db.HSPSH_NMB = :HSPSH_NMB)")
                                .arg(hspShColumnList({"HSPSH_NMB"}), QLatin1String(cHspShJoined),
                                     QLatin1String(cHspShJoins)));
  IBupdHspShDubl = update(IBqryHspShDublEdt);
  IBupdHspShDubl->SetInsertSQL(
      QStringLiteral("insert into HOSPSHEETDUBL (HSPSH_ID, HSPSH_NMB) values (:HSPSH_ID, :HSPSH_NMB)"));
  // Both columns form the key and both can be edited, so the row is found by its OLD_ values and
  // given the new ones.
  IBupdHspShDubl->SetModifySQL(QStringLiteral(
      "update HOSPSHEETDUBL set HSPSH_ID = :HSPSH_ID, HSPSH_NMB = :HSPSH_NMB where (HSPSH_ID = :OLD_HSPSH_ID) and "
      "(HSPSH_NMB = :OLD_HSPSH_NMB)"));
  IBupdHspShDubl->SetDeleteSQL(
      QStringLiteral("delete from HOSPSHEETDUBL where (HSPSH_ID = :OLD_HSPSH_ID) and (HSPSH_NMB = :OLD_HSPSH_NMB)"));
  IBupdHspShDubl->SetRefreshSQL(QStringLiteral(
      "Select HSPSH_ID, HSPSH_NMB from HOSPSHEETDUBL where (HSPSH_ID = :HSPSH_ID) and (HSPSH_NMB = :HSPSH_NMB)"));
  IBqryHspShDublEdt->BeforePost = [this](TDataSet* ds) { CopyDublBeforePost(ds); };
  IBqryHspShDublEdt->AfterOpen = [this](TDataSet* ds) { HspShEdtAfterOpen(ds); };

  // The three rows share the joined columns the calculation reads, so one handler serves them all.
  // The size of 80 is also the length at which hspShSetCalc cuts the text.
  for (TIBQuery* q : {IBqryHspShEdt, IBqryHspShCopyEdt, IBqryHspShDublEdt}) {
    for (const char* f : {"C_DOCT_DESCR_END", "C_LPU_DESCR_END", "C_PRSCS_DESCR", "C_PRS_DESCR_1", "C_PRS_DESCR_2"})
      q->AddField(QLatin1String(f), ftString, 80, fkCalculated);
    q->OnCalcFields = [this](TDataSet* ds) { HspShEdtCalcFields(ds); };
  }
  for (const char* f : {"C_DOCT_DESCR", "C_DOCT_DESCR_VK", "C_MDSPC_DESCR", "C_LPU_DESCR"})
    IBqryHspShItmEdt->AddField(QLatin1String(f), ftString, 80, fkCalculated);
  IBqryHspShItmEdt->AddField(QStringLiteral("C_DAY_CNT"), ftInteger, 0, fkCalculated);
  // A server error while writing aborts the write and goes to the application's handler.
  for (TIBQuery* q : {IBqryHspShItmEdt, IBqryHspShCopyEdt, IBqryHspShDublEdt})
    q->OnUpdateError = [](TDataSet*, const std::exception&, TUpdateKind, TUpdateAction& action) { action = uaFail; };

  FQry = new TDtMdQry(this, dtMdObj);
  // These three calls work on the module as a whole, so they stand after the creation of all its
  // queries. Reading then uses the read transaction and applied updates the write transaction.
  DtMdSetDatabase(this, dtMdObj->Database());
  DtMdSetTransaction(this, dtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, dtMdObj->IBTrWrite());
}

TDtMdHospSheet::~TDtMdHospSheet() {
  // Closing the certificate row also closes its periods, and closing the case list closes the
  // chain with its copies and duplicates, through the BeforeClose handlers.
  for (TIBQuery* q : {IBqryHspShDublEdt, IBqryHspShCopyEdt, IBqryHspShEdt, IBqryHspShSl}) q->Close();
  // The details let go of their masters before the sources go.
  for (TIBQuery* q : {IBqryHspShCopy, IBqryHspShDubl, IBqryHspSh}) q->SetDataSource(nullptr);
  delete dSrcHspSh;
  delete dSrcHspShSl;
}

// Without a person object the answer is a silent false; a failed load shows the person's own error
// text. The names are taken as of the working date, or today when gPrivVar is not there.
bool TDtMdHospSheet::PointPersonAt(int prsId) {
  if (!FPerson) return false;
  // Loaded each time, also for the same patient: the register may have corrected his names.
  FPerson->SetId(prsId);
  if (FPerson->LoadOnDate(gPrivVar ? gPrivVar->DtWork : Today())) return true;
  ShowErrorMsg(FPerson->LastError());
  return false;
}

// ---- the case list -----------------------------------------------------------

bool TDtMdHospSheet::OpenHspShSlLst(const QVariant& prsId, const QDate& dtBeg, const QDate& dtEnd) {
  TWaitCursor wait;
  // A given patient wins over the dates: the list then holds all his cases and the range is not
  // used for filtering.
  const bool byPrs = !VarIsClear(prsId);
  const QString filter = byPrs ? QStringLiteral("(HspSh.PRS_ID = :PRS_ID)")
                               : QStringLiteral("(HspSh.HSPSHSL_DT_BEG BETWEEN :DT_BEG AND :DT_END)");
  // A case is a certificate without a parent. The inner join to the earliest period supplies the
  // opening doctor and diagnosis, and it also means that a certificate with no period at all is
  // not listed. Closing data comes from the certificate itself and may be empty.
  const QString sql = QStringLiteral(
      "SELECT HspSh.HSPSH_ID, HspSh.PRS_ID, HspSh.HSPSHSL_DT_BEG, HspSh.HSPSHSL_DT_END, HspSh.DSUN_CD_END, "
      "Itm.DSUN_CD AS DSUN_CD_BEG, HspSh.HSPSH_CD_CAUSE_DSBLTY, HspSh.HSPSH_CD_CAUSE_DSBLTY_ADD, "
      "PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC, PrsHist.PRS_SEX, Prs.PRS_DT_BITH, "
      "DBeg.DOCT_CD AS DOCT_CD_BEG, DBeg.DOCT_SURNAME AS DOCT_SURNAME_BEG, DBeg.DOCT_NAME AS DOCT_NAME_BEG, "
      "DBeg.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_BEG, DEnd.DOCT_CD AS DOCT_CD_END, DEnd.DOCT_SURNAME AS DOCT_SURNAME_END, "
      "DEnd.DOCT_NAME AS DOCT_NAME_END, DEnd.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_END "
      "FROM HOSPSHEET HspSh INNER JOIN PERSON Prs ON (Prs.PRS_CD = HspSh.PRS_ID) "
      "INNER JOIN HOSPSHEETITM Itm ON ((Itm.HSPSH_ID = HspSh.HSPSH_ID) AND (Itm.HSPSHITM_DT_BEG = "
      "(SELECT MIN(I2.HSPSHITM_DT_BEG) FROM HOSPSHEETITM I2 WHERE I2.HSPSH_ID = HspSh.HSPSH_ID))) "
      "LEFT OUTER JOIN GET_PERSHIST(HspSh.PRS_ID, CURRENT_DATE) PrsHist ON (1 = 1) "
      "LEFT OUTER JOIN DOCT DBeg ON (DBeg.DOCT_ID = Itm.DOCT_ID) "
      "LEFT OUTER JOIN DOCT DEnd ON (DEnd.DOCT_ID = HspSh.DOCT_ID_END) "
      "WHERE (HspSh.HSPSH_ID_PAR IS NULL) AND %1 "
      "ORDER BY HspSh.HSPSHSL_DT_BEG, PrsHist.PRS_SURNAME, PrsHist.PRS_NAME, PrsHist.PRS_PATRONYMIC").arg(filter);
  try {
    TIBQuery* q = IBqryHspShSl;
    q->Close();
    q->SetSQL(sql);
    if (byPrs) {
      // A value that is not a number becomes -1 rather than raising an error.
      q->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(int(VarToIntDef(prsId, -1)));
    } else {
      q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dtBeg);
      q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(dtEnd);
    }
    // The query object is reused for each list, so the extra fields and their handlers are added
    // at the first opening only; adding them again would repeat the names.
    if (!q->FindField(QStringLiteral("C_PRS_DESCR"))) {
      q->AddField(QStringLiteral("C_PRS_DESCR"), ftString, 200, fkCalculated);
      q->AddField(QStringLiteral("C_DOCT_DESCR_BEG"), ftString, 140, fkCalculated);
      q->AddField(QStringLiteral("C_DOCT_DESCR_END"), ftString, 140, fkCalculated);
      q->AddField(QStringLiteral("C_HSPSHSL_DAY_CNT"), ftInteger, 0, fkCalculated);
      q->OnCalcFields = [](TDataSet* ds) {
        auto t = [ds](const char* f) { return hspShTxt(ds, f); };
        ds->FieldByName(QStringLiteral("C_PRS_DESCR"))
            ->SetAsString(QStringLiteral("%1, %2 %3 %4, %5, %6")
                              .arg(t("PRS_ID"), t("PRS_SURNAME"), t("PRS_NAME"), t("PRS_PATRONYMIC"), t("PRS_SEX"),
                                   hspShDateTxt(ds->FieldValue(QStringLiteral("PRS_DT_BITH")))));
        // The same three name columns exist for the opening and the closing doctor, told apart by
        // suffix. An empty doctor code gives an empty text instead of bare commas.
        for (const char* sfx : {"BEG", "END"}) {
          const QString s = QLatin1String(sfx);
          const QString cd = ds->FieldByName("DOCT_CD_" + s)->AsString();
          ds->FieldByName("C_DOCT_DESCR_" + s)
              ->SetAsString(cd.isEmpty() ? QString()
                                         : QStringLiteral("%1, %2 %3 %4")
                                               .arg(cd, ds->FieldByName("DOCT_SURNAME_" + s)->AsString(),
                                                    ds->FieldByName("DOCT_NAME_" + s)->AsString(),
                                                    ds->FieldByName("DOCT_PATRONYMIC_" + s)->AsString()));
        }
        const QVariant beg = ds->FieldValue(QStringLiteral("HSPSHSL_DT_BEG"));
        const QVariant end = ds->FieldValue(QStringLiteral("HSPSHSL_DT_END"));
        TField* cnt = ds->FieldByName(QStringLiteral("C_HSPSHSL_DAY_CNT"));
        // Both end days count: 01.03 to 10.03 is 9 days apart and gives 10. With either date
        // missing the field is left Null, not 0.
        if (VarIsClear(beg) || VarIsClear(end)) cnt->Clear();
        else cnt->SetAsInteger(int(beg.toDate().daysTo(end.toDate())) + 1);
      };
      // Both diagnosis codes shown with the dot after the rubric.
      for (const char* f : {"DSUN_CD_BEG", "DSUN_CD_END"}) {
        TField* fld = q->AddField(QLatin1String(f), ftString, 7);
        // Changes the shown text alone; the field keeps the code as stored, so comparisons and
        // copies still see it without the dot.
        fld->OnGetText = [](TField* s, QString& text, bool) { text = DgnsCdDotted(s->AsString()); };
      }
    }
    q->Open();
    for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC"}) q->FieldByName(QLatin1String(f))->SetSize(40);
    // The filter is remembered only after a successful opening, so after an error these fields
    // still describe the last list that could be read.
    FSlPrsId = byPrs ? prsId : VarNull();
    FSlDtBeg = dtBeg;
    FSlDtEnd = dtEnd;
    return true;
  } catch (const std::exception& e) {
    // The list is closed before the error is reported, so no partly opened data stays behind the
    // message.
    IBqryHspShSl->Close();
    AppHandleException(this, e);
    return false;
  }
}

int TDtMdHospSheet::GetHspShSlCount(const QVariant& prsId, const QDate& dtBeg, const QDate& dtEnd) {
  TWaitCursor wait;
  // Chooses between patient and range in the same way as OpenHspShSlLst, so the parameters set
  // below must match the condition put into the text.
  const bool byPrs = !VarIsClear(prsId);
  try {
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    // Continuations have a parent and are not counted, so a case with three certificates counts
    // once.
    q->SetSQL(QStringLiteral("SELECT COUNT(DISTINCT HSPSH_ID) FROM HOSPSHEET HspSh WHERE (HSPSH_ID_PAR IS NULL)%1")
                  .arg(byPrs ? QStringLiteral(" AND (PRS_ID = :PRS_ID)")
                             : QStringLiteral(" AND (HSPSHSL_DT_BEG BETWEEN :DT_BEG AND :DT_END)")));
    if (byPrs) {
      q->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(int(VarToIntDef(prsId, -1)));
    } else {
      q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(dtBeg);
      q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(dtEnd);
    }
    q->Open();
    const int n = q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
    q->Close();
    return n;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    // An error also gives 0, after it has been shown; a caller cannot tell it from an empty
    // result.
    return 0;
  }
}

// ---- opening the editing rows ------------------------------------------------

void TDtMdHospSheet::OpenItmEdt(const QVariant& hspShId) {
  TIBQuery* q = IBqryHspShItmEdt;
  q->Close();
  q->ParamByName(QStringLiteral("HSPSH_ID")).SetAsVariant(hspShId);
  q->Open();
  // Going to the end makes the query fetch all rows, so that RecordCount is the full number of
  // periods. It also leaves the cursor on the latest one.
  q->Last();
  FItmCount = short(q->RecordCount());
}

// A key of -1 means a new certificate: the query is opened with a key that is expected to match
// nothing, and the appended row is then filled by HspShEdtNewRecord. AfterOpen has attached the
// field rules by that time, so they already apply to the values set there.
bool TDtMdHospSheet::OpenHspShEdt(int hspShId) {
  try {
    TIBQuery* q = IBqryHspShEdt;
    q->Close();
    q->ParamByName(QStringLiteral("HSPSH_ID")).SetAsInteger(hspShId);
    q->Open();
    if (hspShId == -1) q->Append();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// A copy or duplicate row of the certificate by its number, with the periods.
bool TDtMdHospSheet::OpenNmbEdt(TIBQuery* q, int hspShId, const QString& nmb) {
  try {
    q->Close();
    q->ParamByName(QStringLiteral("HSPSH_ID")).SetAsInteger(hspShId);
    q->ParamByName(QStringLiteral("HSPSH_NMB")).SetAsString(nmb);
    q->Open();
    // The AfterOpen of these two queries does not open the periods, unlike that of the certificate
    // row, so it is done here. The periods are those of the certificate, since copies and
    // duplicates have none of their own.
    OpenItmEdt(hspShId);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// The number belongs to the key, so the caller passes the number as it is stored now, not a newly
// typed one.
bool TDtMdHospSheet::OpenCopyEdt(int hspShId, const QString& nmb) { return OpenNmbEdt(IBqryHspShCopyEdt, hspShId, nmb); }

bool TDtMdHospSheet::OpenDublEdt(int hspShId, const QString& nmb) { return OpenNmbEdt(IBqryHspShDublEdt, hspShId, nmb); }

// The periods are closed along with it by the BeforeClose handler.
void TDtMdHospSheet::CloseHspShEdt() { IBqryHspShEdt->Close(); }

// The periods are closed explicitly, because a copy can be open without the certificate row whose
// BeforeClose would do it.
void TDtMdHospSheet::CloseCopyEdt() {
  IBqryHspShEdt->Close();
  IBqryHspShItmEdt->Close();
  IBqryHspShCopyEdt->Close();
}

void TDtMdHospSheet::CloseDublEdt() {
  IBqryHspShEdt->Close();
  IBqryHspShItmEdt->Close();
  IBqryHspShDublEdt->Close();
}

// ---- field rules ------------------------------------------------------------

void TDtMdHospSheet::Refuse(bool ok) {
  // The check has already put its text into FErrText. Throwing from OnValidate keeps the new value
  // out of the field, and OnChange does not run.
  if (!ok) throw Exception(FErrText);
}

// Runs after each opening of a certificate, copy or duplicate row. The last two get the field
// sizes and nothing more, because their certificate columns are for display; the checks below are
// attached to the certificate row alone.
void TDtMdHospSheet::HspShEdtAfterOpen(TDataSet* ds) {
  for (const char* f : {"PRS_SURNAME_1", "PRS_NAME_1", "PRS_PATRONYMIC_1", "PRS_SURNAME_2", "PRS_NAME_2",
                        "PRS_PATRONYMIC_2"})
    ds->FieldByName(QLatin1String(f))->SetSize(40);
  ds->FieldByName(QStringLiteral("PRSCS_HIST_NMB"))->SetSize(48);
  if (ds != IBqryHspShEdt) return;
  TDtMdValidate* v = gDtMdValidate;
  // Pairs a check with what follows from it. ValidRslt is one object for all fields, so a change
  // handler must use it straight away, and one that sets another checked field must first copy out
  // whatever it still needs.
  auto rule = [this](TField* f, std::function<bool(const QVariant&)> check, std::function<void(TDataSet*)> change) {
    f->OnValidate = [this, check](TField* s) { Refuse(check(s->Value())); };
    if (change) f->OnChange = [change](TField* s) { change(s->DataSet()); };
  };
  auto fld = [ds](const char* name) { return ds->FieldByName(QLatin1String(name)); };
  // Typed text is trimmed before the check sees it, and blanks alone count as no value.
  fld("HSPSH_CD_CAUSE_DSBLTY_ADD")->OnSetText = hspShSetTextTrim;
  fld("DOCT_CD_END")->OnSetText = hspShSetTextTrim;
  fld("PODR_CD_JOIN_END")->OnSetText = hspShSetTextTrim;
  fld("DSUN_CD_END")->OnSetText = hspShSetTextUpper;
  // The doctor is entered by code and stored by DOCT_ID_END, so the change handler keeps the key
  // and the names in step with the code. Clearing the code clears them too; ValidRslt is not
  // consulted then, as it may hold an earlier doctor.
  rule(fld("DOCT_CD_END"), [this, v](const QVariant& c) { return v->ValidateDoctCd(c, false, 1, ValidRslt, FErrText); },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("DOCT_CD_END"))->IsNull();
         d->FieldByName(QStringLiteral("DOCT_ID_END"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctId));
         d->FieldByName(QStringLiteral("DOCT_SURNAME"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctSurname));
         d->FieldByName(QStringLiteral("DOCT_NAME"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctName));
         d->FieldByName(QStringLiteral("DOCT_PATRONYMIC"))
             ->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctPatronymic));
       });
  // The name shown beside the diagnosis follows the code, and an emptied code empties it.
  rule(fld("DSUN_CD_END"), [this, v](const QVariant& c) { return v->ValidateDgnsCd(c, false, ValidRslt, FErrText); },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("DSUN_CD_END"))->IsNull();
         d->FieldByName(QStringLiteral("DS_NAME_JOIN_END"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DsNameJoin));
       });
  // A department code is looked up within the organisation now in LPU_ID_END, so the organisation
  // has to be set first; with none set the check gets -1.
  rule(fld("PODR_CD_JOIN_END"),
       [this, v, ds](const QVariant& c) {
         return v->ValidatePodrCd(int(VarToIntDef(ds->FieldValue(QStringLiteral("LPU_ID_END")), -1)), c, false,
                                  ValidRslt, FErrText);
       },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("PODR_CD_JOIN_END"))->IsNull();
         d->FieldByName(QStringLiteral("PODR_ID_END"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.PodrId));
         d->FieldByName(QStringLiteral("PODR_NAME_JOIN_END"))
             ->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.PodrNameJoin));
       });
  TField* lpu = fld("LPU_ID_END");
  // An empty organisation is allowed, so the check is made for a filled field only.
  lpu->OnValidate = [](TField* f) {
    if (!f->IsNull()) GarvioValidateLPU(f->AsInteger());
  };
  lpu->OnChange = [](TField* f) {
    TDataSet* d = f->DataSet();
    const bool none = f->IsNull();
    // Code and name come from the program's own parameters, not from a query by the key.
    d->FieldByName(QStringLiteral("LPU_CD_END"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUCd.Get()));
    d->FieldByName(QStringLiteral("LPU_NAME_END"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUName.Get()));
  };
  TField* cs = fld("PRSCS_ID");
  cs->OnValidate = [this](TField* f) { PrsCsValidate(f); };
  cs->OnChange = [this](TField* f) { PrsCsChange(f); };
  fld("HSPSH_DT_WORK_BEG")->OnChange = [this](TField* f) { DtWorkBegChange(f); };
  // The two cared-for persons share their rules. The handler keeps n by value, since it runs long
  // after this loop has ended.
  for (int n = 1; n <= 2; ++n) {
    TField* p = ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_%1").arg(n));
    p->OnValidate = [this, v](TField* f) {
      Refuse(v->ValidatePrsCd(f->Value(), false, QStringLiteral("Пациент по уходу"), ValidRslt, FErrText));
    };
    p->OnChange = [this, n](TField* f) { CarePrsChange(f, n); };
  }
}

// Checks the course against the certificate's patient, then fetches the service group that
// PrsCsChange needs and ValidRslt is not asked for.
void TDtMdHospSheet::PrsCsValidate(TField* f) {
  const int prsId = int(VarToIntDef(IBqryHspShEdt->FieldValue(QStringLiteral("PRS_ID")), -1));
  Refuse(gDtMdValidate->ValidatePrsCsCd(f->Value(), false, prsId, ValidRslt, FErrText));
  // Reset before the test for an empty field, so that a removed course does not leave the previous
  // group behind.
  PrsCsUslGrpCd = VarNull();
  if (f->IsNull()) return;
  TIBQuery* q = FQry->IBqryRead2();
  q->Close();
  q->SetSQL(QStringLiteral("SELECT U.USLGRP_CD FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) "
                           "WHERE (PrsCs.PRSCS_CD = :PRSCS_CD)"));
  q->ParamByName(QStringLiteral("PRSCS_CD")).SetAsInteger(f->AsInteger());
  q->Open();
  if (!q->IsEmpty()) PrsCsUslGrpCd = q->Field(0)->Value();
  q->Close();
}

// A chosen course dates the certificate and makes its one period.
void TDtMdHospSheet::PrsCsChange(TField* f) {
  TDataSet* d = IBqryHspShEdt;
  auto set = [d](const char* name, const QVariant& v) { d->FieldByName(QLatin1String(name))->SetValue(v); };
  // Removing the course empties its three display fields. The dates and periods it once supplied
  // stay as they are, since the user may have changed them.
  if (f->IsNull()) {
    set("PRSCS_HIST_NMB", VarNull());
    set("PRSCS_DT_BEG", VarNull());
    set("PRSCS_DT_END", VarNull());
    return;
  }
  set("PRSCS_HIST_NMB", hspShOrNull(ValidRslt.PrsCsHistNmb));
  set("PRSCS_DT_BEG", hspShOrNull(ValidRslt.PrsCsDtBeg));
  set("PRSCS_DT_END", hspShOrNull(ValidRslt.PrsCsDtEnd));
  set("USLGRP_CD", hspShOrNull(PrsCsUslGrpCd));
  // Copied before any date is set: HSPSH_DT_WORK_BEG below fires DtWorkBegChange, which can run
  // the diagnosis and doctor checks and so write into ValidRslt again. For a course from 03.05 to
  // 14.05 registration is 14.05 and return to work 15.05; creation is 14.05 for service group 1
  // and 03.05 for other groups.
  const QVariant beg = hspShOrNull(ValidRslt.PrsCsDtBeg), end = hspShOrNull(ValidRslt.PrsCsDtEnd);
  set("HSPSH_DT_REGSTR", end);
  set("HSPSH_DT_CREATE", VarToIntDef(PrsCsUslGrpCd, -1) == 1 ? end : beg);
  set("HSPSH_DT_WORK_BEG", VarIsClear(end) ? VarNull() : QVariant(end.toDate().addDays(1)));
  TIBQuery* itm = IBqryHspShItmEdt;
  if (!itm->Active()) return;
  // An unfinished edit is dropped, as all the existing periods are about to be deleted anyway.
  DataSetCancelEdit(itm);
  itm->First();
  while (!itm->IsEmpty()) itm->Delete();
  // Append runs HspShItmEdtNewRecord, which reads this start date. For cause 05 it would also
  // propose an end date, so both dates are set explicitly afterwards.
  FItmDtBegNext = beg.toDate();
  itm->Append();
  itm->FieldByName(QStringLiteral("HSPSHITM_DT_BEG"))->SetValue(beg);
  itm->FieldByName(QStringLiteral("HSPSHITM_DT_END"))->SetValue(end);
  itm->Post();
  // The count is kept in step by hand, because OpenItmEdt sets it only when the periods are
  // opened.
  FItmCount = short(itm->RecordCount());
}

// Closing: the diagnosis and the doctor of the last period when not given.
void TDtMdHospSheet::DtWorkBegChange(TField* f) {
  // Removing the date undoes nothing: a diagnosis or doctor filled in earlier stays.
  if (f->IsNull()) return;
  TIBQuery* itm = IBqryHspShItmEdt;
  if (!itm->Active() || itm->IsEmpty()) return;
  // A period still being typed is posted first, so its diagnosis and doctor are taken into
  // account. Its own checks apply, and a refusal stops the change here.
  DataSetPostIfEdit(itm);
  itm->Last();
  TDataSet* d = f->DataSet();
  // A value already entered is never replaced. The codes are set rather than the keys, so the
  // field rules run and fill in the name of the diagnosis and the doctor's key and names.
  if (d->FieldByName(QStringLiteral("DSUN_CD_END"))->IsNull() && !itm->FieldByName(QStringLiteral("DSUN_CD"))->IsNull())
    d->FieldByName(QStringLiteral("DSUN_CD_END"))->SetValue(itm->FieldValue(QStringLiteral("DSUN_CD")));
  if (d->FieldByName(QStringLiteral("DOCT_CD_END"))->IsNull() && !itm->FieldByName(QStringLiteral("DOCT_CD"))->IsNull())
    d->FieldByName(QStringLiteral("DOCT_CD_END"))->SetValue(itm->FieldValue(QStringLiteral("DOCT_CD")));
}

// Runs right after ValidatePrsCd has accepted the person, so ValidRslt holds his data. For an
// emptied field all the neighbours with the suffix _1 or _2 are emptied instead.
void TDtMdHospSheet::CarePrsChange(TField* f, int n) {
  TDataSet* d = f->DataSet();
  const QString sfx = QStringLiteral("_%1").arg(n);
  const bool none = f->IsNull();
  auto set = [d, &sfx, none](const char* name, const QVariant& v) {
    d->FieldByName(QLatin1String(name) + sfx)->SetValue(none ? VarNull() : hspShOrNull(v));
  };
  set("PRS_SURNAME", ValidRslt.PrsSurname);
  set("PRS_NAME", ValidRslt.PrsName);
  set("PRS_PATRONYMIC", ValidRslt.PrsPatronymic);
  set("PRS_SEX", ValidRslt.PrsSex);
  set("PRS_DT_BITH", ValidRslt.PrsDtBith);
  // Kinship is read from PERSPAR, with the certificate's patient as PRS_CD_PAR. It stays Null when
  // the two are not linked there or the link has no kinship code.
  QVariant rel = VarNull();
  if (!none) {
    TIBQuery* q = FQry->IBqryRead2();
    q->Close();
    q->SetSQL(QStringLiteral(
        "SELECT FamRel.FAMREL_CD_HSPSH FROM PERSPAR PrsPar LEFT OUTER JOIN FAMREL FamRel ON (FamRel.FAMREL_ID = "
        "PrsPar.FAMREL_ID) WHERE (PrsPar.PRS_CD_PAR = :PRS_CD_PAR) AND (PrsPar.PRS_CD = :PRS_CD)"));
    q->ParamByName(QStringLiteral("PRS_CD_PAR")).SetAsVariant(d->FieldValue(QStringLiteral("PRS_ID")));
    q->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(f->AsInteger());
    q->Open();
    if (!q->IsEmpty()) rel = q->Field(0)->Value();
    q->Close();
  }
  d->FieldByName(QStringLiteral("FAMREL_CD_HSPSH") + sfx)->SetValue(rel);
}

// Fills an appended certificate, either as the first of a case (level 0, primary) or as the
// continuation of FHspShIdPar. The patient comes from FPerson, so PointPersonAt has to succeed
// beforehand.
void TDtMdHospSheet::HspShEdtNewRecord() {
  TDataSet* d = IBqryHspShEdt;
  auto set = [d](const char* name, const QVariant& v) { d->FieldByName(QLatin1String(name))->SetValue(v); };
  const QDate work = gPrivVar ? gPrivVar->DtWork : Today();
  set("HSPSH_ID", FHspShId);
  // A continuation inherits both cause codes, takes the parent's HSPSH_NMB_NEXT as its own number
  // and stands one level deeper: parent level 1 gives 2, an unknown level counts as 0 and gives 1.
  if (!VarIsClear(FHspShIdPar)) {
    const int par = int(VarToIntDef(FHspShIdPar, -1));
    TIBQuery* q = FQry->IBqryRead1();
    q->Close();
    q->SetSQL(QStringLiteral("SELECT HSPSH_ID, HSPSH_LEV, HSPSH_NMB, HSPSH_NMB_NEXT, HSPSH_CD_CAUSE_DSBLTY, "
                             "HSPSH_CD_CAUSE_DSBLTY_ADD FROM HOSPSHEET WHERE HSPSH_ID = :HSPSH_ID"));
    q->ParamByName(QStringLiteral("HSPSH_ID")).SetAsInteger(par);
    q->Open();
    const bool found = !q->IsEmpty();
    // All values are copied out here, because the same query is closed and reused for the periods
    // just below.
    const QVariant lev = found ? q->FieldValue(QStringLiteral("HSPSH_LEV")) : VarNull();
    const QVariant nmb = found ? q->FieldValue(QStringLiteral("HSPSH_NMB")) : VarNull();
    const QVariant next = found ? q->FieldValue(QStringLiteral("HSPSH_NMB_NEXT")) : VarNull();
    const QVariant cause = found ? q->FieldValue(QStringLiteral("HSPSH_CD_CAUSE_DSBLTY")) : VarNull();
    const QVariant causeAdd = found ? q->FieldValue(QStringLiteral("HSPSH_CD_CAUSE_DSBLTY_ADD")) : VarNull();
    q->Close();
    // The continuation is dated the day after the parent's last day of leave: a latest end of
    // 14.03 gives 15.03. MAX returns a Null row when no period has an end, and the working date is
    // used then.
    q->SetSQL(QStringLiteral("SELECT MAX(HSPSHITM_DT_END) FROM HOSPSHEETITM WHERE HSPSH_ID = :HSPSH_ID"));
    q->ParamByName(QStringLiteral("HSPSH_ID")).SetAsInteger(par);
    q->Open();
    const QVariant lastEnd = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
    q->Close();
    set("HSPSH_ID_PAR", par);
    set("HSPSH_LEV", int(VarToIntDef(lev, 0)) + 1);
    set("HSPSH_NMB", next);
    set("HSPSH_NMB_PAR", nmb);
    set("HSPSH_PRIMARY", 0);
    set("HSPSH_CD_CAUSE_DSBLTY", cause);
    set("HSPSH_CD_CAUSE_DSBLTY_ADD", causeAdd);
    set("HSPSH_DT_CREATE", VarIsClear(lastEnd) ? QVariant(work) : QVariant(lastEnd.toDate().addDays(1)));
  } else {
    set("HSPSH_LEV", 0);
    set("HSPSH_PRIMARY", 1);
    set("HSPSH_DT_CREATE", work);
  }
  set("PRS_ID", FPerson ? QVariant(FPerson->Id()) : VarNull());
  set("HSPSH_DT_REGSTR", work);
  set("HSPSH_DESTTP_ID", 1);
}

// Checks the whole certificate before it is posted. The first broken rule throws its message and
// the row stays in editing, so the order of the tests decides which message is seen.
void TDtMdHospSheet::HspShEdtBeforePost(TDataSet* ds) {
  auto isNull = [ds](const char* f) { return ds->FieldByName(QLatin1String(f))->IsNull(); };
  const QString other = hspShTxt(ds, "HSPSH_CD_OTHER").trimmed();
  const QString next = hspShTxt(ds, "HSPSH_NMB_NEXT");
  auto fail = [](const char* msg) { throw Exception(QString::fromUtf8(msg)); };
  if (isNull("HSPSH_DT_CREATE")) fail("Не указана дата выдачи!");
  if (hspShTxt(ds, "HSPSH_CD_CAUSE_DSBLTY").trimmed().isEmpty()) fail("Не указан код причины нетрудоспособности!");
  // Code 31 and a continuation number go together: each without the other is refused. A
  // certificate with code 31 goes on, so it may not have a date of return to work either.
  if (other == QLatin1String("31") && next.isEmpty())
    fail("Для кода 'Иное: 31' должен быть указан № продолжения б/л!");
  if (!next.isEmpty() && other != QLatin1String("31"))
    fail("№ продолжения б/л указывается только для кода 'Иное: 31'!");
  if (other == QLatin1String("31") && !isNull("HSPSH_DT_WORK_BEG"))
    fail("Для кода 'Иное: 31' не указывается 'Приступить к работе'!");
  const QString nmb = hspShTxt(ds, "HSPSH_NMB");
  if (nmb.isEmpty()) fail("Не указан № б/л!");
  // Twelve characters is the lower limit; longer numbers pass. The continuation number is measured
  // in the same way, but only when there is one.
  if (nmb.size() < 12) fail("Количество символов в № б/л меньше 12!");
  if (!next.isEmpty() && next.size() < 12) fail("Количество символов в № продолжения б/л меньше 12!");
  // A date of return to work closes the certificate, and closing needs a final diagnosis.
  // DtWorkBegChange usually supplies it from the last period.
  if (!isNull("HSPSH_DT_WORK_BEG") && isNull("DSUN_CD_END")) fail("Не указан диагноз при закрытии б/л!");
}

// Copies and duplicates have a number of their own and obey the same minimum of 12 characters, but
// none of the certificate's other rules.
void TDtMdHospSheet::CopyDublBeforePost(TDataSet* ds) {
  const QString nmb = hspShTxt(ds, "HSPSH_NMB");
  if (nmb.isEmpty()) throw Exception(QStringLiteral("Не указан № б/л!"));
  if (nmb.size() < 12) throw Exception(QStringLiteral("Количество символов в № б/л меньше 12!"));
}

void TDtMdHospSheet::HspShEdtCalcFields(TDataSet* ds) {
  auto t = [ds](const char* f) { return hspShTxt(ds, f); };
  // The surname decides whether there is a doctor at all; without that test an empty row would
  // show the blanks between the parts.
  hspShSetCalc(ds, "C_DOCT_DESCR_END",
               QStringLiteral("%1 %2 %3").arg(t("DOCT_SURNAME"), t("DOCT_NAME"), t("DOCT_PATRONYMIC")),
               t("DOCT_SURNAME").isEmpty());
  hspShSetCalc(ds, "C_LPU_DESCR_END", QStringLiteral("%1, %2").arg(t("LPU_CD_END"), t("LPU_NAME_END")),
               t("LPU_CD_END").isEmpty());
  // Emptiness is judged by the course key, so a course that lacks its history number or a date is
  // still described.
  hspShSetCalc(ds, "C_PRSCS_DESCR",
               QStringLiteral("№ ист: %1; Даты: %2 - %3")
                   .arg(t("PRSCS_HIST_NMB"), hspShDateTxt(ds->FieldValue(QStringLiteral("PRSCS_DT_BEG"))),
                        hspShDateTxt(ds->FieldValue(QStringLiteral("PRSCS_DT_END")))),
               ds->FieldByName(QStringLiteral("PRSCS_ID"))->IsNull());
  // The key of the cared-for person decides whether a description is shown; its parts come from
  // the joined columns or from CarePrsChange.
  for (int n = 1; n <= 2; ++n) {
    auto p = [ds, n](const char* f) { return ds->FieldByName(QStringLiteral("%1_%2").arg(QLatin1String(f)).arg(n)); };
    const QString text = QStringLiteral("%1 %2 %3, %4, %5")
                             .arg(p("PRS_SURNAME")->AsString(), p("PRS_NAME")->AsString(),
                                  p("PRS_PATRONYMIC")->AsString(), p("PRS_SEX")->AsString(),
                                  hspShDateTxt(p("PRS_DT_BITH")->Value()));
    hspShSetCalc(ds, n == 1 ? "C_PRS_DESCR_1" : "C_PRS_DESCR_2", text,
                 ds->FieldByName(QStringLiteral("HSPSH_PRS_ID_%1").arg(n))->IsNull());
  }
}

// ---- periods ------------------------------------------------------------------

void TDtMdHospSheet::HspShItmEdtAfterOpen() {
  // Attaches the rules of the period fields after each opening. They follow the pattern of the
  // certificate row and use the same ValidRslt and FErrText.
  TDtMdValidate* v = gDtMdValidate;
  TDataSet* ds = IBqryHspShItmEdt;
  auto fld = [ds](const char* name) { return ds->FieldByName(QLatin1String(name)); };
  auto rule = [this](TField* f, std::function<bool(const QVariant&)> check, std::function<void(TDataSet*)> change) {
    f->OnValidate = [this, check](TField* s) { Refuse(check(s->Value())); };
    f->OnChange = [change](TField* s) { change(s->DataSet()); };
  };
  for (const char* f : {"DOCT_CD", "DOCT_CD_VK", "PODR_CD_JOIN", "MDSPC_CD_V021"}) fld(f)->OnSetText = hspShSetTextTrim;
  fld("DSUN_CD")->OnSetText = hspShSetTextUpper;
  // One helper serves both doctors of a period: the suffix is empty for the treating one and _VK
  // for the other. Names are captured by value, since the handlers run after this function has
  // returned.
  auto doct = [this, v, rule, fld](const char* code, const char* id, const char* sfx) {
    const QString s = QLatin1String(sfx);
    const QString cd = QLatin1String(code), idName = QLatin1String(id);
    rule(fld(code), [this, v](const QVariant& c) { return v->ValidateDoctCd(c, false, 1, ValidRslt, FErrText); },
         [this, cd, idName, s](TDataSet* d) {
           const bool none = d->FieldByName(cd)->IsNull();
           d->FieldByName(idName)->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctId));
           d->FieldByName("DOCT_SURNAME" + s)->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctSurname));
           d->FieldByName("DOCT_NAME" + s)->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctName));
           d->FieldByName("DOCT_PATRONYMIC" + s)->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DoctPatronymic));
         });
  };
  doct("DOCT_CD", "DOCT_ID", "");
  doct("DOCT_CD_VK", "DOCT_ID_VK", "_VK");
  rule(fld("DSUN_CD"), [this, v](const QVariant& c) { return v->ValidateDgnsCd(c, false, ValidRslt, FErrText); },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("DSUN_CD"))->IsNull();
         d->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.DsNameJoin));
       });
  // As on the certificate, the department is sought within the organisation of the same row, so
  // LPU_ID has to be filled before the code is typed.
  rule(fld("PODR_CD_JOIN"),
       [this, v, ds](const QVariant& c) {
         return v->ValidatePodrCd(int(VarToIntDef(ds->FieldValue(QStringLiteral("LPU_ID")), -1)), c, false, ValidRslt,
                                  FErrText);
       },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("PODR_CD_JOIN"))->IsNull();
         d->FieldByName(QStringLiteral("PODR_ID"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.PodrId));
         d->FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.PodrNameJoin));
       });
  // The speciality is typed by its code and stored by MDSPC_ID; both names are refreshed with it.
  rule(fld("MDSPC_CD_V021"), [this, v](const QVariant& c) { return v->ValidateMdSpcCd(c, false, ValidRslt, FErrText); },
       [this](TDataSet* d) {
         const bool none = d->FieldByName(QStringLiteral("MDSPC_CD_V021"))->IsNull();
         d->FieldByName(QStringLiteral("MDSPC_ID"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.MdSpcId));
         d->FieldByName(QStringLiteral("MDSPC_NAME"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.MdSpcName));
         d->FieldByName(QStringLiteral("MDSPC_NAME_SH"))->SetValue(none ? VarNull() : hspShOrNull(ValidRslt.MdSpcNameSh));
       });
  TField* lpu = fld("LPU_ID");
  // Called for a filled organisation only; an empty one simply clears its code and name in
  // OnChange.
  lpu->OnValidate = [](TField* f) {
    if (!f->IsNull()) GarvioValidateLPU(f->AsInteger());
  };
  lpu->OnChange = [](TField* f) {
    TDataSet* d = f->DataSet();
    const bool none = f->IsNull();
    d->FieldByName(QStringLiteral("LPU_CD"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUCd.Get()));
    d->FieldByName(QStringLiteral("LPU_NAME"))->SetValue(none ? VarNull() : QVariant(gVarPrm.LPUName.Get()));
  };
}

void TDtMdHospSheet::HspShItmEdtNewRecord() {
  TDataSet* d = IBqryHspShItmEdt;
  TDataSet* h = IBqryHspShEdt;
  // While a copy or duplicate is open the certificate row may be closed, and the key then comes
  // from FHspShId.
  const QVariant id = h->Active() ? h->FieldValue(QStringLiteral("HSPSH_ID")) : QVariant(FHspShId);
  d->FieldByName(QStringLiteral("HSPSH_ID"))->SetValue(id);
  // Without a proposed start the period gets its certificate key and nothing else, and the user
  // types the dates.
  if (!FItmDtBegNext.isValid()) return;
  d->FieldByName(QStringLiteral("HSPSHITM_DT_BEG"))->SetValue(FItmDtBegNext);
  const QString cause = h->Active() ? hspShTxt(h, "HSPSH_CD_CAUSE_DSBLTY").trimmed() : QString();
  const QString causeAdd = h->Active() ? hspShTxt(h, "HSPSH_CD_CAUSE_DSBLTY_ADD").trimmed() : QString();
  // For cause 05 the end is proposed as well. Both ends count, so adding 139 days makes a period
  // of 140 days and adding 15, with additional code 020, one of 16: a start on 01.03 then ends on
  // 16.03.
  if (cause == QLatin1String("05"))
    d->FieldByName(QStringLiteral("HSPSHITM_DT_END"))
        ->SetValue(FItmDtBegNext.addDays(causeAdd == QLatin1String("020") ? 15 : 139));
}

// A start is required because it belongs to the key of the period. The end may stay open, and a
// period of a single day (end equal to start) is accepted.
void TDtMdHospSheet::HspShItmEdtBeforePost() {
  TDataSet* d = IBqryHspShItmEdt;
  if (d->FieldByName(QStringLiteral("HSPSHITM_DT_BEG"))->IsNull())
    throw Exception(QStringLiteral("Не указана дата начала освобождения от работы!"));
  const QVariant end = d->FieldValue(QStringLiteral("HSPSHITM_DT_END"));
  if (!VarIsClear(end) && end.toDate() < d->FieldByName(QStringLiteral("HSPSHITM_DT_BEG"))->AsDate())
    throw Exception(QStringLiteral("Дата окончания меньше даты начала!"));
}

void TDtMdHospSheet::HspShItmEdtCalcFields() {
  TDataSet* ds = IBqryHspShItmEdt;
  auto t = [ds](const char* f) { return hspShTxt(ds, f); };
  // Each description depends on its leading part: with no surname or code the text is empty,
  // without stray blanks or commas.
  hspShSetCalc(ds, "C_DOCT_DESCR", QStringLiteral("%1 %2 %3").arg(t("DOCT_SURNAME"), t("DOCT_NAME"), t("DOCT_PATRONYMIC")),
               t("DOCT_SURNAME").isEmpty());
  hspShSetCalc(ds, "C_DOCT_DESCR_VK",
               QStringLiteral("%1 %2 %3").arg(t("DOCT_SURNAME_VK"), t("DOCT_NAME_VK"), t("DOCT_PATRONYMIC_VK")),
               t("DOCT_SURNAME_VK").isEmpty());
  hspShSetCalc(ds, "C_MDSPC_DESCR", QStringLiteral("%1, %2").arg(t("MDSPC_CD_V021"), t("MDSPC_NAME")),
               t("MDSPC_CD_V021").isEmpty());
  hspShSetCalc(ds, "C_LPU_DESCR", QStringLiteral("%1, %2").arg(t("LPU_CD"), t("LPU_NAME")), t("LPU_CD").isEmpty());
  const QVariant beg = ds->FieldValue(QStringLiteral("HSPSHITM_DT_BEG"));
  const QVariant end = ds->FieldValue(QStringLiteral("HSPSHITM_DT_END"));
  // Counts both end days, so 05.03 to 05.03 is 1. A period without an end shows 0, whereas the
  // case list leaves its count empty.
  ds->FieldByName(QStringLiteral("C_DAY_CNT"))
      ->SetAsInteger(VarIsClear(beg) || VarIsClear(end) ? 0 : int(beg.toDate().daysTo(end.toDate())) + 1);
}

// To be called before a period is appended: it leaves the proposed start in FItmDtBegNext for
// HspShItmEdtNewRecord. False means the error has been shown and no period should be added.
bool TDtMdHospSheet::CalcNextItmDtBeg() {
  TDataSet* itm = IBqryHspShItmEdt;
  TDataSet* h = IBqryHspShEdt;
  // Cleared first, so that a failure cannot leave the date of an earlier call to be used.
  FItmDtBegNext = QDate();
  try {
    if (itm->Active() && !itm->IsEmpty()) {
      // Posting first brings a just-typed end date into the calculation; a refused post ends in
      // the handler below.
      DataSetPostIfEdit(itm);
      itm->Last();
      const QVariant end = itm->FieldValue(QStringLiteral("HSPSHITM_DT_END"));
      // The next period starts where the last one stops, so an open last period gives nothing to
      // count from. The exception is caught in this method, shown, and answered with false.
      if (VarIsClear(end))
        throw Exception(QStringLiteral("Последний период освобождения не закрыт: укажите дату окончания."));
      // Periods follow each other without a gap: an end on 14.03 proposes 15.03.
      FItmDtBegNext = end.toDate().addDays(1);
      return true;
    }
    const QVariant create = h->FieldValue(QStringLiteral("HSPSH_DT_CREATE"));
    // For service group 1 PrsCsChange sets the creation date to the end of the course, so the
    // first period has to start from the course's beginning instead. PRSCS_ID is tested too,
    // because removing the course leaves USLGRP_CD as it was.
    if (!h->FieldByName(QStringLiteral("PRSCS_ID"))->IsNull() &&
        VarToIntDef(h->FieldValue(QStringLiteral("USLGRP_CD")), -1) == 1)
      FItmDtBegNext = h->FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate();
    else
      FItmDtBegNext = VarIsClear(create) ? QDate() : create.toDate();
    // Also reached when the creation date is empty; the proposed date is then invalid and the new
    // period is added without dates.
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
