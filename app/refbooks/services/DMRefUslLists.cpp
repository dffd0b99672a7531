// The nine lists of the service under the tree's cursor and the price operations.
#include <functional>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRef.h"
#include "DMRefUsl.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ListDiff.h"
#include "UnGlbVar.h"
#include "UnUslPrice.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// The place marker takes the caption the user sees in the grid, not the column name: for 'Код' the
// message reads "Не указано значение поля 'Код'".
const QString cUslLstNotGiven = QStringLiteral("Не указано значение поля '%1'");

// One in-place list: its statement, the written columns, the columns that
// find the row, the field that takes the tree's service, the relocation
// fields, and the delete question.
struct TUslLstDef {
  TIBQuery* Query;
  TIBUpdateSQL* Update;
  const char* Table;
  // Used for both the INSERT and the UPDATE, so a name listed here has to be a real column of
  // Table. Names that come from joined tables belong in Fields only.
  QStringList Columns;
  // These columns are matched against the values the row had before the edit, so a key column may
  // stand both here and in Columns and still be changed.
  QStringList Where;
  QString Select;
  // USL_CD for RESINUSL and USL_ID for the other in-place lists; both are filled from the USL_ID
  // of the tree's current row.
  QString ServiceField;
  // The list holds the rows of one service, so the other half of the key is enough to find a row
  // again, as with USL_ID_CHN for the chains.
  QStringList Locate;
  QStringList Fields;  // the query's fields, in the statement's order
  // Called with the cursor on the row about to be deleted, so it can quote that row's values.
  std::function<QString(TDataSet*)> Question;
};

// Applies the format to each name and joins the results. QString::arg replaces each occurrence of
// the marker, so "%1 = :OLD_%1" with USL_ID and MDSPC_ID, joined by " AND ", gives "USL_ID =
// :OLD_USL_ID AND MDSPC_ID = :OLD_MDSPC_ID".
QString UslLstJoined(const QStringList& names, const char* format, const char* sep) {
  QStringList out;
  for (const QString& n : names) out << QString::fromLatin1(format).arg(n);
  return out.join(QLatin1String(sep));
}

// Turns a validator's false into an exception. Callers pass the validator call and its err in the
// same argument list, whose evaluation order C++ does not fix. It works because err is a reference
// that is read here, after the validator has filled it; a by-value parameter could copy the text
// while it is still empty.
void UslLstRaise(bool ok, const QString& err) {
  if (!ok) throw Exception(err);
}
}  // namespace

