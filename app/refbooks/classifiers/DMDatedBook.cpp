/*
 * Runs ten dated code lists from one table of descriptors, so that books differ by data and hardly
 * by code. MakeDatedBooks builds the rows once; the module's constructor turns its row into a
 * cached-update query, and SetUpFields hangs the field rules and dataset events on it. After that
 * the dataset drives the work: new rows get defaults, BeforePost checks and numbers them,
 * AfterPost and AfterDelete send the cached change through the write transaction. RefreshData
 * rebuilds the SELECT and reopens the list.
 */
#include "DMDatedBook.h"

#include <QDate>
#include <functional>

#include "AppProc.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2DataSet.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "DTools2Qry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"

namespace DatedBookFields {
// In VCL mask syntax 0 is a digit that must be typed and 9 one that may be left out, so the begin
// date demands its full year while cMaskEnd accepts a blank.
const char* const cMaskBeg = "!99/99/0000;1;_";
const char* const cMaskEnd = "!99/99/9999;1;_";
const char* const cMaskDs = ">aaa.aaaa;0;_";

TIBQuery* MakeQuery(QObject* owner, const QString& name, const QString& table, const QStringList& columns,
                    const QString& key) {
  auto* q = new TIBQuery(owner);
  q->SetName(name);
  q->SetCachedUpdates(true);
  auto* upd = new TIBUpdateSQL(owner);
  // The names come in two spellings, IBqryOncCntr and IBQryKindEmploy; ignoring case turns them
  // into IBupdOncCntr and IBupdKindEmploy.
  upd->setObjectName(QString(name).replace(QStringLiteral("IBqry"), QStringLiteral("IBupd"), Qt::CaseInsensitive));
  UpdateSqlSetStatements(upd, table, columns, {key});
  q->SetUpdateObject(upd);
  for (const QString& c : columns) q->AddField(c, ftUnknown);
  return q;
}

void SetDates(TDtMdObj* dtMdObj, TDataSet* ds, const QString& dtBeg, const QString& dtEnd, bool endClears) {
  ds->FieldByName(dtBeg)->SetEditMask(QString::fromLatin1(cMaskBeg));
  TField* end = ds->FieldByName(dtEnd);
  end->SetEditMask(QString::fromLatin1(cMaskEnd));
  if (endClears) end->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextDate, dtMdObj);
}

// found links the two handlers: validation fills it and the change handler takes the name from it.
// Both keep the bare pointer, so its target must outlive their use. DS_NAME_JOIN must already be a
// field of the dataset.
void SetDgns(TDtMdObj* dtMdObj, TDataSet* ds, TPrmVar* found) {
  TField* f = ds->FieldByName(QStringLiteral("DSUN_CD"));
  f->SetEditMask(QString::fromLatin1(cMaskDs));
  f->OnSetText = std::bind_front(&TDtMdObj::FieldSetTextUpper, dtMdObj);
  // The old result goes first, so an emptied or refused code cannot leave the previous diagnosis
  // behind in found.
  f->OnValidate = [found](TField* s) {
    *found = TPrmVar();
    if (s->IsNull()) return;
    QString msg;
    if (!gDtMdValidate->ValidateDgnsCd(s->Value(), false, *found, msg)) throw Exception(msg);
  };
  f->OnChange = [found](TField* s) {
    s->DataSet()->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(s->IsNull() ? QVariant() : found->DsNameJoin);
  };
  ds->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetSize(400);
}

QString QuestionText(const TField* f) {
  if (f->IsNull()) return QString();
  if (f->DataType() == ftDate || f->DataType() == ftDateTime)
    return f->AsDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
  return f->AsString().trimmed();
}

// Only non-null strings with a known size are compared: with Size 128 a value of 128 characters
// passes and one of 129 stops the post.
void CheckLengths(TDataSet* ds, const QStringList& columns) {
  for (const QString& c : columns) {
    const TField* f = ds->FieldByName(c);
    if (f->DataType() != ftString || f->Size() <= 0 || f->IsNull()) continue;
    if (f->AsString().size() > f->Size()) {
      ShowErrorMsg(QStringLiteral("Значение поля '%1' длиннее %2 символов").arg(f->DisplayLabel()).arg(f->Size()));
      throw EAbort();
    }
  }
}
}  // namespace DatedBookFields

