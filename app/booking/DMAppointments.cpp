/*
 * Turns the booking tables into what the appointment window shows and prints: the sheet rows, the
 * selection lists, four schedules and the choices for the booking editor. Statements run through
 * OpenQry, which reports a failure and returns null, so callers test the pointer and give up. The
 * query objects are reused, so a result has to be read and closed before the next statement goes
 * to the same object. The schedule builders fill one in-memory set, clDSSel, and leave the heading
 * in FRepTitle and FLpuDescr; PrintSchedule then hands that set to the report, which asks for the
 * headings by name. A schedule must therefore be printed before another one is built.
 */
#include "DMAppointments.h"

#include <QRegularExpression>
#include <map>

#include "AppHandlers.h"
#include "AppProc.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "PrmCmbBx.h"
#include "PrmSelVisMdId.h"
#include "RepDataLink.h"
#include "RepFormat.h"
#include "RepReport.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnPersHist.h"
#include "UnPerson.h"
#include "UnTmSheet.h"
#include "UnUsl.h"
#include "VarUtils.h"

namespace {

// The joins that qualify a track: it has a segment; the doctor exists.
const char* const cApptTrackFrom =
    "FROM TIMETRACK TmTr INNER JOIN TIMESEGM TmSgm ON (TmSgm.TMTR_ID = TmTr.TMTR_ID) "
    "INNER JOIN DOCT D ON (D.DOCT_ID = TmTr.DOCT_ID) ";

// Accepts a time, a date with time, or text, since the column value may arrive in different types.
// Null gives an invalid QTime, and so does text that is not exactly in the form 08:30:00.
QTime apptTime(TField* f) {
  const QVariant v = f->Value();
  if (VarIsClear(v)) return QTime();
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  return QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
}

// The initial for a short name. Trimming comes first, or a leading blank would be taken as the
// initial; empty text stays empty.
QString apptFirst(const QString& s) { return s.trimmed().left(1); }

// A null date prints as nothing instead of reaching the conversion.
QString apptDate(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }

// Null prints as empty text, because toInt() would turn it into a believable 0.
QString apptIdText(const QVariant& v) { return VarIsClear(v) ? QString() : QString::number(v.toInt()); }

// "%s, %s %s. %s." of a doctor row.
QString apptDoctText(TDataSet* d) {
  // The four texts go in with one arg() call, which replaces all places in a single pass, so a
  // percent sign inside a name is not read as a place. Works on an open query as well as on
  // clDSSel, as long as the row has the four DOCT_ columns.
  return QStringLiteral("%1, %2 %3. %4.")
      .arg(Txt(d, "DOCT_CD"), Txt(d, "DOCT_SURNAME"), apptFirst(Txt(d, "DOCT_NAME")), apptFirst(Txt(d, "DOCT_PATRONYMIC")));
}

void apptFreeObjects(TStringList& list) {
  // A list that does not own its objects has them deleted here, before Clear() drops the pointers;
  // an owning list is left to do it itself, or they would be deleted twice.
  if (!list.OwnsObjects())
    for (int i = 0; i < list.Count(); ++i) delete list.Objects(i);
  list.Clear();
}

// Cuts the text to the field's size.
void apptSetText(TDataSet* d, const char* field, const QString& text) {
  TField* f = Fld(d, field);
  // A size of 0 means the field states no length, and the text then goes in whole.
  f->SetValue(f->Size() > 0 ? text.left(f->Size()) : text);
}
}  // namespace

// Rebuilds a comma list from the parts that parse as integers, because FilterTail puts the result
// straight into the SQL text instead of binding it. "3, x,5" gives "3,5". A lone "-1" stands for
// no restriction and gives an empty string, while "-1" among other numbers is kept. Empty output
// means that no condition is added.
QString ApptIdList(const QString& ids) {
  QStringList out;
  for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (ok) out << QString::number(v);
  }
  if (out == QStringList{QStringLiteral("-1")}) out.clear();
  return out.join(QLatin1Char(','));
}

// Creates the queries, the in-memory item table and the report. The queries are children of this
// object and share the database and the read transaction of dtMdObj, which therefore has to
// outlive it.
TDtMdAppointments::TDtMdAppointments(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), FDtMdObj(dtMdObj) {
  FQry = new TDtMdQry(this, dtMdObj);
  FAppProcObj = new TAppProcObj(dtMdObj);
  const auto qry = [this](const char* name) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetDatabase(FDtMdObj->Database());
    q->SetTransaction(FDtMdObj->IBTrRead());
    return q;
  };
  IBqryTimeTrack = qry("IBqryTimeTrack");
  IBqryPersUsl = qry("IBqryPersUsl");
  IBqryPersUslItm = qry("IBqryPersUslItm");
  IBqrySel = qry("IBqrySel");
  clDSSel = new TClientDataSet(QStringLiteral("clDSSel"), this);
  clDSPrsUslItm = new TClientDataSet(QStringLiteral("clDSPrsUslItm"), this);
  // The item table is made by hand, not loaded from a query: the fields have to be defined before
  // CreateDataSet(), the calculated one among them.
  TClientDataSet* c = clDSPrsUslItm;
  c->FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
  c->FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
  c->FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 800);
  c->FieldDefs.Add(QStringLiteral("MM_CNT"), ftSmallint);
  c->FieldDefs.Add(QStringLiteral("CNTRCTANNX_ID"), ftInteger);
  c->FieldDefs.Add(QStringLiteral("PRSINS_ID"), ftInteger);
  c->FieldDefs.Add(QStringLiteral("VISUSL_ID"), ftInteger);
  c->FieldDefs.Add(QStringLiteral("CNTRCTANNX_DESCR"), ftString, 240);
  c->FieldDefs.Add(QStringLiteral("PRSINS_DESCR"), ftString, 240);
  c->AddField(QStringLiteral("C_SOURCE_PAY_DESCR"), ftString, 240, fkCalculated);
  c->CreateDataSet();
  // Edits are not kept as a change log; the table holds just the current state of the items.
  c->SetLogChanges(false);
  c->SetIndexFieldNames(QStringLiteral("USL_CD_JOIN"));
  // The payer shown for an item: the contract annex when one is set, otherwise the insurance. An
  // item with both ids filled shows the annex.
  c->OnCalcFields = [](TDataSet* ds) {
    Fld(ds, "C_SOURCE_PAY_DESCR")
        ->SetValue(Fld(ds, "CNTRCTANNX_ID")->IsNull() ? Val(ds, "PRSINS_DESCR") : Val(ds, "CNTRCTANNX_DESCR"));
  };
  // The visit service id displays as blank, while its value can still be read from the field.
  Fld(c, "VISUSL_ID")->OnGetText = [](TField*, QString& text, bool) { text.clear(); };
  frxReport = std::make_unique<TfrxReport>();
  frxDBDSSel = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDSSel"));
  // The report asks back for values by name, and frxReportGetValue answers from the headings
  // stored by the last builder.
  frxReport->OnGetValue = [this](const QString& name, QVariant& value) { frxReportGetValue(name, value); };
}

// FAppProcObj is created without an owner, unlike the queries, so it is deleted by hand.
TDtMdAppointments::~TDtMdAppointments() { delete FAppProcObj; }

// ------------------------------------------------------------ sheet queries

QString TDtMdAppointments::FilterTail(const TApptFilter& f) const {
  // Builds the WHERE clause for statements that use the aliases TmTr and TmSgm. With specialties
  // "3,5" and department 7 the tail is " AND (TmSgm.MDSPC_ID IN (3,5)) AND (TmSgm.PODR_ID =
  // :PODR_ID)". The id sets are written into the text, the other values stay parameters that
  // BindFilter has to fill.
  QString tail;
  const QString spc = ApptIdList(f.MdSpcIdSet), doct = ApptIdList(f.DoctIdSet);
  if (!spc.isEmpty()) tail += QStringLiteral(" AND (TmSgm.MDSPC_ID IN (%1))").arg(spc);
  if (!doct.isEmpty()) tail += QStringLiteral(" AND (TmTr.DOCT_ID IN (%1))").arg(doct);
  if (f.PodrId != -1) tail += QStringLiteral(" AND (TmSgm.PODR_ID = :PODR_ID)");
  return QStringLiteral("WHERE (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END) AND (TmTr.LPU_ID = :LPU_ID)") + tail;
}