// Builds the queries, their fields and the handlers shared by the in-place lists. It has to run
// before MakeListRules and OpenLists, which use these queries and look up fields added here. The
// tree's data source must exist already, because its pointer is handed to each query.
void TDtMdRefUsl::MakeLists() {
  // The data module owns the query through the constructor argument, so nothing here deletes it.
  const auto query = [this](const char* name) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    return q;
  };
  const auto update = [this](const char* name) {
    auto* u = new TIBUpdateSQL(this);
    u->setObjectName(QLatin1String(name));
    return u;
  };
  IBqryUslPrice = query("IBqryUslPrice");
  IBqryUslAge = query("IBqryUslAge");
  IBupdUslAge = update("IBupdUslAge");
  IBqryResInUsl = query("IBqryResInUsl");
  IBupdResinUsl = update("IBupdResinUsl");
  IBqryUslChain = query("IBqryUslChain");
  IBupdUslChain = update("IBupdUslChain");
  IBqryUslMdSpc = query("IBqryUslMdSpc");
  IBupdUslMdSpc = update("IBupdUslMdSpc");
  IBqryUslSpcOccur = query("IBqryUslSpcOccur");
  IBUpdUslSpcOccur = update("IBUpdUslSpcOccur");
  IBqryUslVisGoal = query("IBqryUslVisGoal");
  IBUpdUslVisGoal = update("IBUpdUslVisGoal");
  IBQryUslOper = query("IBQryUslOper");
  IBqryUslPodr = query("IBqryUslPodr");

  // The read-only lists.
  IBqryUslPrice->SetSQL(QStringLiteral(
      "SELECT UslPr.USLPR_ID, UslPr.USL_CD, UslPr.TPP_CD, UslPr.RGNTP_CD, UslPr.USLPR_DT, UslPr.CLCR_CD, "
      "UslPr.USLPR_PRICE, UslPr.PRSCS_PRICE, UslPr.LPU_ID, Tpp.TPP_NAME, Lpu.LPU_CD, CAST(NULL AS VARCHAR(64)) AS "
      "PRGTP_NAME FROM USLPRICE UslPr LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = UslPr.TPP_CD) LEFT OUTER JOIN LPU "
      "Lpu ON (Lpu.LPU_ID = UslPr.LPU_ID) WHERE (UslPr.USL_CD = :USL_ID) AND ((UslPr.LPU_ID = :LPU_ID) OR "
      "(UslPr.LPU_ID IS NULL)) ORDER BY UslPr.TPP_CD, UslPr.USLPR_DT, UslPr.RGNTP_CD"));
  for (const char* f : {"USLPR_ID", "USL_CD", "TPP_CD", "RGNTP_CD", "USLPR_DT", "CLCR_CD", "USLPR_PRICE", "PRSCS_PRICE",
                        "LPU_ID", "TPP_NAME", "LPU_CD", "PRGTP_NAME"})
    IBqryUslPrice->AddField(QLatin1String(f), ftUnknown);
  // Calculated fields are not in the SELECT; OnCalcFields below fills them. They hold the names
  // that belong to the codes in CLCR_CD and RGNTP_CD.
  IBqryUslPrice->AddField(QStringLiteral("C_CLCR_NAME"), ftString, 40, fkCalculated);
  IBqryUslPrice->AddField(QStringLiteral("C_RGNTP_NAME"), ftString, 32, fkCalculated);
  for (const char* f : {"USLPR_PRICE", "PRSCS_PRICE"}) IBqryUslPrice->FieldByName(QLatin1String(f))->SetDisplayFormat("0.00");
  // Prices are not edited in the grid: LoadUslPrice, PostUslPrice and DeleteUslPrice work on them,
  // and RefreshUslPrice shows the result.
  IBqryUslPrice->SetReadOnly(true);
  // Takes both names from the lookup module instead of further joins. Without that module the
  // variables stay empty and the row shows blank names rather than failing.
  IBqryUslPrice->OnCalcFields = [](TDataSet* ds) {
    QVariant clcr;
    QString rgn;
    if (gDtMdLookup) {
      if (TClientDataSet* t = gDtMdLookup->Table(QStringLiteral("clDSClcRTp")))
        clcr = t->Lookup(QStringLiteral("CLCR_ID"), ds->FieldValue(QStringLiteral("CLCR_CD")), QStringLiteral("CLCR_NAME"));
      gDtMdLookup->GetRgnTpName(ds->FieldValue(QStringLiteral("RGNTP_CD")), rgn);
    }
    ds->FieldByName(QStringLiteral("C_CLCR_NAME"))->SetAsString(VarToStr(clcr));
    ds->FieldByName(QStringLiteral("C_RGNTP_NAME"))->SetAsString(rgn);
  };
  IBQryUslOper->SetSQL(QStringLiteral(
      "SELECT UslOper.USLOPER_ID, UslOper.USL_ID, UslOper.OPER_ID, UslOper.USLOPER_DT_BEG, UslOper.USLOPER_DT_END, "
      "Oper.OPER_CD, Oper.OPER_NAME FROM USLOPERATION UslOper LEFT OUTER JOIN OPERATION Oper ON (Oper.OPER_ID = "
      "UslOper.OPER_ID) WHERE UslOper.USL_ID = :USL_ID ORDER BY Oper.OPER_CD, UslOper.USLOPER_DT_BEG"));
  for (const char* f : {"USLOPER_ID", "USL_ID", "OPER_ID", "USLOPER_DT_BEG", "USLOPER_DT_END", "OPER_CD", "OPER_NAME"})
    IBQryUslOper->AddField(QLatin1String(f), ftUnknown);
  IBQryUslOper->FieldByName(QStringLiteral("OPER_CD"))->SetSize(19);
  IBQryUslOper->SetReadOnly(true);
  IBqryUslPodr->SetSQL(QStringLiteral(
      "SELECT UslPodr.USLPODR_ID, UslPodr.PODR_ID, UslPodr.USLPODR_DT_BEG, UslPodr.USLPODR_DT_END, Podr.PODR_CD_JOIN, "
      "Podr.PODR_NAME_JOIN, Lpu.LPU_CD, Lpu.LPU_NAME FROM USLPODR UslPodr INNER JOIN PODR Podr ON (Podr.PODR_ID = "
      "UslPodr.PODR_ID) INNER JOIN LPU Lpu ON (Lpu.LPU_ID = Podr.LPU_ID) WHERE UslPodr.USL_ID = :USL_ID ORDER BY "
      "Lpu.LPU_CD, Podr.PODR_CD_JOIN, UslPodr.USLPODR_DT_BEG"));
  for (const char* f : {"USLPODR_ID", "PODR_ID", "USLPODR_DT_BEG", "USLPODR_DT_END", "PODR_CD_JOIN", "PODR_NAME_JOIN", "LPU_CD",
                        "LPU_NAME"})
    IBqryUslPodr->AddField(QLatin1String(f), ftUnknown);
  IBqryUslPodr->SetReadOnly(true);
  // Parameters are taken by name from the dataset behind this source, which is how :USL_ID follows
  // the tree's current service.
  for (TIBQuery* q : {IBqryUslPrice, IBQryUslOper, IBqryUslPodr}) q->SetDataSource(dSrcUslTree);

  // The in-place lists.
  const TUslLstDef defs[] = {
      {IBqryUslAge, IBupdUslAge, "USLAGE",
       {"USLAG_ID", "USL_ID", "USLAG_SEX", "USLAG_AGE_EXT_BEG", "USLAG_AGE_EXT_END"}, {"USLAG_ID"},
       "SELECT USLAG_ID, USL_ID, USLAG_SEX, USLAG_AGE_EXT_BEG, USLAG_AGE_EXT_END FROM USLAGE WHERE USL_ID = :USL_ID "
       "ORDER BY USLAG_SEX, USLAG_AGE_EXT_BEG",
       "USL_ID", {"USLAG_ID"}, {"USLAG_ID", "USL_ID", "USLAG_SEX", "USLAG_AGE_EXT_BEG", "USLAG_AGE_EXT_END"},
       [](TDataSet* ds) {
         return QStringLiteral("Удалить запись с Пол: '%1', Возраст нач: %2?")
             .arg(ds->FieldByName(QStringLiteral("USLAG_SEX"))->AsString().trimmed())
             .arg(ds->FieldByName(QStringLiteral("USLAG_AGE_EXT_BEG"))->AsFloat(), 0, 'f', 2);
       }},
      {IBqryResInUsl, IBupdResinUsl, "RESINUSL", {"RESIN_CD", "USL_CD"}, {"RESIN_CD", "USL_CD"},
       "SELECT ResInUsl.RESIN_CD, ResInUsl.USL_CD, ResInsp.RESIN_NAME FROM RESINUSL ResInUsl INNER JOIN RESINSP ResInsp "
       "ON (ResInsp.RESIN_CD = ResInUsl.RESIN_CD) WHERE ResInUsl.USL_CD = :USL_ID ORDER BY ResInUsl.RESIN_CD",
       "USL_CD", {"RESIN_CD", "USL_CD"}, {"RESIN_CD", "USL_CD", "RESIN_NAME"},
       [](TDataSet* ds) {
         return QStringLiteral("Удалить запись c Код: %1 ?").arg(ds->FieldByName(QStringLiteral("RESIN_CD"))->AsInteger());
       }},
      {IBqryUslChain, IBupdUslChain, "USLCHAIN", {"USL_ID", "USL_ID_CHN"}, {"USL_ID", "USL_ID_CHN"},
       "SELECT UslChn.USL_ID, UslChn.USL_ID_CHN, U.USL_CD_JOIN AS USL_CD_JOIN_CHN, U.USL_NAME_JOIN AS USL_NAME_JOIN_CHN "
       "FROM USLCHAIN UslChn INNER JOIN USL U ON (U.USL_CD = UslChn.USL_ID_CHN) WHERE UslChn.USL_ID = :USL_ID ORDER BY "
       "U.USL_CD_JOIN",
       "USL_ID", {"USL_ID_CHN"}, {"USL_ID", "USL_ID_CHN", "USL_CD_JOIN_CHN", "USL_NAME_JOIN_CHN"},
       [](TDataSet* ds) {
         // Shows the joined service code that the user sees in the list, not the stored
         // USL_ID_CHN.
         return QStringLiteral("Удалить запись с Код: '%1'?").arg(ds->FieldByName(QStringLiteral("USL_CD_JOIN_CHN"))->AsString().trimmed());
       }},
      {IBqryUslMdSpc, IBupdUslMdSpc, "USLMEDSPEC", {"USL_ID", "MDSPC_ID"}, {"USL_ID", "MDSPC_ID"},
       "SELECT UslMdSpc.USL_ID, UslMdSpc.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM USLMEDSPEC UslMdSpc LEFT "
       "OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = UslMdSpc.MDSPC_ID) WHERE UslMdSpc.USL_ID = :USL_ID ORDER BY "
       "MdSpc.MDSPC_CD_V021",
       "USL_ID", {"MDSPC_ID"}, {"USL_ID", "MDSPC_ID", "MDSPC_CD_V021", "MDSPC_NAME"},
       [](TDataSet* ds) {
         return QStringLiteral("Удалить запись с 'Код': %1 ?").arg(ds->FieldByName(QStringLiteral("MDSPC_CD_V021"))->AsInteger());
       }},
      {IBqryUslSpcOccur, IBUpdUslSpcOccur, "USLSPCOCCUR", {"USL_ID", "SPCOCCUR_ID"}, {"SPCOCCUR_ID", "USL_ID"},
       "SELECT UslSpcOccur.USL_ID, UslSpcOccur.SPCOCCUR_ID, SpcOccur.SPCOCCUR_CD, SpcOccur.SPCOCCUR_NAME FROM USLSPCOCCUR "
       "UslSpcOccur INNER JOIN SPCOCCURENCE SpcOccur ON (SpcOccur.SPCOCCUR_ID = UslSpcOccur.SPCOCCUR_ID) WHERE "
       "UslSpcOccur.USL_ID = :USL_ID",
       "USL_ID", {"SPCOCCUR_ID"}, {"USL_ID", "SPCOCCUR_ID", "SPCOCCUR_CD", "SPCOCCUR_NAME"},
       [](TDataSet* ds) {
         // C_SPCOCCUR_DESCR is added after the loop below. That is early enough, because the
         // question is first asked when a row is deleted, but the field must exist by then.
         return QStringLiteral("Удалить запись с 'Код, наименование': %1?").arg(ds->FieldByName(QStringLiteral("C_SPCOCCUR_DESCR"))->AsString());
       }},
      {IBqryUslVisGoal, IBUpdUslVisGoal, "USLVISGOAL", {"USL_ID", "VISGL_ID"}, {"USL_ID", "VISGL_ID"},
       "SELECT UslVisGl.USL_ID, UslVisGl.VISGL_ID, VisGl.VISGL_CD_V025, VisGl.VISGL_NAME FROM USLVISGOAL UslVisGl INNER "
       "JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = UslVisGl.VISGL_ID) WHERE UslVisGl.USL_ID = :USL_ID ORDER BY "
       "VisGl.VISGL_CD_V025",
       "USL_ID", {"VISGL_ID"}, {"USL_ID", "VISGL_ID", "VISGL_CD_V025", "VISGL_NAME"},
       [](TDataSet* ds) {
         return QStringLiteral("Удалить запись с 'Код': %1?").arg(ds->FieldByName(QStringLiteral("VISGL_ID"))->AsString());
       }},
  };
  // Gives the in-place lists the same life cycle: the row gets its service on insert, is written
  // and read again after a post, and is deleted only after a confirmation. What differs comes from
  // the table above.
  for (const TUslLstDef& d : defs) {
    TIBQuery* q = d.Query;
    q->SetSQL(d.Select);
    for (const QString& f : d.Fields) q->AddField(f, ftUnknown);
    // The OLD_ prefix makes the update object bind the value from before the edit. Without it, a
    // row whose key was changed would be searched for under its new key.
    const QString where = UslLstJoined(d.Where, "%1 = :OLD_%1", " AND ");
    d.Update->SetInsertSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(d.Table), d.Columns.join(", "), UslLstJoined(d.Columns, ":%1", ", ")));
    // For USLCHAIN this gives "UPDATE USLCHAIN SET USL_ID = :USL_ID, USL_ID_CHN = :USL_ID_CHN
    // WHERE USL_ID = :OLD_USL_ID AND USL_ID_CHN = :OLD_USL_ID_CHN".
    d.Update->SetModifySQL(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(QLatin1String(d.Table), UslLstJoined(d.Columns, "%1 = :%1", ", "), where));
    d.Update->SetDeleteSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(d.Table), where));
    q->SetUpdateObject(d.Update);
    // A post or delete now changes only the local cache. The AfterPost and AfterDelete handlers
    // below have to apply it, or the change never reaches the table.
    q->SetCachedUpdates(true);
    q->SetDataSource(dSrcUslTree);
    // Without a current service a row would be stored for no service.
    q->BeforeInsert = [this](TDataSet*) {
      // EAbort cancels the insert without an error message, and no new row appears in the list.
      if (!mtEhUsl->Active() || mtEhUsl->IsEmpty() || mtEhUsl->FieldByName(QStringLiteral("USL_ID"))->IsNull()) throw EAbort();
    };
    // The handlers outlive the local defs array, so they capture copies of its values and not a
    // reference to d.
    const QString serviceField = d.ServiceField;
    q->OnNewRecord = [this, serviceField](TDataSet* ds) {
      ds->FieldByName(serviceField)->SetValue(mtEhUsl->FieldByName(QStringLiteral("USL_ID"))->Value());
    };
    const QStringList locate = d.Locate;
    q->AfterPost = [this, locate](TDataSet* ds) {
      ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
      // Reading the list again puts the row in its sorted place and takes the joined names from
      // the database; the cursor then goes back to the row just written.
      DataSetReopenLocate(ds, locate);
    };
    const auto question = d.Question;
    q->BeforeDelete = [question](TDataSet* ds) {
      // A refusal stops the delete before the row leaves the cache, so there is nothing to undo.
      if (!AskOkCancel(question(ds))) throw EAbort();
    };
    // The deleted row cannot be located again, so this handler keeps the position instead of
    // searching by key as AfterPost does.
    q->AfterDelete = [this](TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); };
  }
  IBqryUslAge->FieldByName(QStringLiteral("USLAG_SEX"))->SetSize(1);
  for (const char* f : {"USLAG_AGE_EXT_BEG", "USLAG_AGE_EXT_END"}) IBqryUslAge->FieldByName(QLatin1String(f))->SetDisplayFormat("0.00");
  IBqryUslChain->FieldByName(QStringLiteral("USL_CD_JOIN_CHN"))->SetSize(32);
  IBqryUslChain->FieldByName(QStringLiteral("USL_NAME_JOIN_CHN"))->SetSize(320);
  IBqryResInUsl->FieldByName(QStringLiteral("RESIN_CD"))->SetRequired(true);
  IBqryUslSpcOccur->FieldByName(QStringLiteral("SPCOCCUR_ID"))->SetRequired(true);
  // The key column the user types must be given before the row is written.
  for (auto [q, f] : {std::pair{IBqryResInUsl, "RESIN_CD"}, std::pair{IBqryUslSpcOccur, "SPCOCCUR_ID"}}) {
    const QString field = QLatin1String(f);
    // A query has one BeforePost handler, and a later assignment replaces it. MakeListRules sets
    // its own for the ages, chains, specialities and goals, and leaves these two lists alone.
    q->BeforePost = [field](TDataSet* ds) {
      if (ds->FieldByName(field)->IsNull()) throw Exception(cUslLstNotGiven.arg(QStringLiteral("Код")));
    };
  }
  IBqryUslSpcOccur->AddField(QStringLiteral("C_SPCOCCUR_DESCR"), ftString, 200, fkCalculated);
  IBqryUslSpcOccur->AddField(QStringLiteral("C_USLTP_NAME"), ftString, 24, fkCalculated);
  IBqryUslSpcOccur->OnCalcFields = [this](TDataSet* ds) {
    QString tp;
    // The type belongs to the service under the tree's cursor, not to the listed row, so all rows
    // show the same name. It stays blank while the tree is closed.
    if (gDtMdLookup && mtEhUsl->Active()) gDtMdLookup->GetUslTpName(mtEhUsl->FieldValue(QStringLiteral("USLTP_ID")), tp);
    ds->FieldByName(QStringLiteral("C_USLTP_NAME"))->SetAsString(tp);
    SetSpcOccurDescrField(ds);
  };
}