namespace {
using TReq = TDatedBookDescr::TRequired;

const QString cBeg = QStringLiteral("Дата нач");
const QString cEnd = QStringLiteral("Дата кон");
const QString cDelId = QStringLiteral("Удалить запись с Id: %1 ?");
const QString cDelCdBeg = QStringLiteral("Удалить запись с Код: %1, Дата нач: %2 ?");

// One book: its columns with the two dates appended, the shown dates, the
// begin date required last.
TDatedBookDescr DatedBookRow(TDatedBookDescr::TBook book, const char* caption, const char* query, const char* table,
                             const char* alias, const char* prefix, const char* key, const char* generator,
                             QStringList columns, std::vector<std::pair<QString, QString>> shown, const char* orderBy,
                             std::vector<TReq> required, const QString& question, QStringList questionFields,
                             bool TPrivVar::*sw) {
  TDatedBookDescr d;
  d.Book = book;
  d.Caption = QString::fromUtf8(caption);
  d.QueryName = QString::fromLatin1(query);
  d.Table = QString::fromLatin1(table);
  d.Alias = QString::fromLatin1(alias);
  d.Prefix = QString::fromLatin1(prefix);
  d.Key = QString::fromLatin1(key);
  d.Generator = QString::fromLatin1(generator);
  // columns is a by-value copy, so appending leaves the caller's list alone. Prefix must already
  // be set, as DtBeg and DtEnd build on it: ONCCNTR gives ONCCNTR_DT_BEG and ONCCNTR_DT_END.
  d.Columns = columns << d.DtBeg() << d.DtEnd();
  d.Shown = std::move(shown);
  d.Shown.push_back({d.DtBeg(), cBeg});
  d.Shown.push_back({d.DtEnd(), cEnd});
  d.OrderBy = QString::fromLatin1(orderBy);
  d.Required = std::move(required);
  // Of the two dates only this one is required: an empty end date means the entry is still in
  // force, which is how ActualFilter reads it.
  d.Required.push_back({d.DtBeg(), cBeg});
  d.Question = question;
  d.QuestionFields = questionFields;
  d.Switch = sw;
  return d;
}

// The tumour books: typed key "Id", code "Код", the diagnosis, 820 x 507.
TDatedBookDescr DatedBookOnc(TDatedBookDescr::TBook book, const char* caption, const char* query, const char* table,
                             const char* alias, const char* prefix, const char* nameTitle, bool TPrivVar::*sw) {
  const QString p = QString::fromLatin1(prefix);
  const QString id = p + QStringLiteral("_ID"), cd = p + QStringLiteral("_CD"), name = p + QStringLiteral("_NAME");
  QStringList columns{id, cd};
  std::vector<std::pair<QString, QString>> shown{{id, QStringLiteral("Id")}, {cd, QStringLiteral("Код")}};
  // Without a title the book has no name column at all, neither read nor written; N002 is such a
  // book.
  if (nameTitle) {
    columns << name;
    shown.push_back({name, QString::fromUtf8(nameTitle)});
  }
  columns << QStringLiteral("DSUN_CD");
  shown.push_back({QStringLiteral("DSUN_CD"), QStringLiteral("Диагноз")});
  // The diagnosis name is shown but stays out of columns: it belongs to the joined DIAGNS table,
  // and a listed column would be written back to the book's own table.
  shown.push_back({QStringLiteral("DS_NAME_JOIN"), QStringLiteral("Наименование диагноза")});
  TDatedBookDescr d = DatedBookRow(book, caption, query, table, alias, prefix, id.toLatin1().constData(), "", columns,
                                   shown, id.toLatin1().constData(),
                                   {{id, QStringLiteral("Id")}, {cd, QStringLiteral("Код")}}, cDelId, {id}, sw);
  d.Dgns = true;
  d.WindowSize = QSize(820, 507);
  return d;
}

// The push_back calls must follow the order of TDatedBookDescr::TBook, because rows are looked up
// by that number: bkOncCntr is 0, bkOncReason 5, bkReasIntrCase 9. A book inserted in only one of
// the two places shifts the later ones.
std::vector<TDatedBookDescr> MakeDatedBooks() {
  using D = TDatedBookDescr;
  std::vector<D> v;
  v.push_back(DatedBookRow(D::bkOncCntr, "Противопоказания или отказ (N001)", "IBqryOncCntr", "ONCCNTR", "", "ONCCNTR",
                           "ONCCNTR_ID", "", {"ONCCNTR_ID", "ONCCNTR_NAME"},
                           {{"ONCCNTR_ID", "Код"}, {"ONCCNTR_NAME", "Наименование"}}, "ONCCNTR_ID, ONCCNTR_DT_BEG",
                           {{"ONCCNTR_ID", "Код"}, {"ONCCNTR_NAME", "Наименование"}},
                           QStringLiteral("Удалить запись с Код: %1 ?"), {"ONCCNTR_ID"}, &TPrivVar::ShowActualOncCntr));
  v.push_back(DatedBookOnc(D::bkOncStage, "Стадия заболевания (N002)", "IBqryOncStage", "ONCSTAGE", "OncStg", "ONCSTG",
                           nullptr, &TPrivVar::ShowActualOncStage));
  v.push_back(DatedBookOnc(D::bkOncTumor, "Опухоль (N003)", "IBqryOncTumor", "ONCTUMOR", "OncTmr", "ONCTMR",
                           "Наименование", &TPrivVar::ShowActualOncTumor));
  v.push_back(DatedBookOnc(D::bkOncNode, "Узлы (N004)", "IBqryOncNode", "ONCNODE", "OncNd", "ONCND", "Описание",
                           &TPrivVar::ShowActualOncNode));
  v.push_back(DatedBookOnc(D::bkOncMetsts, "Метастазы (N005)", "IBqryOncMetsts", "ONCMETSTS", "OncMts", "ONCMTS",
                           "Описание", &TPrivVar::ShowActualOncMetsts));
  D reason = DatedBookRow(D::bkOncReason, "Повод обращения (N018)", "IBqryOncReason", "ONCREASON", "", "ONCRSN",
                          "ONCRSN_ID", "", {"ONCRSN_ID", "ONCRSN_NAME"},
                          {{"ONCRSN_ID", "Id"}, {"ONCRSN_NAME", "Наименование"}}, "ONCRSN_ID",
                          {{"ONCRSN_ID", "Id"}, {"ONCRSN_NAME", "Наименование"}}, cDelId, {"ONCRSN_ID"},
                          &TPrivVar::ShowActualOncReason);
  // BeforePost reaches Qry only for a book with a generator, and this one has none, so it can do
  // without.
  reason.HasQry = false;
  v.push_back(reason);
  // From this book on the key is generated: it is written but neither shown nor required, so the
  // delete question names other columns.
  D kind = DatedBookRow(D::bkKindEmploy, "Вид занятости (V039)", "IBQryKindEmploy", "KINDEMPLOY", "", "KNDEMPL",
                        "KNDEMPL_ID", "GEN_KNDEMPL_ID", {"KNDEMPL_ID", "KNDEMPL_CD", "KNDEMPL_NAME"},
                        {{"KNDEMPL_CD", "Код"}, {"KNDEMPL_NAME", "Наименование"}}, "KNDEMPL_CD",
                        {{"KNDEMPL_CD", "Код"}, {"KNDEMPL_NAME", "Наименование"}}, cDelCdBeg,
                        {"KNDEMPL_CD", "KNDEMPL_DT_BEG"}, &TPrivVar::ShowActualKindEmploy);
  kind.NameField = QStringLiteral("KNDEMPL_NAME");
  kind.NameSize = 128;
  v.push_back(kind);
  D place = DatedBookRow(D::bkPlaceVisit, "Место обращения / посещения (V040)", "IBQryPlaceVisit", "PLACEVISIT", "",
                         "PLCVIS", "PLCVIS_ID", "GEN_PLCVIS_ID", {"PLCVIS_ID", "PLCVIS_CD", "PLCVIS_NAME"},
                         {{"PLCVIS_CD", "Код"}, {"PLCVIS_NAME", "Наименование"}}, "PLCVIS_CD",
                         {{"PLCVIS_CD", "Код"}, {"PLCVIS_NAME", "Наименование"}}, cDelCdBeg,
                         {"PLCVIS_CD", "PLCVIS_DT_BEG"}, &TPrivVar::ShowActualPlaceVisit);
  place.NameField = QStringLiteral("PLCVIS_NAME");
  place.NameSize = 128;
  v.push_back(place);
  // CFDFTR2_VAL is shown and written but may stay empty. SetUpFields turns the line break in the
  // PRGTP_ID title into a space for the field's label.
  D coeff = DatedBookRow(D::bkCoeffDiffTreat2, "Коэффициент сложности лечения пациента (V041)", "IBQryCoeffDiffTreat2",
                         "COEFFDIFFTREAT2", "", "CFDFTR2", "CFDFTR2_ID", "GEN_CFDFTR2_ID",
                         {"CFDFTR2_ID", "CFDFTR2_NMB", "CFDFTR2_NAME", "PRGTP_ID", "CFDFTR2_VAL"},
                         {{"CFDFTR2_NMB", "№"}, {"CFDFTR2_NAME", "Наименование"}, {"PRGTP_ID", "Код прогр\nОМС"},
                          {"CFDFTR2_VAL", "Коэфф"}},
                         "CFDFTR2_NMB",
                         {{"CFDFTR2_NMB", "№"}, {"CFDFTR2_NAME", "Наименование"}, {"PRGTP_ID", "Код прогр ОМС"}},
                         QStringLiteral("Удалить запись с №: %1, Код прогр ОМС: %2, Дата нач: %3 ?"),
                         {"CFDFTR2_NMB", "PRGTP_ID", "CFDFTR2_DT_BEG"}, &TPrivVar::ShowActualCoeffDiffTreat);
  coeff.NameField = QStringLiteral("CFDFTR2_NAME");
  coeff.NameSize = 1024;
  v.push_back(coeff);
  D reas = DatedBookRow(D::bkReasIntrCase, "Причина оплаты за прерванный случай лечения (V042)", "IBQryReasIntrCase",
                        "REASINTRCASE", "", "RSINTRCS", "RSINTRCS_ID", "GEN_RSINTRCS_ID",
                        {"RSINTRCS_ID", "RSINTRCS_CD", "RSINTRCS_NAME"},
                        {{"RSINTRCS_CD", "Код"}, {"RSINTRCS_NAME", "Наименование"}}, "RSINTRCS_CD",
                        {{"RSINTRCS_CD", "Код"}, {"RSINTRCS_NAME", "Наименование"}}, cDelCdBeg,
                        {"RSINTRCS_CD", "RSINTRCS_DT_BEG"}, &TPrivVar::ShowActualReasIntrCase);
  reas.NameField = QStringLiteral("RSINTRCS_NAME");
  reas.NameSize = 1024;
  v.push_back(reas);
  return v;
}

// A column of the book's table in the select: qualified by the alias when
// the select joins the diagnoses.
QString DatedBookCol(const TDatedBookDescr& d, const QString& c) { return d.Alias.isEmpty() ? c : d.Alias + '.' + c; }
}  // namespace