// Fills the parameters named by FilterTail. The test of PodrId against -1 must stay the same in
// both, so that PODR_ID is bound exactly when the text contains it. The period and doctor
// schedules write their own WHERE with the same names in order to use this too.
void TDtMdAppointments::BindFilter(TIBQuery* q, const TApptFilter& f) const {
  q->ParamByName(QStringLiteral("DT_BEG")).SetAsDate(f.DtBeg);
  q->ParamByName(QStringLiteral("DT_END")).SetAsDate(f.DtEnd);
  q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(f.LpuId);
  if (f.PodrId != -1) q->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(f.PodrId);
}

// Runs one statement on a reused query object and hands it back open; closing it is the caller's
// job. Any earlier result of the same object is lost. On an exception the user has already been
// told when null comes back, so callers need no message of their own.
TIBQuery* TDtMdAppointments::OpenQry(TIBQuery* q, const QString& sql, const std::function<void(TIBQuery*)>& bind) {
  try {
    q->Close();
    // Stored before the run, so the text of a statement that fails is kept as well.
    FSql = sql;
    q->SetSQL(sql);
    if (bind) bind(q);
    q->Open();
    // Counts statements that opened; a failed one has left for the handler by now.
    ++FStatements;
    return q;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    q->Close();
    return nullptr;
  }
}

// DISTINCT is needed because the join to the segments repeats a track: one with three matching
// segments would otherwise come three times.
TIBQuery* TDtMdAppointments::OpenTimeTrack(const TApptFilter& f) {
  return OpenQry(IBqryTimeTrack,
                 QStringLiteral("SELECT DISTINCT TmTr.TMTR_ID, TmTr.DOCT_ID, TmTr.TMTR_DT, D.DOCT_CD, D.DOCT_SURNAME, "
                                "D.DOCT_NAME, D.DOCT_PATRONYMIC ") +
                     QLatin1String(cApptTrackFrom) + FilterTail(f) + QStringLiteral(" ORDER BY TmTr.TMTR_DT"),
                 [&](TIBQuery* q) { BindFilter(q, f); });
}

// Reads the whole track, with no specialty or department condition. The outer join keeps a segment
// that has no specialty. The result lives in IBqryRead2, which ReadSheet uses too.
TIBQuery* TDtMdAppointments::OpenTimeSegm(int tmTrId) {
  return OpenQry(FQry->IBqryRead2(),
                 QStringLiteral("SELECT TmSgm.TMSGM_ID, TmSgm.TMSGM_TM_BEG, TmSgm.TMSGM_TM_END, TmSgm.MDSPC_ID, "
                                "TmSgm.PODR_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM TIMESEGM TmSgm LEFT OUTER JOIN "
                                "MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = TmSgm.MDSPC_ID) WHERE (TmSgm.TMTR_ID = :TMTR_ID) "
                                "ORDER BY TmSgm.TMSGM_TM_BEG"),
                 [&](TIBQuery* q) { q->ParamByName(QStringLiteral("TMTR_ID")).SetAsInteger(tmTrId); });
}

namespace {
// Shared by the one-segment and the whole-sheet reads, so both return the columns
// TApptPrsUslFields looks up. A column added there has to be added here; statements using the list
// must name the table PrsUsl.
const char* const cApptPrsUslCols =
    "PrsUsl.PRSUSL_ID, PrsUsl.TMSGM_ID, PrsUsl.PRS_ID, PrsUsl.PRSUSL_MM_BEG, PrsUsl.PRSUSL_MM_CNT, PrsUsl.PRS_SURNAME, "
    "PrsUsl.PRS_NAME, PrsUsl.PRS_PATRONYMIC, PrsUsl.PRS_SEX, PrsUsl.PRS_DT_BITH, PrsUsl.VISTP_ID, PrsUsl.PRS_PHONE_HOME, "
    "PrsUsl.PRS_PHONE_WORK, PrsUsl.USER_DESCR, PrsUsl.PRSUSL_VIS_EXISTS";
// The same arrangement for TApptItmFields. The two U columns come from an outer join and are null
// when the service is not found.
const char* const cApptItmCols =
    "PrsUslItm.PRSUSL_ID, PrsUslItm.USL_ID, PrsUslItm.PRSUSLITM_MM_CNT, PrsUslItm.CNTRCTANNX_ID, PrsUslItm.PRSINS_ID, "
    "PrsUslItm.VISUSL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN";
}  // namespace

// Bookings of one segment in order of their start minute.
TIBQuery* TDtMdAppointments::OpenPrsUsl(int tmSgmId) {
  return OpenQry(IBqryPersUsl,
                 QStringLiteral("SELECT %1 FROM PERSUSL PrsUsl WHERE (PrsUsl.TMSGM_ID = :TMSGM_ID) ORDER BY "
                                "PrsUsl.PRSUSL_MM_BEG")
                     .arg(QLatin1String(cApptPrsUslCols)),
                 [&](TIBQuery* q) { q->ParamByName(QStringLiteral("TMSGM_ID")).SetAsInteger(tmSgmId); });
}

// USL_ID of an item is matched with USL_CD, the column that holds the key in the service table. An
// item whose service is missing still comes, without code and name.
TIBQuery* TDtMdAppointments::OpenPrsUslItm(int prsUslId) {
  return OpenQry(IBqryPersUslItm,
                 QStringLiteral("SELECT %1 FROM PERSUSLITM PrsUslItm LEFT OUTER JOIN USL U ON (U.USL_CD = "
                                "PrsUslItm.USL_ID) WHERE (PrsUslItm.PRSUSL_ID = :PRSUSL_ID)")
                     .arg(QLatin1String(cApptItmCols)),
                 [&](TIBQuery* q) { q->ParamByName(QStringLiteral("PRSUSL_ID")).SetAsInteger(prsUslId); });
}

namespace {
// The fields of a booking row, looked up once per query.
struct TApptPrsUslFields {
  // Has to be built after the query is open and dropped before it is opened again, since it holds
  // pointers to that query's fields. Read() then takes whatever row the query stands on, without a
  // search by name for each row.
  explicit TApptPrsUslFields(TDataSet* q)
      : Id(Fld(q, "PRSUSL_ID")), Sgm(Fld(q, "TMSGM_ID")), Prs(Fld(q, "PRS_ID")), MmBeg(Fld(q, "PRSUSL_MM_BEG")),
        MmCnt(Fld(q, "PRSUSL_MM_CNT")), Surname(Fld(q, "PRS_SURNAME")), Name(Fld(q, "PRS_NAME")),
        Patronymic(Fld(q, "PRS_PATRONYMIC")), Sex(Fld(q, "PRS_SEX")), DtBith(Fld(q, "PRS_DT_BITH")),
        VisTp(Fld(q, "VISTP_ID")), PhoneHome(Fld(q, "PRS_PHONE_HOME")), PhoneWork(Fld(q, "PRS_PHONE_WORK")),
        User(Fld(q, "USER_DESCR")), VisExists(Fld(q, "PRSUSL_VIS_EXISTS")) {}
  // Copies the current row. A null patient id or birth date stays null, so a booking without a
  // registered patient can be told from one with an id; a missing visit type becomes -1.
  void Read(TPrsUslRow& r) const {
    r.PrsUslId = Id->AsInteger();
    r.TmSgmId = Sgm->AsInteger();
    r.PrsId = Prs->IsNull() ? VarNull() : QVariant(Prs->AsInteger());
    r.MmBeg = MmBeg->AsInteger();
    r.MmCnt = MmCnt->AsInteger();
    r.Surname = Surname->AsString();
    r.Name = Name->AsString();
    r.Patronymic = Patronymic->AsString();
    r.Sex = Sex->AsString();
    r.DtBith = DtBith->IsNull() ? VarNull() : QVariant(DtBith->AsDate());
    r.VisTpId = VarToIntDef(VisTp->Value(), -1);
    r.PhoneHome = PhoneHome->AsString();
    r.PhoneWork = PhoneWork->AsString();
    r.UserDescr = User->AsString();
    r.VisExists = VisExists->AsInteger() == 1;
  }
  TField *Id, *Sgm, *Prs, *MmBeg, *MmCnt, *Surname, *Name, *Patronymic, *Sex, *DtBith, *VisTp, *PhoneHome, *PhoneWork,
      *User, *VisExists;
};

// The item counterpart of TApptPrsUslFields, with the same lifetime. PrsUsl is not copied by
// Read(); the callers use it to find the booking that the item belongs to.
struct TApptItmFields {
  explicit TApptItmFields(TDataSet* q)
      : PrsUsl(Fld(q, "PRSUSL_ID")), Usl(Fld(q, "USL_ID")), Cd(Fld(q, "USL_CD_JOIN")), Name(Fld(q, "USL_NAME_JOIN")),
        MmCnt(Fld(q, "PRSUSLITM_MM_CNT")), Annx(Fld(q, "CNTRCTANNX_ID")), Ins(Fld(q, "PRSINS_ID")),
        VisUsl(Fld(q, "VISUSL_ID")) {}
  void Read(TPrsUslItmRow& r) const {
    r.UslId = Usl->AsInteger();
    r.UslCdJoin = Cd->AsString();
    r.UslNameJoin = Name->AsString();
    r.MmCnt = MmCnt->AsInteger();
    // The annex, insurance and visit ids are kept as variants, so that null survives as "not set"
    // instead of turning into 0.
    r.CntrctAnnxId = Annx->Value();
    r.PrsInsId = Ins->Value();
    r.VisUslId = VisUsl->Value();
  }
  TField *PrsUsl, *Usl, *Cd, *Name, *MmCnt, *Annx, *Ins, *VisUsl;
};
}  // namespace