// Adds the checks on typed values. A field's OnValidate runs before its OnChange, and the rules
// rely on that: the validator fills ValidRslt, then OnChange copies the matching names into the
// row. ValidRslt is shared by all the lists, so its content is good only until the next
// validation.
void TDtMdRefUsl::MakeListRules() {
  // Sex and age.
  TField* sex = IBqryUslAge->FieldByName(QStringLiteral("USLAG_SEX"));
  // Blank text clears the field. Otherwise exactly one of the two capital Cyrillic letters is
  // accepted; a lower-case letter or one with a space beside it is refused with the message below.
  sex->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) return f->Clear();
    if (text != QStringLiteral("Ж") && text != QStringLiteral("М"))
      throw Exception(QStringLiteral("Недопустимое значение поля: '%1'").arg(text));
    f->SetAsString(text);
  };
  IBqryUslAge->BeforePost = [this](TDataSet* ds) {
    const double beg = ds->FieldByName(QStringLiteral("USLAG_AGE_EXT_BEG"))->AsFloat();
    const double end = ds->FieldByName(QStringLiteral("USLAG_AGE_EXT_END"))->AsFloat();
    // Equal bounds are allowed: 18.00 to 18.00 passes, while 18.00 to 17.00 is refused and the row
    // stays in edit.
    if (end < beg) throw Exception(QStringLiteral("Значение начального возраста должно быть меньше или равно конечному!"));
    // An edited row keeps its id. A new one gets it here, before the write, because AfterPost
    // locates the row by USLAG_ID after reading the list again.
    if (ds->State() == dsInsert && ds->FieldByName(QStringLiteral("USLAG_ID"))->IsNull())
      ds->FieldByName(QStringLiteral("USLAG_ID"))
          ->SetValue(QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_USLAG_ID, 1) FROM RDB$DATABASE"), 0));
  };
  // Inspection results.
  TField* resIn = IBqryResInUsl->FieldByName(QStringLiteral("RESIN_CD"));
  resIn->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateResInCd(f->Value(), true, ValidRslt, err), err);
  };
  resIn->OnChange = [this](TField* f) { f->DataSet()->FieldByName(QStringLiteral("RESIN_NAME"))->SetValue(ValidRslt.ResInName); };
  // Chains.
  TField* chn = IBqryUslChain->FieldByName(QStringLiteral("USL_CD_JOIN_CHN"));
  chn->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextNull, DtMdObj);
  // Kept as a named function because it serves both the typed code and the check before the post.
  const auto validateChain = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateUslCd(f->Value(), true, gPrivVar->DtWork, -1, VarNull(), VarNull(), VarNull(),
                                             QString(), QString(), VarNull(), QString(), ValidRslt, err),
                err);
  };
  chn->OnValidate = validateChain;
  chn->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(), {{"USL_ID_CHN", ValidRslt.UslCd}, {"USL_NAME_JOIN_CHN", ValidRslt.UslNameJoin}});
  };
  IBqryUslChain->BeforePost = [this, validateChain](TDataSet* ds) {
    // Validates again because another field's check may have overwritten ValidRslt since the code
    // was typed, and the next line stores the code found in it.
    validateChain(ds->FieldByName(QStringLiteral("USL_CD_JOIN_CHN")));
    ds->FieldByName(QStringLiteral("USL_ID_CHN"))->SetValue(ValidRslt.UslCd);
    // Compared after USL_ID_CHN has been set from the validated result, so the check sees the
    // value that will be written and not one left from an earlier entry.
    if (ds->FieldByName(QStringLiteral("USL_ID_CHN"))->Value() == ds->FieldByName(QStringLiteral("USL_ID"))->Value())
      throw Exception(QStringLiteral("Код цепочки не может быть равен коду услуги"));
  };
  // Specialities.
  TField* mdSpc = IBqryUslMdSpc->FieldByName(QStringLiteral("MDSPC_CD_V021"));
  mdSpc->OnSetText = [](TField* f, const QString& text) {
    if (text.trimmed().isEmpty()) return f->Clear();
    f->SetAsString(text.trimmed());
  };
  mdSpc->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateMdSpcCd(f->Value(), false, ValidRslt, err), err);
  };
  mdSpc->OnChange = [this](TField* f) {
    // MDSPC_ID is the column that gets stored; the code the user types is only a joined field, so
    // without this copy the choice would not reach the table.
    RefDef::SetValues(f->DataSet(), {{"MDSPC_ID", ValidRslt.MdSpcId}, {"MDSPC_NAME", ValidRslt.MdSpcName}});
  };
  IBqryUslMdSpc->BeforePost = [](TDataSet* ds) {
    // Tests the typed code, not MDSPC_ID, because the code is the field the user has to fill in.
    if (ds->FieldByName(QStringLiteral("MDSPC_CD_V021"))->IsNull()) throw Exception(cUslLstNotGiven.arg(QStringLiteral("Код")));
  };
  // Special cases.
  TField* spc = IBqryUslSpcOccur->FieldByName(QStringLiteral("SPCOCCUR_ID"));
  spc->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateSpcOccurId(f->Value(), ValidRslt, err), err);
  };
  spc->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(), {{"SPCOCCUR_CD", ValidRslt.SpcOccurCd}, {"SPCOCCUR_NAME", ValidRslt.SpcOccurName}});
  };
  // Visit goals.
  TField* visGl = IBqryUslVisGoal->FieldByName(QStringLiteral("VISGL_ID"));
  visGl->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateVisGlCd(f->Value(), true, ValidRslt, err), err);
  };
  visGl->OnChange = [this](TField* f) {
    RefDef::SetValues(f->DataSet(), {{"VISGL_CD_V025", ValidRslt.VisGlCdV025}, {"VISGL_NAME", ValidRslt.VisGlName}});
  };
  IBqryUslVisGoal->BeforePost = [](TDataSet* ds) {
    if (ds->FieldByName(QStringLiteral("VISGL_ID"))->IsNull()) throw Exception(cUslLstNotGiven.arg(QStringLiteral("Код")));
  };
  // The price list's typed codes.
  TField* tpp = IBqryUslPrice->FieldByName(QStringLiteral("TPP_CD"));
  tpp->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdValidate->ValidateTppCd(f->Value(), true, ValidRslt, err), err);
  };
  tpp->OnChange = [this](TField* f) { f->DataSet()->FieldByName(QStringLiteral("TPP_NAME"))->SetValue(ValidRslt.TppName); };
  IBqryUslPrice->FieldByName(QStringLiteral("RGNTP_CD"))->OnValidate = [this](TField* f) {
    QString err;
    UslLstRaise(gDtMdLookup->ValidateRgnTpCd(f->Value(), false, ValidRslt, err), err);
  };
}