// Built on the first call and kept until the program ends. Modules hold a reference to their row,
// so the vector must not be changed or rebuilt.
const std::vector<TDatedBookDescr>& cDatedBooks() {
  static const std::vector<TDatedBookDescr> books = MakeDatedBooks();
  return books;
}

// dtMdObj must not be null, since its database and transactions are taken at once. descr is kept
// by reference and has to outlive the module, as the rows of cDatedBooks do. The query is not
// opened yet.
TDtMdDatedBook::TDtMdDatedBook(QObject* owner, TDtMdObj* dtMdObj, const TDatedBookDescr& descr)
    : QObject(owner), Descr(descr), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMd") + QString(descr.QueryName).remove(QStringLiteral("IBqry"), Qt::CaseInsensitive));
  IBqry = DatedBookFields::MakeQuery(this, descr.QueryName, descr.Table, descr.Columns, descr.Key);
  IBupd = IBqry->UpdateObject();
  IBqry->SetSQL(SelectSql(false));
  DtMdSetDatabase(this, DtMdObj->Database());
  DtMdSetTransaction(this, DtMdObj->IBTrRead());
  DtMdSetWriteTransaction(this, DtMdObj->IBTrWrite());
  if (descr.HasQry) Qry = new TDtMdQry(this, DtMdObj);
  SetUpFields();
}