// Loads one segment with two statements, the bookings and then their items, and joins them in
// memory by booking id. False can leave rows with bookings that have no items yet, so the caller
// must not use them then.
bool TDtMdAppointments::ReadPrsUsl(int tmSgmId, std::vector<TPrsUslRow>& rows) {
  rows.clear();
  TIBQuery* q = OpenPrsUsl(tmSgmId);
  if (!q) return false;
  // Booking id to index in rows. An index stays right while the vector grows, where a pointer
  // would be left dangling when it reallocates.
  std::map<int, size_t> at;
  const TApptPrsUslFields pf(q);
  for (; !q->Eof(); q->Next()) {
    TPrsUslRow r;
    pf.Read(r);
    // Taken before push_back, when size() is still the index the new row will get.
    at[r.PrsUslId] = rows.size();
    rows.push_back(std::move(r));
  }
  q->Close();
  TIBQuery* i = OpenQry(IBqryPersUslItm,
                        QStringLiteral("SELECT %1 FROM PERSUSLITM PrsUslItm INNER JOIN PERSUSL PrsUsl ON "
                                       "(PrsUsl.PRSUSL_ID = PrsUslItm.PRSUSL_ID) LEFT OUTER JOIN USL U ON (U.USL_CD = "
                                       "PrsUslItm.USL_ID) WHERE (PrsUsl.TMSGM_ID = :TMSGM_ID)")
                            .arg(QLatin1String(cApptItmCols)),
                        [&](TIBQuery* q2) { q2->ParamByName(QStringLiteral("TMSGM_ID")).SetAsInteger(tmSgmId); });
  if (!i) return false;
  const TApptItmFields fi(i);
  for (; !i->Eof(); i->Next()) {
    auto it = at.find(fi.PrsUsl->AsInteger());
    // An item whose booking was not among the rows of the first read has nowhere to go and is
    // skipped.
    if (it == at.end()) continue;
    TPrsUslItmRow r;
    fi.Read(r);
    rows[it->second].Items.push_back(std::move(r));
  }
  i->Close();
  return true;
}

// Loads the sheet with at most four statements, whatever its size: tracks, segments, bookings,
// items. For 30 tracks of 4 segments, reading piece by piece would take 1 + 30 + 2 x 120 = 271.
// Rows are tied to their parents through maps by id. After false, rows may be partly filled and
// must be discarded.
bool TDtMdAppointments::ReadSheet(const TApptFilter& f, TApptSheetRows& rows) {
  rows.Tracks.clear();
  TIBQuery* t = OpenTimeTrack(f);
  if (!t) return false;
  std::map<int, size_t> trackAt;
  TField *tId = Fld(t, "TMTR_ID"), *tDoct = Fld(t, "DOCT_ID"), *tDt = Fld(t, "TMTR_DT"), *tCd = Fld(t, "DOCT_CD"),
         *tSur = Fld(t, "DOCT_SURNAME"), *tName = Fld(t, "DOCT_NAME"), *tPatr = Fld(t, "DOCT_PATRONYMIC");
  for (; !t->Eof(); t->Next()) {
    TApptSheetRows::Track tr;
    tr.TmTrId = tId->AsInteger();
    tr.DoctId = tDoct->AsInteger();
    tr.Dt = tDt->AsDate();
    tr.DoctCd = tCd->AsString();
    tr.Surname = tSur->AsString();
    tr.Name = tName->AsString();
    tr.Patronymic = tPatr->AsString();
    trackAt[tr.TmTrId] = rows.Tracks.size();
    rows.Tracks.push_back(std::move(tr));
  }
  t->Close();
  // An empty period is a success, and the other three statements are spared.
  if (rows.Tracks.empty()) return true;
  // The qualifying tracks once more, as a derived table the other reads join.
  const QString tracks = QStringLiteral("INNER JOIN (SELECT DISTINCT TmTr.TMTR_ID ") + QLatin1String(cApptTrackFrom) +
                         FilterTail(f) + QStringLiteral(") QTr ON (QTr.TMTR_ID = S.TMTR_ID) ");
  // One binder serves the three remaining statements, because each contains the derived table and
  // with it the parameters of FilterTail.
  const auto bind = [&](TIBQuery* q) { BindFilter(q, f); };
  // The filter chooses tracks, not segments: a track that qualifies by one segment comes with its
  // other segments too, even those of another specialty or department.
  TIBQuery* s = OpenQry(FQry->IBqryRead2(),
                        QStringLiteral("SELECT S.TMSGM_ID, S.TMTR_ID, S.TMSGM_TM_BEG, S.TMSGM_TM_END, S.MDSPC_ID, "
                                       "S.PODR_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME FROM TIMESEGM S ") +
                            tracks +
                            QStringLiteral("LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = S.MDSPC_ID) ORDER BY "
                                           "S.TMTR_ID, S.TMSGM_TM_BEG"),
                        bind);
  if (!s) return false;
  std::map<int, std::pair<size_t, size_t>> segmAt;
  TField *sTr = Fld(s, "TMTR_ID"), *sId = Fld(s, "TMSGM_ID"), *sBeg = Fld(s, "TMSGM_TM_BEG"),
         *sEnd = Fld(s, "TMSGM_TM_END"), *sSpc = Fld(s, "MDSPC_ID"), *sPodr = Fld(s, "PODR_ID"),
         *sCd = Fld(s, "MDSPC_CD_V021"), *sName = Fld(s, "MDSPC_NAME");
  for (; !s->Eof(); s->Next()) {
    auto it = trackAt.find(sTr->AsInteger());
    // A segment of a track that the first statement did not return is left out.
    if (it == trackAt.end()) continue;
    TApptSheetRows::Segm sg;
    sg.TmSgmId = sId->AsInteger();
    sg.TmTrId = it->first;
    sg.TmBeg = apptTime(sBeg);
    sg.TmEnd = apptTime(sEnd);
    sg.MdSpcId = sSpc->Value();
    sg.PodrId = sPodr->Value();
    sg.MdSpcCdV021 = sCd->AsInteger();
    sg.MdSpcName = sName->AsString();
    auto& segms = rows.Tracks[it->second].Segms;
    // Track index and segment index, noted before the push. Positions are used because both
    // vectors may still move their elements.
    segmAt[sg.TmSgmId] = {it->second, segms.size()};
    segms.push_back(std::move(sg));
  }
  s->Close();
  // TIMESEGM has to be joined as S before the derived table, whose join condition refers to
  // S.TMTR_ID.
  const QString segms = QStringLiteral("INNER JOIN TIMESEGM S ON (S.TMSGM_ID = PrsUsl.TMSGM_ID) ") + tracks;
  TIBQuery* p = OpenQry(IBqryPersUsl,
                        QStringLiteral("SELECT %1 FROM PERSUSL PrsUsl ").arg(QLatin1String(cApptPrsUslCols)) + segms +
                            QStringLiteral("ORDER BY PrsUsl.TMSGM_ID, PrsUsl.PRSUSL_MM_BEG"),
                        bind);
  if (!p) return false;
  std::map<int, TPrsUslRow*> prsUslAt;
  const TApptPrsUslFields pf(p);
  for (; !p->Eof(); p->Next()) {
    auto it = segmAt.find(pf.Sgm->AsInteger());
    if (it == segmAt.end()) continue;
    auto& list = rows.Tracks[it->second.first].Segms[it->second.second].PrsUsl;
    // The row is created in its final place and filled there, which saves a copy.
    list.emplace_back();
    pf.Read(list.back());
  }
  p->Close();
  // Pointers taken once every list has its final size.
  for (auto& tr : rows.Tracks)
    for (auto& sg : tr.Segms)
      for (auto& pu : sg.PrsUsl) prsUslAt[pu.PrsUslId] = &pu;
  // Without bookings there can be no items to attach, so the last statement is skipped.
  if (prsUslAt.empty()) return true;
  TIBQuery* i = OpenQry(IBqryPersUslItm,
                        QStringLiteral("SELECT %1 FROM PERSUSLITM PrsUslItm INNER JOIN PERSUSL PrsUsl ON "
                                       "(PrsUsl.PRSUSL_ID = PrsUslItm.PRSUSL_ID) ")
                                .arg(QLatin1String(cApptItmCols)) +
                            segms + QStringLiteral("LEFT OUTER JOIN USL U ON (U.USL_CD = PrsUslItm.USL_ID)"),
                        bind);
  if (!i) return false;
  const TApptItmFields fi(i);
  for (; !i->Eof(); i->Next()) {
    auto it = prsUslAt.find(fi.PrsUsl->AsInteger());
    if (it == prsUslAt.end()) continue;
    // Adding to Items changes the inside of a booking row and not the list that holds it, so the
    // pointers in prsUslAt stay good through this loop.
    it->second->Items.emplace_back();
    fi.Read(it->second->Items.back());
  }
  i->Close();
  return true;
}