void TDtMdRefUsl::OpenLists() {
  // The price list is closed and read again on each call, even when it is already open. The lists
  // in the loop are opened only if they are closed.
  RefreshUslPrice(-1);
  for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryUslAge, IBqryResInUsl, IBqryUslChain, IBqryUslMdSpc,
                                                      IBqryUslSpcOccur, IBqryUslVisGoal, IBQryUslOper, IBqryUslPodr,
                                                      IBqryUslGrp})
    if (!d->Active()) d->Open();
}

// Closes the lists in the reverse of the order in which OpenLists opens them.
void TDtMdRefUsl::CloseLists() {
  for (TDataSet* d : std::initializer_list<TDataSet*>{IBqryUslGrp, IBqryUslPodr, IBQryUslOper, IBqryUslVisGoal,
                                                      IBqryUslSpcOccur, IBqryUslMdSpc, IBqryUslChain, IBqryResInUsl,
                                                      IBqryUslAge, IBqryUslPrice})
    d->Close();
}

namespace {
// Runs the query again and places the cursor. An id of -1 means the last row in the list's sort
// order, which need not be the newest record: prices, for example, are sorted by payment type
// first and date second.
void UslLstRefresh(TDataSet* ds, const QString& key, int id) {
  if (ds->Active()) ds->Close();
  ds->Open();
  if (id == -1) ds->Last();
  else ds->Locate(key, id);
}
}  // namespace