TDtMdDatedBook::~TDtMdDatedBook() { IBqry->Close(); }

void TDtMdDatedBook::SetUpFields() {
  // The joined name is not in Columns, so its field is added here, and first: the caption loop and
  // SetDgns both look it up.
  if (Descr.Dgns) IBqry->AddField(QStringLiteral("DS_NAME_JOIN"), ftUnknown);
  for (const auto& [field, title] : Descr.Shown) IBqry->FieldByName(field)->SetDisplayLabel(QString(title).replace('\n', ' '));
  for (const TReq& r : Descr.Required) IBqry->FieldByName(r.Field)->SetDisplayLabel(r.Label);
  // A V-book's key comes from its generator: without it the layer refuses the row.
  IBqry->FieldByName(Descr.Key)->SetRequired(true);
  // Every book's blank end date clears it, N018's too.
  DatedBookFields::SetDates(DtMdObj, IBqry, Descr.DtBeg(), Descr.DtEnd(), true);
  if (Descr.Dgns) DatedBookFields::SetDgns(DtMdObj, IBqry, &ValidRslt);
  if (Descr.NameSize > 0) IBqry->FieldByName(Descr.NameField)->SetSize(Descr.NameSize);
  IBqry->OnNewRecord = [this](TDataSet* ds) { NewRecord(ds); };
  IBqry->BeforePost = [this](TDataSet* ds) { BeforePost(ds); };
  IBqry->AfterPost = [this](TDataSet* ds) { AfterPost(ds); };
  IBqry->BeforeDelete = [this](TDataSet* ds) { BeforeDelete(ds); };
  IBqry->AfterDelete = [this](TDataSet* ds) { AfterDelete(ds); };
}