// ------------------------------------------------------------ lists

bool TDtMdAppointments::FillDoctList(const TApptFilter& f, TStringList& list) {
  // The entries carry objects, so the old ones are freed before the list is filled again. DISTINCT
  // runs over doctor and specialty together: a doctor with two specialties in the period gets two
  // entries. The inner join to MEDSPEC leaves out segments without a specialty.
  apptFreeObjects(list);
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT DISTINCT D.DOCT_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, "
                                       "D.DOCT_PATRONYMIC, TmSgm.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME ") +
                            QLatin1String(cApptTrackFrom) +
                            QStringLiteral("INNER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = TmSgm.MDSPC_ID) ") +
                            FilterTail(f) + QStringLiteral(" ORDER BY D.DOCT_SURNAME"),
                        [&](TIBQuery* b) { BindFilter(b, f); });
  if (!q) return false;
  for (; !q->Eof(); q->Next()) {
    auto* sel = new TDoctSel;
    sel->DoctId = Fld(q, "DOCT_ID")->AsInteger();
    sel->MdSpcId = Fld(q, "MDSPC_ID")->AsInteger();
    // The code is padded on the left to five characters, so that short codes line up: "12" becomes
    // three blanks and 12. The TDoctSel beside the text carries both ids, as the text alone would
    // have to be parsed back.
    list.AddObject(QStringLiteral("%1, %2 %3. %4., (%5) %6")
                       .arg(Txt(q, "DOCT_CD"), 5)
                       .arg(Txt(q, "DOCT_SURNAME"), apptFirst(Txt(q, "DOCT_NAME")), apptFirst(Txt(q, "DOCT_PATRONYMIC")))
                       .arg(Fld(q, "MDSPC_CD_V021")->AsInteger())
                       .arg(Txt(q, "MDSPC_NAME")),
                   sel);
  }
  q->Close();
  return true;
}

// A date on which several doctors work comes once. The entries are plain text without objects, so
// Clear() is enough here. The year, month and day columns serve the sort and are not read.
bool TDtMdAppointments::FillDateList(const TApptFilter& f, TStringList& list) {
  list.Clear();
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT DISTINCT TmTr.TMTR_DT, EXTRACT(YEAR FROM TmTr.TMTR_DT) AS YR, "
                                       "EXTRACT(MONTH FROM TmTr.TMTR_DT) AS MN, EXTRACT(DAY FROM TmTr.TMTR_DT) AS DY ") +
                            QLatin1String(cApptTrackFrom) + FilterTail(f) +
                            QStringLiteral(" ORDER BY EXTRACT(YEAR FROM TmTr.TMTR_DT), EXTRACT(MONTH FROM "
                                           "TmTr.TMTR_DT), EXTRACT(DAY FROM TmTr.TMTR_DT)"),
                        [&](TIBQuery* b) { BindFilter(b, f); });
  if (!q) return false;
  for (; !q->Eof(); q->Next()) list.Add(DateToStr(Fld(q, "TMTR_DT")->AsDate()));
  q->Close();
  return true;
}

bool TDtMdAppointments::FillPrsList(const TApptFilter& f, TStringList& list) {
  // Names come from the bookings, not from the patient register, so a patient booked under two
  // spellings gets two entries with the same id.
  apptFreeObjects(list);
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT DISTINCT PrsUsl.PRS_ID, PrsUsl.PRS_SURNAME, PrsUsl.PRS_NAME, "
                                       "PrsUsl.PRS_PATRONYMIC, PrsUsl.PRS_SEX, PrsUsl.PRS_DT_BITH FROM TIMETRACK TmTr "
                                       "INNER JOIN TIMESEGM TmSgm ON (TmSgm.TMTR_ID = TmTr.TMTR_ID) INNER JOIN PERSUSL "
                                       "PrsUsl ON (PrsUsl.TMSGM_ID = TmSgm.TMSGM_ID) ") +
                            FilterTail(f) +
                            QStringLiteral(" ORDER BY PrsUsl.PRS_SURNAME, PrsUsl.PRS_NAME, PrsUsl.PRS_PATRONYMIC"),
                        [&](TIBQuery* b) { BindFilter(b, f); });
  if (!q) return false;
  for (; !q->Eof(); q->Next()) {
    const QVariant id = Val(q, "PRS_ID");
    // A booking without a patient id still gets an entry, with a null TCdVar beside it and nothing
    // before the first comma.
    list.AddObject(QStringLiteral("%1, %2 %3 %4, %5, %6")
                       .arg(apptIdText(id), Txt(q, "PRS_SURNAME"), Txt(q, "PRS_NAME"), Txt(q, "PRS_PATRONYMIC"),
                            Txt(q, "PRS_SEX"), apptDate(Val(q, "PRS_DT_BITH"))),
                   new TCdVar(VarIsClear(id) ? VarNull() : QVariant(id.toInt())));
  }
  q->Close();
  return true;
}

// The value -1 means no restriction and needs no query. An unknown id and a failed read both give
// an empty string, so the caller cannot tell them apart.
QString TDtMdAppointments::GetLpuDescr(int lpuId) {
  if (lpuId == -1) return QStringLiteral("Все");
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT LPU_CD, LPU_NAME_SH FROM LPU WHERE LPU_ID = :LPU_ID"),
                        [&](TIBQuery* b) { b->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId); });
  if (!q) return QString();
  const QString s = q->IsEmpty() ? QString() : QStringLiteral("%1, %2").arg(Txt(q, "LPU_CD"), Txt(q, "LPU_NAME_SH"));
  q->Close();
  return s;
}

// Works like GetLpuDescr, with -1 again standing for all departments.
QString TDtMdAppointments::GetPodrDescr(int podrId) {
  if (podrId == -1) return QStringLiteral("Все");
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE PODR_ID = :PODR_ID"),
                        [&](TIBQuery* b) { b->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(podrId); });
  if (!q) return QString();
  const QString s =
      q->IsEmpty() ? QString() : QStringLiteral("%1, %2").arg(Txt(q, "PODR_CD_JOIN"), Txt(q, "PODR_NAME_JOIN"));
  q->Close();
  return s;
}

// ------------------------------------------------------------ printouts

TClientDataSet* TDtMdAppointments::CopySel(const QString& sql, const std::function<void(TIBQuery*)>& bind) {
  // Runs a schedule statement and copies its rows into clDSSel, where they can be changed without
  // touching the database. Builders rely on this: their SELECTs contain empty CAST columns that
  // are filled in row by row afterwards. The previous schedule is gone after this call.
  TIBQuery* q = OpenQry(IBqrySel, sql, bind);
  if (!q) return nullptr;
  try {
    ClearFieldsRequired(q);
    clDSSel->Close();
    clDSSel->LoadFromDataSet(q);
    q->Close();
    // Edits by the builders go straight into the rows, without a change log, and the copy must not
    // stay read-only for them.
    clDSSel->SetLogChanges(false);
    clDSSel->SetReadOnly(false);
    return clDSSel;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    q->Close();
    return nullptr;
  }
}