void TDtMdRefUsl::RefreshUslPrice(int uslPrId) { UslLstRefresh(IBqryUslPrice, QStringLiteral("USLPR_ID"), uslPrId); }
void TDtMdRefUsl::RefreshUslOper(int uslOperId) { UslLstRefresh(IBQryUslOper, QStringLiteral("USLOPER_ID"), uslOperId); }
void TDtMdRefUsl::RefreshUslPodr(int uslPodrId) { UslLstRefresh(IBqryUslPodr, QStringLiteral("USLPODR_ID"), uslPodrId); }

namespace {
// The columns of a price as its save writes them.
std::vector<std::pair<QString, QVariant>> UslPriceColumns(TUslPrice& price) {
  // An empty amount stays NULL and does not become 0; 12.346 becomes 12.35.
  const auto money = [](const QVariant& v) { return VarIsClear(v) ? VarNull() : QVariant(RoundHalfAway(v.toDouble(), 2)); };
  return {{"TPP_CD", price.TppCd()},
          {"RGNTP_CD", price.RgntpCd() == -1 ? VarNull() : QVariant(price.RgntpCd())},
          {"USLPR_DT", price.UslprDt()},
          {"CLCR_CD", price.ClcrCd()},
          {"USLPR_PRICE", money(price.UslprPrice())},
          {"PRSCS_PRICE", money(price.PrscsPrice())},
          {"LPU_ID", price.LpuId() <= 0 ? VarNull() : QVariant(price.LpuId())}};
}
}  // namespace