// Both ends of the period count: a row whose end date is the working date is kept, one that ended
// the day before is dropped. The second branch catches open rows, because BETWEEN with a NULL
// upper bound is never true in SQL. The text starts with AND and so has to follow another
// condition.
QString TDtMdDatedBook::ActualFilter(const QString& dtBeg, const QString& dtEnd, bool actualOnly) {
  if (!actualOnly) return QString();
  return QStringLiteral(" AND ((CAST(:DT_WORK AS DATE) BETWEEN %1 AND %2) OR ((%1 <= CAST(:DT_WORK AS DATE)) AND (%2 IS NULL)))")
      .arg(dtBeg, dtEnd);
}

// For N002 the FROM part becomes ONCSTAGE OncStg LEFT OUTER JOIN DIAGNS DS, which keeps rows
// without a matching diagnosis. The columns need the alias there because DSUN_CD exists in both
// tables.
QString TDtMdDatedBook::SelectSql(bool actualOnly) const {
  QStringList cols;
  for (const QString& c : Descr.Columns) cols << DatedBookCol(Descr, c);
  QString from = Descr.Table;
  if (Descr.Dgns) {
    cols << QStringLiteral("DS.DS_NAME_JOIN");
    from += QStringLiteral(" %1 LEFT OUTER JOIN DIAGNS DS ON (Ds.DSUN_CD = %1.DSUN_CD)").arg(Descr.Alias);
  }
  // (1 = 1) gives the optional filter a condition to follow. A single arg call fills the four
  // markers in one pass.
  return QStringLiteral("SELECT %1 FROM %2 WHERE (1 = 1)%3\rORDER BY %4")
      .arg(cols.join(QStringLiteral(", ")), from,
           ActualFilter(DatedBookCol(Descr, Descr.DtBeg()), DatedBookCol(Descr, Descr.DtEnd()), actualOnly),
           Descr.OrderBy);
}

bool TDtMdDatedBook::RefreshData(const QVariant& keyValue, const QVariant& /*paramValue*/, bool actualOnly,
                                 const QString& /*orderBy*/) {
  QVariant key = keyValue;
  // With no key given the current row's is taken, and it has to be read now: closing the query
  // loses the position.
  if (VarIsClear(key) && IBqry->Active() && !IBqry->IsEmpty()) key = IBqry->FieldByName(Descr.Key)->Value();
  try {
    // If the new SELECT fails after this, the list stays closed and the caller gets false.
    IBqry->Close();
    IBqry->SetSQL(SelectSql(actualOnly));
    if (actualOnly) IBqry->ParamByName(QStringLiteral("DT_WORK")).SetAsDate(gPrivVar->DtWork);
    IBqry->Open();
    // The row may have dropped out of the filtered list; Locate's answer is not checked.
    if (!VarIsClear(key)) IBqry->Locate(Descr.Key, key);
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(this, &e, QString());
    return false;
  }
}