// Runs on IBqryRead1, like the other small lookups, so nothing that is still being read may be
// open there when it is called.
QString TDtMdAppointments::DoctText(int doctId) {
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC FROM DOCT WHERE "
                                       "DOCT_ID = :DOCT_ID"),
                        [&](TIBQuery* b) { b->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId); });
  if (!q) return QString();
  const QString s = q->IsEmpty() ? QString() : apptDoctText(q);
  q->Close();
  return s;
}

// The patient's card numbers in one line. A card with prefix A and number 15 and another with
// number 20 and no prefix give "A.15; 20". Called while BuildDoctSchedule is still stepping
// through IBqrySel, which works because this uses IBqryRead1.
QString TDtMdAppointments::PrsCrdDescr(int prsId) {
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT PrsCrd.PRSCRD_NMB, Pdr.PODR_CRD_PREF FROM PERSCRD PrsCrd LEFT OUTER JOIN "
                                       "PODR Pdr ON (Pdr.PODR_ID = PrsCrd.PODR_ID) WHERE (PrsCrd.PRS_CD = :PRS_CD) "
                                       "ORDER BY PrsCrd.PRSCRD_NMB"),
                        [&](TIBQuery* b) { b->ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsId); });
  if (!q) return QString();
  QStringList cards;
  for (; !q->Eof(); q->Next()) {
    // The dot belongs to the prefix and is left out when the department has none.
    const bool pref = !Fld(q, "PODR_CRD_PREF")->IsNull();
    cards << Txt(q, "PODR_CRD_PREF") + (pref ? QStringLiteral(".") : QString()) + Txt(q, "PRSCRD_NMB");
  }
  q->Close();
  return cards.join(QStringLiteral("; "));
}