// Mode 2 fills the price from the current row of the price list, and mode 3 prepares a new one
// with defaults. In any other mode the price is merely cleared. The snapshot of the previous price
// is dropped first, so that it cannot be compared with this one.
void TDtMdRefUsl::LoadUslPrice(int uslId, int mode, TUslPrice& price) {
  price.Clear();
  FUslPriceRead.clear();
  FUslPriceStored.clear();
  FUslPriceReadId = -1;
  if (mode == 2) {
    const auto v = [this](const char* f) { return IBqryUslPrice->FieldByName(QLatin1String(f))->Value(); };
    price.SetId(VarToIntDef(v("USLPR_ID"), -1));
    price.SetUslprDt(v("USLPR_DT").toDate());
    price.SetTppCd(VarToIntDef(v("TPP_CD"), -1));
    // A NULL kind is skipped, so the value left by Clear() stands.
    if (!VarIsClear(v("RGNTP_CD"))) price.SetRgntpCd(v("RGNTP_CD").toInt());
    price.SetClcrCd(VarToIntDef(v("CLCR_CD"), -1));
    price.SetUslprPrice(v("USLPR_PRICE"));
    price.SetPrscsPrice(v("PRSCS_PRICE"));
    price.SetLpuId(VarToIntDef(v("LPU_ID"), 0));
    price.SetUslId(uslId);
    // The price as read: its save writes only what the user changed since.
    FUslPriceRead = UslPriceColumns(price);
    // Two snapshots are kept because the object cannot hold every stored value. A NULL CLCR_CD is
    // read as -1, so FUslPriceRead has -1 and an untouched field compares as unchanged, while
    // FUslPriceStored keeps the NULL that is really in the row.
    for (auto& [column, value] : FUslPriceRead) FUslPriceStored.emplace_back(column, v(column.toLatin1().constData()));
    FUslPriceReadId = price.Id();
  } else if (mode == 3) {
    price.SetUslprDt(gPrivVar->DtWork);
    price.SetUslId(uslId);
    // Without the global settings the institution is -1, which UslPriceColumns writes as NULL.
    price.SetLpuId(gGlbVar ? gGlbVar->LpuId : -1);
  }
}