// These are starting values that can still be changed before the post. PRGTP_ID is a column of the
// coefficient book alone, hence the test.
void TDtMdDatedBook::NewRecord(TDataSet* ds) {
  ds->FieldByName(Descr.DtBeg())->SetValue(gPrivVar->DtWork);
  if (Descr.Book == TDatedBookDescr::bkCoeffDiffTreat2) ds->FieldByName(QStringLiteral("PRGTP_ID"))->SetValue(1);
}

// The checks come before the key is drawn, since a rollback does not return a number taken from a
// Firebird generator; a row refused here uses none up.
void TDtMdDatedBook::BeforePost(TDataSet* ds) {
  for (const TReq& r : Descr.Required) {
    const TField* f = ds->FieldByName(r.Field);
    if (!f->IsNull() && !f->AsString().trimmed().isEmpty()) continue;
    ShowErrorMsg(QStringLiteral("Не указано значение поля '%1'").arg(r.Label));
    throw EAbort();
  }
  DatedBookFields::CheckLengths(ds, Descr.Columns);
  // An edited row keeps its key; an insert draws one, so a generator standing at 41 gives 42. The
  // value comes through Qry, so a descriptor with a generator must leave HasQry true.
  if (Descr.Generator.isEmpty() || ds->State() != dsInsert) return;
  // The generator's name is the descriptor's constant, never typed text.
  ds->FieldByName(Descr.Key)->SetValue(
      QryGetValue(Qry->IBqryRead1(), QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(Descr.Generator), 0));
}

// The cached row has to reach the table before the list is reopened, or the fresh list would lack
// it. The key then leads back to the row.
void TDtMdDatedBook::AfterPost(TDataSet* ds) {
  ApplyUpdatesInTrans(ds, DtMdObj->IBTrWrite());
  DataSetReopenLocate(ds, Descr.Key);
}

// Each arg call fills the lowest marker left, so QuestionFields must be in marker order: the code
// goes to %1, the begin date to %2. Cancel throws EAbort, which stops the delete.
void TDtMdDatedBook::BeforeDelete(TDataSet* ds) {
  QString text = Descr.Question;
  for (const QString& f : Descr.QuestionFields) text = text.arg(DatedBookFields::QuestionText(ds->FieldByName(f)));
  if (!AskOkCancel(text)) throw EAbort();
}

void TDtMdDatedBook::AfterDelete(TDataSet* ds) { ApplyUpdatesKeepPos(ds, DtMdObj->IBTrWrite()); }

// These constructors only choose a row by its enum value; operator[] makes no range check, so each
// value needs its row.
TDtMdOncCntr::TDtMdOncCntr(QObject* o, TDtMdObj* m) : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncCntr]) {}
TDtMdOncStage::TDtMdOncStage(QObject* o, TDtMdObj* m) : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncStage]) {}
TDtMdOncTumor::TDtMdOncTumor(QObject* o, TDtMdObj* m) : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncTumor]) {}
TDtMdOncNode::TDtMdOncNode(QObject* o, TDtMdObj* m) : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncNode]) {}
TDtMdOncMetsts::TDtMdOncMetsts(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncMetsts]) {}
TDtMdOncReason::TDtMdOncReason(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkOncReason]) {}
TDtMdKindEmploy::TDtMdKindEmploy(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkKindEmploy]) {}
TDtMdPlaceVisit::TDtMdPlaceVisit(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkPlaceVisit]) {}
TDtMdCoeffDiffTreat2::TDtMdCoeffDiffTreat2(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkCoeffDiffTreat2]) {}
TDtMdReasIntrCase::TDtMdReasIntrCase(QObject* o, TDtMdObj* m)
    : TDtMdDatedBook(o, m, cDatedBooks()[TDatedBookDescr::bkReasIntrCase]) {}