// The working hours of the doctors for a period, by department. C_TMTR_WDAY comes from the SELECT
// as an empty three-character column and is filled here.
TClientDataSet* TDtMdAppointments::BuildPeriodSchedule(int lpuId, int podrId, const QDate& dtBeg, const QDate& dtEnd) {
  // Monday first, matching dayOfWeek(), which runs from 1 to 7: a Wednesday is 3 and takes index
  // 2, "Срд".
  static const char* const cWDay[] = {"Пнд", "Втр", "Срд", "Чтв", "Птн", "Сбт", "Вск"};
  TClientDataSet* d = CopySel(
      QStringLiteral("SELECT DISTINCT D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, TmTr.TMTR_DT, "
                     "TmSgm.TMSGM_TM_BEG, TmSgm.TMSGM_TM_END, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME, P.PODR_CD_JOIN, "
                     "P.PODR_NAME, CAST('' AS CHAR(3)) AS C_TMTR_WDAY FROM TIMETRACK TmTr INNER JOIN TIMESEGM TmSgm ON "
                     "(TmSgm.TMTR_ID = TmTr.TMTR_ID) INNER JOIN DOCT D ON (D.DOCT_ID = TmTr.DOCT_ID) INNER JOIN MEDSPEC "
                     "MdSpc ON (MdSpc.MDSPC_ID = TmSgm.MDSPC_ID) INNER JOIN PODR P ON (P.PODR_ID = TmSgm.PODR_ID) "
                     "WHERE (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END) AND (TmTr.LPU_ID = :LPU_ID)%1 ORDER BY "
                     "P.PODR_CD_JOIN, D.DOCT_CD, TmTr.TMTR_DT, TmSgm.TMSGM_TM_BEG")
          .arg(podrId != -1 ? QStringLiteral(" AND (TmSgm.PODR_ID = :PODR_ID)") : QString()),
      [&](TIBQuery* q) {
        // The specialty and doctor sets are left empty, since BindFilter does not read them and
        // the statement has no such condition.
        BindFilter(q, TApptFilter{lpuId, QString(), dtBeg, dtEnd, QString(), podrId});
      });
  if (!d) return nullptr;
  try {
    for (d->First(); !d->Eof(); d->Next()) {
      d->Edit();
      // The index needs a valid date; the BETWEEN condition has already kept out rows where it is
      // null.
      apptSetText(d, "C_TMTR_WDAY", QString::fromUtf8(cWDay[Fld(d, "TMTR_DT")->AsDate().dayOfWeek() - 1]));
      d->Post();
    }
    // The loop ends past the last row, so the set is put back to its start for the reader.
    d->First();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
  // Set after the rows are ready, so a failed build leaves the earlier headings as they were.
  FRepTitle = QStringLiteral("Расписание за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
  FLpuDescr = GetLpuDescr(lpuId);
  return d;
}

// Lists a doctor's bookings with the free time between them. For a segment 8:00-10:00 (minutes
// 480-600), step 15 and a booking at 510 for 30 minutes, the rows are: free 480 and 495, the
// booking at 510, then free 540, 555, 570 and 585. Segments are reached through their bookings, so
// one without bookings gives no rows.
TClientDataSet* TDtMdAppointments::BuildDoctSchedule(int doctId, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                                                     int podrId) {
  const QString podrTail = podrId != -1 ? QStringLiteral(" AND (TmSgm.PODR_ID = :PODR_ID)") : QString();
  // Shared by the two statements below, which both have the doctor, institution and period
  // parameters and the same optional department.
  const auto bind = [&](TIBQuery* q) {
    q->ParamByName(QStringLiteral("DOCT_ID")).SetAsInteger(doctId);
    BindFilter(q, TApptFilter{lpuId, QString(), dtBeg, dtEnd, QString(), podrId});
  };
  try {
    TClientDataSet* d = clDSSel;
    // clDSSel may still have the columns of another schedule, so it is closed and its definitions
    // cleared before the new ones are made.
    d->Close();
    d->FieldDefs.Clear();
    d->FieldDefs.Add(QStringLiteral("TMTR_DT"), ftDateTime);
    d->FieldDefs.Add(QStringLiteral("PRSUSL_TM_BEG"), ftTime);
    d->FieldDefs.Add(QStringLiteral("PRS_DESCR"), ftString, 160);
    d->FieldDefs.Add(QStringLiteral("USL_DESCR"), ftString, 160);
    d->FieldDefs.Add(QStringLiteral("PRSCRD_DESCR"), ftString, 80);
    d->FieldDefs.Add(QStringLiteral("PRS_PHONE_HOME"), ftString, 16);
    d->FieldDefs.Add(QStringLiteral("PRS_PHONE_WORK"), ftString, 16);
    d->FieldDefs.Add(QStringLiteral("USL_MM_CNT"), ftInteger);
    d->CreateDataSet();
    d->SetLogChanges(false);
    // The step: the shortest booking, else the institution's setting.
    int step = gGlbVar ? gGlbVar->MmStep : 15;
    // MIN returns one row even when nothing matches, with null in it, which is why the null test
    // below is needed besides IsEmpty().
    TIBQuery* m = OpenQry(FQry->IBqryRead1(),
                          QStringLiteral("SELECT MIN(PrsUsl.PRSUSL_MM_CNT) FROM PERSUSL PrsUsl INNER JOIN TIMESEGM TmSgm "
                                         "ON (TmSgm.TMSGM_ID = PrsUsl.TMSGM_ID) INNER JOIN TIMETRACK TmTr ON "
                                         "(TmTr.TMTR_ID = TmSgm.TMTR_ID) WHERE (TmTr.DOCT_ID = :DOCT_ID) AND "
                                         "(TmTr.LPU_ID = :LPU_ID) AND (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END)") +
                              podrTail,
                          bind);
    if (!m) return nullptr;
    // Bookings of 20 and 40 minutes give a step of 20 whatever the setting says. A zero length is
    // ignored, because the step is used as a divisor.
    if (!m->IsEmpty() && !m->Field(0)->IsNull() && m->Field(0)->AsInteger() > 0) step = m->Field(0)->AsInteger();
    m->Close();
    // One row per service, so a booking with two services comes twice. The sort by PRSUSL_ID at
    // the end keeps such rows together even when two bookings start at the same minute; the loop
    // recognises a repeated booking just by comparing it with the previous row.
    TIBQuery* q = OpenQry(
        IBqrySel,
        QStringLiteral("SELECT TmSgm.TMSGM_TM_BEG, TmSgm.TMSGM_TM_END, TmSgm.TMSGM_ID, PrsUsl.PRSUSL_ID, "
                       "PrsUsl.PRSUSL_MM_BEG, PrsUsl.PRSUSL_MM_CNT, PrsUsl.PRS_ID, PrsUsl.PRS_SURNAME, PrsUsl.PRS_NAME, "
                       "PrsUsl.PRS_PATRONYMIC, PrsUsl.PRS_SEX, PrsUsl.PRS_DT_BITH, PrsUsl.PRS_PHONE_HOME, "
                       "PrsUsl.PRS_PHONE_WORK, TmTr.TMTR_DT, TmTr.DOCT_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN FROM PERSUSL "
                       "PrsUsl INNER JOIN PERSUSLITM PrsUslItm ON (PrsUslItm.PRSUSL_ID = PrsUsl.PRSUSL_ID) INNER JOIN "
                       "TIMESEGM TmSgm ON (TmSgm.TMSGM_ID = PrsUsl.TMSGM_ID) INNER JOIN TIMETRACK TmTr ON (TmTr.TMTR_ID "
                       "= TmSgm.TMTR_ID) INNER JOIN USL U ON (U.USL_CD = PrsUslItm.USL_ID) WHERE (TmTr.DOCT_ID = "
                       ":DOCT_ID) AND (TmTr.LPU_ID = :LPU_ID) AND (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END)") +
            podrTail + QStringLiteral(" ORDER BY TmTr.TMTR_DT, TmSgm.TMSGM_TM_BEG, PrsUsl.PRSUSL_MM_BEG, PrsUsl.PRSUSL_ID"),
        bind);
    if (!q) return nullptr;
    // A free slot has a date and a start time and nothing else; its patient, service and length
    // fields stay null.
    const auto freeRow = [&](const QDate& dt, int mm) {
      d->Append();
      Fld(d, "TMTR_DT")->SetValue(QDateTime(dt, QTime(0, 0)));
      Fld(d, "PRSUSL_TM_BEG")->SetValue(MinutesToTime(mm));
      d->Post();
    };
    // cursor is the first minute of the segment not yet covered by a row. A segmId of -1 means
    // that no segment has been started, and lastBooking of -1 that the segment has had no booking
    // so far.
    int segmId = -1, segmEnd = 0, cursor = 0, lastBooking = -1, bookingEnd = 0;
    QDate segmDt;
    const auto fillSegm = [&] {
      // The rest of the segment after its last booking.
      if (segmId == -1 || step <= 0) return;
      // The count is worked out once, before cursor moves. Only whole steps become rows: 50
      // minutes left with a step of 20 give two, and the last 10 minutes are not listed. A cursor
      // beyond the segment's end gives none.
      for (int n = (segmEnd - cursor) / step; n > 0; --n) {
        freeRow(segmDt, cursor);
        cursor += step;
      }
    };
    // Card texts by patient, so that a patient with several rows is looked up once.
    std::map<int, QString> cards;
    for (; !q->Eof(); q->Next()) {
      if (Fld(q, "TMSGM_ID")->AsInteger() != segmId) {
        // Must run before the variables below are overwritten, because it completes the previous
        // segment from its end, date and cursor.
        fillSegm();
        segmId = Fld(q, "TMSGM_ID")->AsInteger();
        segmDt = Fld(q, "TMTR_DT")->AsDate();
        cursor = TimeToMinutes(apptTime(Fld(q, "TMSGM_TM_BEG")));
        segmEnd = TimeToMinutes(apptTime(Fld(q, "TMSGM_TM_END")));
        lastBooking = -1;
      }
      const int mmBeg = Fld(q, "PRSUSL_MM_BEG")->AsInteger();
      const int mmCnt = Fld(q, "PRSUSL_MM_CNT")->AsInteger();
      const int booking = Fld(q, "PRSUSL_ID")->AsInteger();
      // The gap is filled once, at the first row of a booking; rows for its further services skip
      // this.
      if (booking != lastBooking) {
        if (step > 0)
          for (int n = (mmBeg - cursor) / step; n > 0; --n) {
            // A gap shorter than a step gives no row. With cursor 480, a booking at 505 and step
            // 15, one slot at 480 is listed and the remaining 10 minutes are passed over when the
            // cursor jumps to the booking's end.
            freeRow(segmDt, cursor);
            cursor += step;
          }
        lastBooking = booking;
        // The cursor later goes to the larger of itself and this end. After a booking 480-540, one
        // at 490 for 10 minutes ends at 500 and leaves the cursor at 540, so time already taken is
        // not offered again.
        bookingEnd = mmBeg + mmCnt;
      }
      const QVariant prsId = Val(q, "PRS_ID");
      QString phones;
      // Phones are added behind the patient text, so when the whole exceeds the 160 characters of
      // PRS_DESCR they are what gets cut.
      if (!Txt(q, "PRS_PHONE_WORK").trimmed().isEmpty()) phones += QStringLiteral("; тел. раб: %1").arg(Txt(q, "PRS_PHONE_WORK"));
      if (!Txt(q, "PRS_PHONE_HOME").trimmed().isEmpty()) phones += QStringLiteral("; тел. дом: %1").arg(Txt(q, "PRS_PHONE_HOME"));
      d->Append();
      Fld(d, "TMTR_DT")->SetValue(QDateTime(segmDt, QTime(0, 0)));
      Fld(d, "PRSUSL_TM_BEG")->SetValue(MinutesToTime(mmBeg));
      // The length of the whole booking, repeated on the row of each of its services; adding up
      // this column would count it more than once.
      Fld(d, "USL_MM_CNT")->SetValue(mmCnt);
      apptSetText(d, "PRS_DESCR",
                  QStringLiteral("%1, %2 %3 %4, %5, %6")
                          .arg(apptIdText(prsId), Txt(q, "PRS_SURNAME"), Txt(q, "PRS_NAME"), Txt(q, "PRS_PATRONYMIC"),
                               Txt(q, "PRS_SEX"), apptDate(Val(q, "PRS_DT_BITH"))) +
                      phones);
      apptSetText(d, "USL_DESCR", QStringLiteral("%1, %2").arg(Txt(q, "USL_CD_JOIN"), Txt(q, "USL_NAME_JOIN")));
      // A booking without a patient id has no cards to look up, and the field stays null.
      if (!VarIsClear(prsId)) {
        auto it = cards.find(prsId.toInt());
        if (it == cards.end()) it = cards.emplace(prsId.toInt(), PrsCrdDescr(prsId.toInt())).first;
        apptSetText(d, "PRSCRD_DESCR", it->second);
      }
      d->Post();
      // One advance per booking, to its end (also for a booking of several services).
      cursor = std::max(cursor, bookingEnd);
    }
    q->Close();
    // No further row follows to close the last segment, so it is done here. With an empty result
    // segmId is still -1 and nothing is added.
    fillSegm();
    // Each date once per run of rows.
    QDate last;
    // Runs after the rows are complete, since free slots need their date for the comparison too.
    // The date stays on the first row of a day and is cleared on the following ones.
    for (d->First(); !d->Eof(); d->Next()) {
      const QDate dt = Fld(d, "TMTR_DT")->AsDate();
      if (dt == last) {
        d->Edit();
        Fld(d, "TMTR_DT")->Clear();
        d->Post();
      } else {
        last = dt;
      }
    }
    d->First();
    FRepTitle = QStringLiteral("Расписание приёма врача [%1] подразделения: (%2) на период: [%3 - %4]")
                    .arg(DoctText(doctId), GetPodrDescr(podrId), DateToStr(dtBeg), DateToStr(dtEnd));
    FLpuDescr = GetLpuDescr(lpuId);
    return d;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
}

// One day for all doctors in order of start time, one row per service. USL_MM_CNT is the booking's
// length here, so several services of a booking show the same number.
TClientDataSet* TDtMdAppointments::BuildDaySchedule(int lpuId, int podrId, const QDate& dt) {
  TClientDataSet* d = CopySel(
      QStringLiteral("SELECT PrsUsl.PRSUSL_MM_BEG, PrsUsl.PRS_ID, PrsUsl.PRS_SURNAME, PrsUsl.PRS_NAME, "
                     "PrsUsl.PRS_PATRONYMIC, PrsUsl.PRS_SEX, PrsUsl.PRS_DT_BITH, TmTr.TMTR_DT, TmTr.DOCT_ID, D.DOCT_CD, "
                     "D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, U.USL_CDE, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
                     "PrsUsl.PRSUSL_MM_CNT AS USL_MM_CNT, CAST(NULL AS TIME) AS PRSUSL_TM_BEG, CAST('' AS VARCHAR(80)) "
                     "AS DOCT_DESCR, CAST('' AS VARCHAR(80)) AS PRS_DESCR, CAST('' AS VARCHAR(160)) AS USL_DESCR FROM "
                     "PERSUSL PrsUsl INNER JOIN PERSUSLITM PrsUslItm ON (PrsUslItm.PRSUSL_ID = PrsUsl.PRSUSL_ID) INNER "
                     "JOIN TIMESEGM TmSgm ON (TmSgm.TMSGM_ID = PrsUsl.TMSGM_ID) INNER JOIN TIMETRACK TmTr ON "
                     "(TmTr.TMTR_ID = TmSgm.TMTR_ID) INNER JOIN DOCT D ON (D.DOCT_ID = TmTr.DOCT_ID) INNER JOIN USL U ON "
                     "(U.USL_CD = PrsUslItm.USL_ID) WHERE (TmTr.TMTR_DT = :DT) AND (TmTr.LPU_ID = :LPU_ID)%1 ORDER BY "
                     "PrsUsl.PRSUSL_MM_BEG, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC")
          .arg(podrId != -1 ? QStringLiteral(" AND (TmSgm.PODR_ID = :PODR_ID)") : QString()),
      [&](TIBQuery* q) {
        // Bound by hand instead of through BindFilter, because the statement has a single :DT and
        // no period.
        q->ParamByName(QStringLiteral("DT")).SetAsDate(dt);
        q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(lpuId);
        if (podrId != -1) q->ParamByName(QStringLiteral("PODR_ID")).SetAsInteger(podrId);
      });
  if (!d) return nullptr;
  try {
    for (d->First(); !d->Eof(); d->Next()) {
      d->Edit();
      // Start times are stored as minutes of the day, and the report gets a time: 510 becomes
      // 8:30.
      Fld(d, "PRSUSL_TM_BEG")->SetValue(MinutesToTime(Fld(d, "PRSUSL_MM_BEG")->AsInteger()));
      apptSetText(d, "DOCT_DESCR", apptDoctText(d));
      apptSetText(d, "PRS_DESCR",
                  QStringLiteral("%1, %2 %3. %4., %5, %6")
                      .arg(apptIdText(Val(d, "PRS_ID")), Txt(d, "PRS_SURNAME"), apptFirst(Txt(d, "PRS_NAME")),
                           apptFirst(Txt(d, "PRS_PATRONYMIC")), Txt(d, "PRS_SEX"), apptDate(Val(d, "PRS_DT_BITH"))));
      apptSetText(d, "USL_DESCR", QStringLiteral("%1, %2").arg(Txt(d, "USL_CD_JOIN"), Txt(d, "USL_NAME_JOIN")));
      d->Post();
    }
    d->First();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
  FRepTitle = QStringLiteral("Расписание приёма на дату: [%1] подразделения: (%2)").arg(DateToStr(dt), GetPodrDescr(podrId));
  FLpuDescr = GetLpuDescr(lpuId);
  return d;
}

// The visits of one patient with no condition on institution or department. USL_MM_CNT is the
// service's own length here, unlike in the day and doctor schedules, where it is that of the
// booking.
TClientDataSet* TDtMdAppointments::BuildPrsSchedule(int prsId, const QDate& dtBeg, const QDate& dtEnd) {
  TClientDataSet* d = CopySel(
      QStringLiteral("SELECT PrsUsl.PRSUSL_MM_BEG, TmTr.TMTR_DT, TmTr.DOCT_ID, D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, "
                     "D.DOCT_PATRONYMIC, U.USL_CDE, U.USL_CD_JOIN, U.USL_NAME_JOIN, PrsUslItm.PRSUSLITM_MM_CNT AS "
                     "USL_MM_CNT, CAST(NULL AS TIME) AS PRSUSL_TM_BEG, CAST('' AS VARCHAR(80)) AS DOCT_DESCR, CAST('' AS "
                     "VARCHAR(160)) AS USL_DESCR FROM PERSUSL PrsUsl INNER JOIN PERSUSLITM PrsUslItm ON "
                     "(PrsUslItm.PRSUSL_ID = PrsUsl.PRSUSL_ID) INNER JOIN TIMESEGM TmSgm ON (TmSgm.TMSGM_ID = "
                     "PrsUsl.TMSGM_ID) INNER JOIN TIMETRACK TmTr ON (TmTr.TMTR_ID = TmSgm.TMTR_ID) INNER JOIN DOCT D ON "
                     "(D.DOCT_ID = TmTr.DOCT_ID) INNER JOIN USL U ON (U.USL_CD = PrsUslItm.USL_ID) WHERE (PrsUsl.PRS_ID "
                     "= :PRS_ID) AND (TmTr.TMTR_DT BETWEEN :DT_BEG AND :DT_END) ORDER BY TmTr.TMTR_DT, "
                     "PrsUsl.PRSUSL_MM_BEG"),
      [&](TIBQuery* q) {
        q->ParamByName(QStringLiteral("PRS_ID")).SetAsInteger(prsId);
        q->ParamByName(QStringLiteral("DT_BEG")).SetAsDate(dtBeg);
        q->ParamByName(QStringLiteral("DT_END")).SetAsDate(dtEnd);
      });
  if (!d) return nullptr;
  try {
    QVariant last;
    for (d->First(); !d->Eof(); d->Next()) {
      d->Edit();
      Fld(d, "PRSUSL_TM_BEG")->SetValue(MinutesToTime(Fld(d, "PRSUSL_MM_BEG")->AsInteger()));
      apptSetText(d, "DOCT_DESCR", apptDoctText(d));
      apptSetText(d, "USL_DESCR", QStringLiteral("%1, %2").arg(Txt(d, "USL_CD_JOIN"), Txt(d, "USL_NAME_JOIN")));
      const QVariant dt = Val(d, "TMTR_DT");
      // The first row has nothing to compare with and keeps its date. Later rows of the same day
      // lose theirs; last holds the value read before the clearing, so a run of three or more
      // still matches.
      if (!VarIsClear(last) && dt.toDate() == last.toDate()) Fld(d, "TMTR_DT")->Clear();
      else last = dt;
      d->Post();
    }
    d->First();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return nullptr;
  }
  // An object of its own: the window's patient, whom "Новая запись" books, stays.
  auto own = std::make_unique<TPerson>(FDtMdObj);
  // A short name for the object held by own, which frees it on each way out.
  TPerson* p = own.get();
  p->SetId(prsId);
  // Hist() is used for the heading after this call, so the name is the one loaded for the first
  // day of the period. On failure the rows are already in clDSSel, but the caller gets null and
  // prints nothing.
  if (!p->LoadOnDate(dtBeg)) {
    ShowErrorMsg(p->LastError());
    return nullptr;
  }
  FRepTitle = QStringLiteral("Расписание посещений для пациента [%1] на период: [%2 - %3]")
                  .arg(QStringLiteral("%1, %2 %3. %4., %5, %6")
                           .arg(QString::number(prsId), p->Hist()->Surname(), apptFirst(p->Hist()->Name()),
                                apptFirst(p->Hist()->PatronymicText()), p->Hist()->Sex(),
                                p->DtBirth().isValid() ? DateToStr(p->DtBirth()) : QString()),
                       DateToStr(dtBeg), DateToStr(dtEnd));
  return d;
}

// A name not known here leaves value as it came, so the report's own handling of it stands.
void TDtMdAppointments::frxReportGetValue(const QString& name, QVariant& value) {
  if (name == u"RepTitle") value = FRepTitle;
  else if (name == u"LPUDescr") value = FLpuDescr;
}

// Takes a builder's result directly: null, from a failed build, ends quietly because the user has
// been told already. Otherwise ds is closed on return. True means that the template was found,
// even when showing the report ended in an error message.
bool TDtMdAppointments::PrintSchedule(TDataSet* ds, const QString& templateName) {
  if (!ds) return false;
  QString path, err;
  if (!GetReportFilePath(gGlbVar ? gGlbVar->LpuCd : QString(), templateName, path, err)) {
    ShowErrorMsg(err);
    ds->Close();
    return false;
  }
  try {
    frxDBDSSel->SetDataSet(ds);
    // Cleared first, so that the set is registered with the report once and no earlier one stays
    // beside it.
    frxReport->ClearDataSets();
    frxReport->AddDataSet(frxDBDSSel.get());
    frxReport->LoadFromFile(path, true);
    frxReport->ShowReport();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  // Also reached after an exception. The links to ds are dropped before it is closed, so the
  // report objects kept for the next printout do not hold on to it.
  frxReport->ClearDataSets();
  frxDBDSSel->SetDataSet(nullptr);
  ds->Close();
  return true;
}

// ------------------------------------------------------------ editor helpers

void TDtMdAppointments::SelectCntrctAnnx(int cntrctId, QVariant& result) {
  // Picks an annex of the contract: none gives null, a single one is taken without asking, several
  // open a dialog, and cancelling it gives null. The outer join to the items keeps an annex that
  // has no items yet.
  TIBQuery* q = OpenQry(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT DISTINCT CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT, "
                     "SUM(ITEM_CHARGE(CntrctItm.CNTRCTITM_PRICE, CntrctItm.CNTRCTITM_QTTY, PKnd.PKND_CF)) AS C_CNTRCTANNX_SM FROM "
                     "CONTRACTANNX CntrctAnnx LEFT OUTER JOIN CONTRACTITM CntrctItm ON (CntrctItm.CNTRCTANNX_ID = "
                     "CntrctAnnx.CNTRCTANNX_ID) INNER JOIN CONTRACT Cntrct ON (Cntrct.CNTRCT_ID = CntrctAnnx.CNTRCT_ID) "
                     "INNER JOIN PAYKIND PKnd ON (PKnd.PKND_ID = Cntrct.PKND_ID) WHERE CntrctAnnx.CNTRCT_ID = :CNTRCT_ID "
                     "GROUP BY CntrctAnnx.CNTRCTANNX_ID, CntrctAnnx.CNTRCTANNX_NMB, CntrctAnnx.CNTRCTANNX_DT ORDER BY "
                     "CntrctAnnx.CNTRCTANNX_NMB"),
      [&](TIBQuery* b) { b->ParamByName(QStringLiteral("CNTRCT_ID")).SetAsInteger(cntrctId); });
  // After a failed read result keeps the value the caller passed in, which differs from the null
  // given for "no annex".
  if (!q) return;
  // This list owns its objects, so the TObjVar entries go with it on each return; the chosen value
  // is copied out before that.
  TStringList lst(true);
  for (; !q->Eof(); q->Next())
    lst.AddObject(QStringLiteral("Приложение №%1 от %2 на сумму: %3 руб.")
                      .arg(Txt(q, "CNTRCTANNX_NMB"), apptDate(Val(q, "CNTRCTANNX_DT")),
                           RepFormatFloat(QStringLiteral("#.00"), Fld(q, "C_CNTRCTANNX_SM")->AsFloat())),
                  new TObjVar(Fld(q, "CNTRCTANNX_ID")->AsInteger()));
  q->Close();
  if (lst.Count() == 0) {
    result = VarNull();
    return;
  }
  if (lst.Count() == 1) {
    result = static_cast<TObjVar*>(lst.Objects(0))->Value;
    return;
  }
  TfrmPrmCmbBx dlg(nullptr);
  dlg.setWindowTitle(QStringLiteral("Выбор приложения к договору"));
  dlg.SetHead(QStringLiteral("Список приложений договора:"));
  dlg.SetItems(&lst);
  // The index is checked as well as the button, since the dialog can be accepted with nothing
  // selected.
  if (dlg.exec() == QDialog::Accepted && dlg.SelIndex >= 0 && dlg.SelIndex < lst.Count())
    result = static_cast<TObjVar*>(lst.Objects(dlg.SelIndex))->Value;
  else
    result = VarNull();
}

bool TDtMdAppointments::FillCntrctAnnxUslList(int cntrctAnnxId, TStringList& list) {
  // Old entries go first, as in the other lists with objects. Each row gives a TUsl filled from
  // the joined columns, and the list keeps it until the next fill or until its owner frees it.
  apptFreeObjects(list);
  TIBQuery* q = OpenQry(FQry->IBqryRead1(),
                        QStringLiteral("SELECT CntrctItm.USL_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, U.USL_MM_CNT FROM "
                                       "CONTRACTITM CntrctItm INNER JOIN USL U ON (U.USL_CD = CntrctItm.USL_ID) WHERE "
                                       "(CntrctItm.CNTRCTANNX_ID = :CNTRCTANNX_ID) ORDER BY U.USL_CD_JOIN"),
                        [&](TIBQuery* b) { b->ParamByName(QStringLiteral("CNTRCTANNX_ID")).SetAsInteger(cntrctAnnxId); });
  if (!q) return false;
  for (; !q->Eof(); q->Next()) {
    auto* u = new TUsl(FDtMdObj);
    u->SetId(Fld(q, "USL_ID")->AsInteger());
    u->SetCdJoin(Txt(q, "USL_CD_JOIN"));
    u->SetNameJoin(Txt(q, "USL_NAME_JOIN"));
    // The duration is narrowed to 16 bits for the setter.
    u->SetMmCnt(qint16(Fld(q, "USL_MM_CNT")->AsInteger()));
    list.AddObject(u->CdJoin(), u);
  }
  q->Close();
  return true;
}

void TDtMdAppointments::SelectPrsUslVisit(int prsUslId, QVariant& result) {
  // Looks for visits that match the booking by patient, day and service. VIS_DT is cast to a date
  // because it may carry a time of day, while the track has just the day. The staff and specialty
  // joins can repeat a visit, which DISTINCT folds again; a visit with two matching services still
  // gives two entries, as the service code is among the columns.
  TIBQuery* q = OpenQry(
      FQry->IBqryRead1(),
      QStringLiteral("SELECT DISTINCT VisUsl.VISMD_CD, VisMd.VIS_DT, MdPrsSet.MDPRSSET_DESCR, U.USL_CD_JOIN FROM "
                     "PERSUSLITM PrsUslItm INNER JOIN PERSUSL PrsUsl ON (PrsUsl.PRSUSL_ID = PrsUslItm.PRSUSL_ID) INNER "
                     "JOIN TIMESEGM TmSgm ON (TmSgm.TMSGM_ID = PrsUsl.TMSGM_ID) INNER JOIN TIMETRACK TmTrk ON "
                     "(TmTrk.TMTR_ID = TmSgm.TMTR_ID) INNER JOIN VISITUSL VisUsl ON (VisUsl.USL_CD = PrsUslItm.USL_ID) "
                     "INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = VisUsl.VISMD_CD) AND (CAST(VisMd.VIS_DT AS DATE) "
                     "= TmTrk.TMTR_DT) AND (VisMd.PRS_CD = PrsUsl.PRS_ID) INNER JOIN MEDPERSSET MdPrsSet ON "
                     "(MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) INNER JOIN MEDPERSSETITM MdPrsSetItm ON "
                     "(MdPrsSetItm.MDPRSSET_ID = VisMd.MDPRSSET_ID) INNER JOIN DOCTSPEC DSpc ON (DSpc.MDSPC_ID = "
                     "TmSgm.MDSPC_ID) INNER JOIN USL U ON "
                     "(U.USL_CD = VisUsl.USL_CD) WHERE (PrsUslItm.PRSUSL_ID = :PRSUSL_ID)"),
      [&](TIBQuery* b) { b->ParamByName(QStringLiteral("PRSUSL_ID")).SetAsInteger(prsUslId); });
  // As in SelectCntrctAnnx, a failed read leaves result untouched, while finding no visit sets it
  // to null.
  if (!q) return;
  TStringList lst(true);
  for (; !q->Eof(); q->Next()) {
    auto* rec = new TVisMdRec;
    rec->Id = Fld(q, "VISMD_CD")->AsInteger();
    lst.AddObject(QStringLiteral("Дата: %1; Услуга: %2; Мед перс: %3")
                      .arg(apptDate(Val(q, "VIS_DT")), Txt(q, "USL_CD_JOIN"), Txt(q, "MDPRSSET_DESCR")),
                  rec);
  }
  q->Close();
  if (lst.Count() == 0) {
    result = VarNull();
    return;
  }
  // A single match is taken without asking the user.
  if (lst.Count() == 1) {
    result = static_cast<TVisMdRec*>(lst.Objects(0))->Id;
    return;
  }
  TfrmPrmSelVisMdId dlg(nullptr);
  dlg.SetItems(&lst);
  // Accepting the dialog without a choice leaves VisMdId at -1 and counts as a cancel, giving
  // null.
  result = dlg.exec() == QDialog::Accepted && dlg.VisMdId != -1 ? QVariant(dlg.VisMdId) : VarNull();
}