// Saves a price and returns true on success, including when an edit changed nothing. Any exception
// is shown through AppHandleException and gives false, and Commit() is not reached.
bool TDtMdRefUsl::PostUslPrice(int mode, TUslPrice& price) {
  std::vector<std::pair<QString, QVariant>> params = UslPriceColumns(price);
  const QVariant rgn = params[1].second;
  const QVariant lpu = params[6].second;
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    QString sql;
    TChangedColumns changes;
    if (mode == 2) {
      // Only the columns changed since read, each checked against the value read.
      // A price not read through LoadUslPrice is compared with the row as stored now.
      if (FUslPriceReadId != price.Id() || FUslPriceRead.size() != params.size()) {
        // The copy supplies the column names; the loop below replaces each value by position, so
        // the SELECT must list its columns in the order of UslPriceColumns.
        FUslPriceRead = params;
        TIBSQL* q = DtMdObj->RunShared(
            QStringLiteral("SELECT TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, PRSCS_PRICE, LPU_ID FROM USLPRICE WHERE "
                           "USLPR_ID = :ID"),
            {{"ID", price.Id()}}, true);
        for (size_t i = 0; i < params.size(); ++i)
          FUslPriceRead[i].second = q->Eof() ? VarNull() : q->Fields(int(i)).AsVariant();
        q->Close();
        // These values come straight from the row, so the read and the stored snapshot are the
        // same here.
        FUslPriceStored = FUslPriceRead;
      }
      // The new value goes in with both snapshots: the one as the object would write it and the
      // one as the row holds it.
      for (size_t i = 0; i < params.size(); ++i)
        changes.Add(params[i].first, params[i].second, FUslPriceRead[i].second, FUslPriceStored[i].second);
      sql = changes.Sql(QStringLiteral("USLPRICE"), QStringLiteral("USLPR_ID = :USLPR_ID"));
      if (sql.isEmpty()) return true;  // nothing changed, nothing written
    } else if (mode == 3) {
      // A generator is not bound to the transaction, so a save that fails later leaves a gap in
      // the ids. If no id comes back, sql stays empty and the check below raises the error; an
      // unknown mode ends there too.
      const QVariant id = QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(GEN_USLPR_ID, 1) FROM RDB$DATABASE"), 0);
      if (!VarIsClear(id)) {
        price.SetId(id.toInt());
        sql = QStringLiteral("INSERT INTO USLPRICE(USLPR_ID, USL_CD, TPP_CD, RGNTP_CD, USLPR_DT, CLCR_CD, USLPR_PRICE, "
                             "PRSCS_PRICE, LPU_ID) VALUES(:USLPR_ID, :USL_CD, :TPP_CD, :RGNTP_CD, :USLPR_DT, :CLCR_CD, "
                             ":USLPR_PRICE, :PRSCS_PRICE, :LPU_ID)");
        // Appended at the end, so the positions of the first seven columns do not move.
        params.emplace_back("USLPR_ID", price.Id());
        params.emplace_back("USL_CD", price.UslId());
      }
    }
    if (sql.isEmpty()) throw Exception(QStringLiteral("Текст запроса не сформирован!"));
    // A second price of the same service, kinds, institution and date would make the price ambiguous.
    TIBSQL* dup = DtMdObj->RunShared(
        QStringLiteral("SELECT COUNT(*) FROM USLPRICE WHERE (USL_CD = :USL_CD) AND (TPP_CD = :TPP_CD) AND (RGNTP_CD IS NOT "
                       "DISTINCT FROM :RGNTP_CD) AND (LPU_ID IS NOT DISTINCT FROM :LPU_ID) AND (USLPR_DT = :USLPR_DT) AND "
                       "(USLPR_ID <> :USLPR_ID)"),
        {{"USL_CD", mode == 2 ? First(QStringLiteral("SELECT USL_CD FROM USLPRICE WHERE USLPR_ID = :ID"), {{"ID", price.Id()}})
                              : QVariant(price.UslId())},
         {"TPP_CD", price.TppCd()}, {"RGNTP_CD", rgn}, {"LPU_ID", lpu}, {"USLPR_DT", price.UslprDt()}, {"USLPR_ID", price.Id()}},
        true);
    // NULL counts as equal to NULL for the kind and the institution, so two prices without an
    // institution do clash. The row's own id is left out, or an edited price would be found as its
    // own duplicate.
    const int dups = dup->Fields(0).AsInteger();
    dup->Close();
    if (dups > 0) throw Exception(QStringLiteral("Стоимость услуги с такими параметрами на эту дату уже существует!"));
    SqlText = sql;
    // An edit writes just the collected changes, whereas a new price is inserted with its full
    // parameter list.
    if (mode == 2)
      WriteChangedColumns(DtMdObj, QStringLiteral("USLPRICE"), QStringLiteral("USLPR_ID = :USLPR_ID"),
                          {{QStringLiteral("USLPR_ID"), price.Id()}}, changes);
    else
      ExecWrite(sql, params);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

bool TDtMdRefUsl::DeleteUslPrice(int uslPrId) {
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    ExecWrite(QStringLiteral("DELETE FROM USLPRICE WHERE USLPR_ID = :USLPR_ID"), {{"USLPR_ID", uslPrId}});
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

// Multiplies the five coefficients of the service's newest set that starts on or before the date.
// With sets from 1 January and 1 July, a date in March takes the January one. If no set has begun,
// or the query fails, it returns false and price stays 0.
bool TDtMdRefUsl::GetCsgCoursePrice(int uslId, const QDate& date, double& price) {
  price = 0;
  try {
    TIBSQL* q = DtMdObj->RunShared(
        QStringLiteral("SELECT DISTINCT CSGCF_BZTSZ, CSGCF_KOEF_Z, CSGCF_KOEF_UP, CSGCF_KOEF_D, CSGCF_KOEF_U FROM "
                       "CLINSTATGRPCOEFF WHERE (USL_ID = :USL_ID) AND (CSGCF_DT_BEG = (SELECT MAX(C.CSGCF_DT_BEG) FROM "
                       "CLINSTATGRPCOEFF C WHERE (C.USL_ID = :USL_ID2) AND (C.CSGCF_DT_BEG <= :DT)))"),
        {{"USL_ID", uslId}, {"USL_ID2", uslId}, {"DT", date}}, false);
    if (q->Eof()) {
      q->Close();
      return false;
    }
    // The product is kept in extended precision and rounded once at the end, so rounding errors do
    // not build up: 20000 * 1.2 * 1.1 * 1 * 1 gives 26400.00. A NULL coefficient counts as 0 and
    // makes the whole price 0.
    long double p = 1;
    bool first = true;
    for (int i = 0; i < 5; ++i) {
      const long double v = static_cast<long double>(q->Fields(i).AsVariant().toDouble());
      p = first ? v : p * v;
      first = false;
    }
    q->Close();
    price = RoundHalfAway(static_cast<double>(p), 2);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
