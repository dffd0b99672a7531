/*
 * Shows a booking as a box on a time sheet and lets the user drag, edit, copy, cut, delete and
 * store it. A TPrsUsl box owns its TPrsUslItm services and finds its time segment through its
 * parent widget, or through an explicit pointer when it is an editor's working copy. Loading
 * leaves a baseline of stored values beside the live fields; saving compares with it inside one
 * transaction and takes a new baseline after the commit. An id of -1 marks a booking not stored
 * yet. Overlaps are tested again during the write, under a lock on the segment's row.
 */
#include "UnPrsUsl.h"
#include "PrmPrsUslCopy.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "AppDef.h"
#include "AppHandlers.h"
#include "AppProcList.h"
#include "ClientDataSet.h"
#include "DMImage.h"
#include "DTools2Win.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnTimeSegm.h"
#include "UnTimeTrack.h"
#include "UnTmSheet.h"
#include "VarUtils.h"
#include "WriteScope.h"
#include "FormRegistry.h"
#include "PersForms.h"
#include "PersVis.h"
#include "PersVisEdt.h"
#include "UnFormFacade.h"
#include "UnGlbVar.h"
#include "UnMedPersSet.h"
#include <QPointer>

namespace {
// The editing dialog is plugged in as a function, so this code does not depend on it. While it is
// empty, Edit returns false and the menu item is disabled.
TPrsUslEditor gPrsUslEditorFn;

QString prsUslText(const QVariant& v) { return VarIsClear(v) ? QString() : v.toString(); }
QString prsUslDate(const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); }
// Null for a blank text, so the row stores what the editor shows.
QVariant prsUslOrNull(const QVariant& v) {
  // A text of spaces alone becomes null, but other text is returned as it is, with its outer
  // spaces kept.
  return VarIsClear(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) ? VarNull() : v;
}
}  // namespace

// Has to be called before a box first opens its menu, because PopupMenu tests for an editor once,
// when the menu is built.
void SetPrsUslEditor(TPrsUslEditor editor) { gPrsUslEditorFn = std::move(editor); }
bool HasPrsUslEditor() { return bool(gPrsUslEditorFn); }

// ------------------------------------------------------------ booked service

TPrsUslItm::TPrsUslItm(TDtMdObj* dtMdObj) : FDtMdObj(dtMdObj) {}
TPrsUslItm::~TPrsUslItm() = default;

// Created on first use and kept for the life of the item, so services that need no description
// query do not pay for one.
TDtMdQry* TPrsUslItm::Qry() {
  if (!FQry) FQry = std::make_unique<TDtMdQry>(nullptr, FDtMdObj);
  return FQry.get();
}

void TPrsUslItm::LoadFromRow(const TPrsUslItmRow& r) {
  FUslId = r.UslId;
  FUslCdJoin = r.UslCdJoin;
  FUslNameJoin = r.UslNameJoin;
  FMMCnt = r.MmCnt;
  FCntrctAnnxId = r.CntrctAnnxId;
  FPrsInsId = r.PrsInsId;
  FVisUslId = r.VisUslId;
}

// Fills the current row without posting; the caller must have put the table in insert or edit
// state. The two descriptions are queried afresh on each call and cut to 240 characters.
void TPrsUslItm::WriteRow(TDataSet* t) {
  QString annx, ins;
  GetAnnxDescr(annx);
  GetPrsInsDescr(ins);
  Fld(t, "USL_ID")->SetValue(FUslId);
  Fld(t, "USL_CD_JOIN")->SetValue(FUslCdJoin);
  Fld(t, "USL_NAME_JOIN")->SetValue(FUslNameJoin);
  Fld(t, "MM_CNT")->SetValue(FMMCnt);
  Fld(t, "CNTRCTANNX_ID")->SetValue(FCntrctAnnxId);
  Fld(t, "PRSINS_ID")->SetValue(FPrsInsId);
  Fld(t, "CNTRCTANNX_DESCR")->SetValue(annx.left(240));
  Fld(t, "PRSINS_DESCR")->SetValue(ins.left(240));
  Fld(t, "VISUSL_ID")->SetValue(FVisUslId);
}

// A service whose USL_ID is already in the table is skipped, so a repeated call adds no second
// row. After a failure the half-filled row is cancelled, leaving the table in browse state for the
// next service.
void TPrsUslItm::AppendToTable() {
  if (!FDm) return;
  TClientDataSet* t = FDm->clDSPrsUslItm;
  try {
    if (t->Locate(QStringLiteral("USL_ID"), FUslId)) return;
    t->Append();
    WriteRow(t);
    t->Post();
  } catch (const std::exception& e) {
    if (t->State() != dsBrowse) t->Cancel();
    AppHandleException(nullptr, e);
  }
}

// The row is found by the code passed in and not by FUslCdJoin, which WriteRow then puts into it.
// When the service itself was changed, the caller therefore passes the code the row had before.
void TPrsUslItm::UpdateInTable(const QString& cdJoin) {
  if (!FDm) return;
  TClientDataSet* t = FDm->clDSPrsUslItm;
  try {
    if (!t->Locate(QStringLiteral("USL_CD_JOIN"), cdJoin)) return;
    t->Edit();
    WriteRow(t);
    t->Post();
  } catch (const std::exception& e) {
    if (t->State() != dsBrowse) t->Cancel();
    AppHandleException(nullptr, e);
  }
}

void TPrsUslItm::GetAnnxDescr(QString& text) { GetCntrctAnnxDescr(Qry()->IBqryRead1(), FCntrctAnnxId, text); }

// Gives null both when the service has no contract annex and when the annex row is not found.
void TPrsUslItm::GetCntrctId(QVariant& id) {
  id = VarNull();
  if (VarIsClear(FCntrctAnnxId)) return;
  TIBSQL* q = FDtMdObj->RunShared(QStringLiteral("SELECT CNTRCT_ID FROM CONTRACTANNX WHERE CNTRCTANNX_ID = :ID"),
                                  {{QStringLiteral("ID"), FCntrctAnnxId.toInt()}}, false);
  if (!q->Eof()) id = q->Fields(0).AsVariant();
  q->Close();
}

// The text is cleared first, so it stays empty when there is no policy or the query finds none.
// The inner join means that a policy without a matching insurer row also gives an empty text.
void TPrsUslItm::GetPrsInsDescr(QString& text) {
  text.clear();
  if (VarIsClear(FPrsInsId)) return;
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT PrsIns.PRSINS_POLICY_SER, PrsIns.PRSINS_POLICY_NMB, PrsIns.PRSINS_DT_BEG, "
                     "PrsIns.PRSINS_DT_END, InsCmp.INSC_CDE, InsCmp.INSC_NAME FROM PERSINS PrsIns INNER JOIN INSCOMP "
                     "InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) WHERE (PrsIns.PRSINS_ID = :ID)"),
      {{QStringLiteral("ID"), FPrsInsId.toInt()}}, false);
  if (!q->Eof())
    text = QStringLiteral("Серия: %1 № %2; Даты: %3 - %4; СМО: %5 %6")
               .arg(q->Fields(0).AsString(), q->Fields(1).AsString(), prsUslDate(q->Fields(2).AsVariant()),
                    prsUslDate(q->Fields(3).AsVariant()), q->Fields(4).AsString(), q->Fields(5).AsString());
  q->Close();
}

// ------------------------------------------------------------ the box

TPrsUsl::TPrsUsl(QWidget* owner, TDtMdObj* dtMdObj) : QWidget(owner), FDtMdObj(dtMdObj) {
  resize(10, 0);
  hide();
  FColor = TmShColor(gPrivVar ? gPrivVar->TimeSheetColorPrsUsl : int(0xFF000003));
  // A missing value is null and not 0 or an empty text: the tests for a registered patient and for
  // optional lines use VarIsClear.
  FPrsId = FSurname = FName = FPatronymic = FSex = FDtBirth = VarNull();
  FPhoneWork = FPhoneHome = FUserDescr = VarNull();
}

TPrsUsl::~TPrsUsl() { ClearItems(); }

// The pointer wins over the parent, because the working copy made in Edit has no parent. A
// clipboard box has neither and gets null, so callers have to test the result.
TTimeSegm* TPrsUsl::Segm() const {
  return FSegmOfCopy ? FSegmOfCopy.data() : qobject_cast<TTimeSegm*>(parentWidget());
}

// Built on the first call and reused. The enabled states are settled at that moment and are not
// renewed on later openings.
QMenu* TPrsUsl::PopupMenu() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(this);
  const auto item = [this](const char* caption, const char* name, std::function<void()> handler, bool enabled) {
    QAction* a = FMenu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setEnabled(enabled);
    if (!enabled) a->setToolTip(NotImplementedHint());
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    return a;
  };
  // Qt menus hide the tooltips of their actions by default; without this the hint on a disabled
  // item would not be seen.
  FMenu->setToolTipsVisible(true);
  QAction* edit = item("Изменить", "mnItmPrsUslEdt", [this] { Edit(); }, HasPrsUslEditor());
  FMenu->setDefaultAction(edit);
  item("Удалить", "mnItmPrsUslDel", [this] { DeleteAsk(); }, true);
  FMenu->addSeparator();
  item("Вырезать", "mnItmPrsUslCut", [this] { Cut(); }, true);
  item("Копировать", "mnItmPrsUslCopy", [this] { CopyToClipboard(); }, true);
  // The medical records come with their window.
  item("Размножить", "mnItmPrsUslMultiply", [this] { Multiply(); }, true);
  FMenu->addSeparator();
  item("Посещение", "mnItmPersVis", [this] { OpenPersVis(); }, true);
  item("Электронная медицинская карта", "mnItmMedRecords", [this] { OpenMedRecords(); },
       FindFormClass(QStringLiteral("TfrmEPMC")) != nullptr);
  return FMenu;
}

void TPrsUsl::ClearItems() {
  for (TPrsUslItm* i : FItems) delete i;
  FItems.clear();
}

// Takes ownership of the item. If its code is already in the list, the item is deleted and null
// returned, so the caller must not use its pointer afterwards without testing the result.
TPrsUslItm* TPrsUsl::AddItem(TPrsUslItm* item) {
  for (TPrsUslItm* i : FItems)
    if (i->UslCdJoin() == item->UslCdJoin()) {
      delete item;
      return nullptr;
    }
  item->SetDtMdAppointments(FDm);
  // Kept ordered by code, as a sorted list of the codes.
  auto at = std::lower_bound(FItems.begin(), FItems.end(), item,
                             [](TPrsUslItm* a, TPrsUslItm* b) { return a->UslCdJoin() < b->UslCdJoin(); });
  // lower_bound finds the first item whose code is not smaller: with A1 and C3 in the list, B2
  // goes in at index 1. Equal codes were refused above.
  FItems.insert(at, item);
  return item;
}

// The start is held both as a time and as minutes; setting them together keeps drawing and overlap
// tests in agreement with the shown time.
void TPrsUsl::SetUslTmBeg(const QTime& t) {
  FUslTmBeg = t;
  FMMBeg = TimeToMinutes(t);
}

void TPrsUsl::SetSelected(bool v) {
  FSelected = v;
  update();
}

void TPrsUsl::LoadFromRow(const TPrsUslRow& r) {
  FId = r.PrsUslId;
  FPrsId = r.PrsId;
  FMMBeg = r.MmBeg;
  FMMCnt = r.MmCnt;
  FUslTmBeg = MinutesToTime(FMMBeg);
  FSurname = prsUslOrNull(r.Surname);
  FName = prsUslOrNull(r.Name);
  FPatronymic = prsUslOrNull(r.Patronymic);
  FSex = prsUslOrNull(r.Sex);
  FDtBirth = r.DtBith;
  FVisTpId = r.VisTpId;
  FPhoneHome = prsUslOrNull(r.PhoneHome);
  FPhoneWork = prsUslOrNull(r.PhoneWork);
  FUserDescr = prsUslOrNull(r.UserDescr);
  FVisExists = r.VisExists;
  // The baseline that later writes compare with. It is taken after the fields are set and with the
  // row's own segment id, so a box placed on another segment shows up as changed.
  FStored = RowValues(r.TmSgmId);
  ClearItems();
  for (const TPrsUslItmRow& i : r.Items) {
    auto* item = new TPrsUslItm(FDtMdObj);
    item->LoadFromRow(i);
    AddItem(item);
  }
  // Comes after the items are added, since it copies the list as it stands.
  NoteItemsStored();
}

// The first list of each row is the key and the second the values. Their order has to match the
// column names that SaveRows passes to WriteListDiff.
std::vector<TListRow> TPrsUsl::ItemRows() const {
  std::vector<TListRow> rows;
  for (const TPrsUslItm* i : FItems)
    rows.push_back({{FId, i->UslId()}, {i->CntrctAnnxId(), i->PrsInsId(), i->MMCnt(), i->VisUslId()}});
  return rows;
}

// The booking's id is remembered with the list. If the box later takes another id, SaveRows sees
// that this baseline belongs to a different booking and does not use it.
void TPrsUsl::NoteItemsStored() {
  FStoredItems = ItemRows();
  FStoredItemsOf = FId;
}

// Replaces the services with those in the database, dropping unsaved changes to them. For a
// booking not stored yet the list simply ends up empty.
void TPrsUsl::ReadItems() {
  ClearItems();
  if (FId == -1 || !FDm) return;
  TIBQuery* q = FDm->OpenPrsUslItm(FId);
  if (!q) return;
  for (; !q->Eof(); q->Next()) {
    TPrsUslItmRow r;
    r.UslId = Fld(q, "USL_ID")->AsInteger();
    r.UslCdJoin = Txt(q, "USL_CD_JOIN");
    r.UslNameJoin = Txt(q, "USL_NAME_JOIN");
    r.MmCnt = Fld(q, "PRSUSLITM_MM_CNT")->AsInteger();
    r.CntrctAnnxId = Val(q, "CNTRCTANNX_ID");
    r.PrsInsId = Val(q, "PRSINS_ID");
    r.VisUslId = Val(q, "VISUSL_ID");
    auto* item = new TPrsUslItm(FDtMdObj);
    item->LoadFromRow(r);
    AddItem(item);
  }
  q->Close();
  NoteItemsStored();
}

// A stored booking is read again; a new one keeps the services already typed, as they exist
// nowhere else. The shared table is then emptied and refilled, so it holds the services of the box
// loaded last.
void TPrsUsl::LoadItems() {
  if (!FDm) return;
  if (FId != -1 || FItems.empty()) ReadItems();
  try {
    FDm->clDSPrsUslItm->EmptyDataSet();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
  for (TPrsUslItm* i : FItems) i->AppendToTable();
}

// Copies time, patient and phones. The id, the registrar, the visit mark, the services and the
// baselines are left out, because they belong to one particular booking. The data module is taken
// only if this box has none.
void TPrsUsl::CopyBookingFrom(const TPrsUsl* source) {
  FMMCnt = source->FMMCnt;
  FUslTmBeg = source->FUslTmBeg;
  FMMBeg = source->FMMBeg;
  FPrsId = source->FPrsId;
  FSurname = source->FSurname;
  FName = source->FName;
  FPatronymic = source->FPatronymic;
  FSex = source->FSex;
  FDtBirth = source->FDtBirth;
  FVisTpId = source->FVisTpId;
  FPhoneHome = source->FPhoneHome;
  FPhoneWork = source->FPhoneWork;
  if (!FDm) FDm = source->FDm;
}

void TPrsUsl::AssignFrom(TPrsUsl* source) {
  CopyBookingFrom(source);
  // The services as stored under the source, with their payment sources; the
  // source's visit services realise the source only.
  const int id = FId;
  // The source's id is borrowed so that LoadItems reads the source's services, then the own id is
  // put back. The item baseline stays noted under the source's id, so SaveRows ignores it and
  // treats the services as new while the two ids differ.
  FId = source->FId;
  ClearItems();
  LoadItems();
  FId = id;
  for (TPrsUslItm* i : FItems) i->SetVisUslId(VarNull());
  QColor font, background;
  QString text;
  // Called for its effect on FState and the repaint; the colours and the text are not used here.
  CalcState(font, background, text);
}

// A full copy for Edit, used in both directions: into the working copy and back after a store.
// Unlike AssignFrom it reads nothing from the database and carries the id and the baselines, so
// the copy can be saved as the same booking.
void TPrsUsl::CopyStateFrom(const TPrsUsl* source) {
  CopyBookingFrom(source);
  FId = source->FId;
  FState = source->FState;
  FUserDescr = source->FUserDescr;
  FVisExists = source->FVisExists;
  FStored = source->FStored;
  FStoredItems = source->FStoredItems;
  FStoredItemsOf = source->FStoredItemsOf;
  ClearItems();
  // Items are rebuilt one by one and not shared by pointer, because each box deletes its own list.
  for (const TPrsUslItm* i : source->FItems) {
    auto* item = new TPrsUslItm(FDtMdObj);
    item->SetUslId(i->UslId());
    item->SetUslCdJoin(i->UslCdJoin());
    item->SetUslNameJoin(i->UslNameJoin());
    item->SetMMCnt(i->MMCnt());
    item->SetCntrctAnnxId(i->CntrctAnnxId());
    item->SetPrsInsId(i->PrsInsId());
    item->SetVisUslId(i->VisUslId());
    AddItem(item);
  }
  update();
}

// Compares the live fields, with the id of the present segment, against the baseline. A move to
// another segment counts as a change; services are not compared. With no baseline a stored booking
// is taken as unchanged.
bool TPrsUsl::IsAsStored() const {
  const TTimeSegm* s = Segm();
  return FId != -1 && s && (FStored.empty() || RowValues(s->TmSgmId()) == FStored);
}

int TPrsUsl::GetItemsMMCnt() const {
  int sum = 0;
  for (TPrsUslItm* i : FItems) sum += i->MMCnt();
  return sum;
}

bool TPrsUsl::HasItemWithoutAnnx() const {
  for (TPrsUslItm* i : FItems)
    if (VarIsClear(i->CntrctAnnxId())) return true;
  return false;
}

// Returns 2 if each service has a contract annex, 4 if each has a policy, 8 for other mixtures and
// 0 for no source at all. Of three services, two with an annex and one with a policy give annx 2,
// ins 1, any 3, hence 8. Annexes are tested first, so services having both give 2.
int TPrsUsl::GetPaySourceState() const {
  if (FItems.empty()) return 0;
  int annx = 0, ins = 0, any = 0;
  for (TPrsUslItm* i : FItems) {
    const bool a = !VarIsClear(i->CntrctAnnxId()), p = !VarIsClear(i->PrsInsId());
    annx += a;
    ins += p;
    any += a || p;
  }
  const int n = int(FItems.size());
  if (annx == n) return 2;
  if (ins == n) return 4;
  return any > 0 ? 8 : 0;
}

// Returns 16 when each service is linked to a visit service, 32 when some are, and 0 for none or
// an empty list. The values stay clear of those of GetPaySourceState, as CalcState adds them
// together.
int TPrsUsl::GetVisUslState() const {
  if (FItems.empty()) return 0;
  int done = 0;
  for (TPrsUslItm* i : FItems) done += !VarIsClear(i->VisUslId());
  if (done == int(FItems.size())) return 16;
  return done > 0 ? 32 : 0;
}

int TPrsUsl::CalcState(QColor& font, QColor& background, QString& text) {
  // Each part uses its own bits, so the sum can be read back without ambiguity. A registered
  // patient (1) with policies throughout (4) and part of the services done (32) gives 37.
  FState = (VarIsClear(FPrsId) ? 0 : 1) + GetPaySourceState() + GetVisUslState();
  font = QColor(0, 0, 128);
  background = QColor(240, 240, 240);
  switch (FState) {
    case 1: font = Qt::white; background = Qt::red; text = QStringLiteral(" Регистрация"); break;
    case 3: background = Qt::yellow; text = QStringLiteral(" Регистрация + Договор"); break;
    case 5: background = Qt::cyan; text = QStringLiteral(" Регистрация + Полис"); break;
    case 9: background = QColor(255, 255, 225); text = QStringLiteral(" Регистрация + Договор и полис"); break;
    case 17: font = Qt::white; background = QColor(128, 0, 0); text = QStringLiteral(" Регистрация + Реализация полная"); break;
    case 19:
    case 21:
    case 25:
      font = Qt::white;
      background = QColor(0, 128, 0);
      text = QStringLiteral(" Регистрация + Договор или полис + Реализация полная");
      break;
    case 35:
    case 37:
    case 41:
      font = Qt::black;
      background = QColor(0xC0, 0xDC, 0xC0);
      text = QStringLiteral(" Регистрация + Договор или полис + Реализация частичная");
      break;
    default: text = QStringLiteral(" Без регистрации "); break;
  }
  update();
  return FState;
}

// Repeats the backgrounds of CalcState for the states named there, so both switches have to be
// changed together. Other states give an invalid colour, which paintEvent takes as no stripe.
QColor TPrsUsl::StripeColor(int state) {
  switch (state) {
    case 1: return Qt::red;
    case 3: return Qt::yellow;
    case 5: return Qt::cyan;
    case 9: return QColor(255, 255, 225);
    case 17: return QColor(128, 0, 0);
    case 19: case 21: case 25: return QColor(0, 128, 0);
    case 35: case 37: case 41: return QColor(0xC0, 0xDC, 0xC0);
    default: return QColor();
  }
}

// The result is null when the doctor does not have the speciality and also when the query fails;
// the failure itself is reported here.
void TPrsUsl::GetDoctSpcId(int doctId, int mdSpcId, QVariant& result) {
  result = VarNull();
  try {
    TIBSQL* q = FDtMdObj->RunShared(
        QStringLiteral("SELECT DOCTSPC_ID FROM DOCTSPEC WHERE (DOCT_ID = :DOCT_ID) AND (MDSPC_ID = :MDSPC_ID)"),
        {{QStringLiteral("DOCT_ID"), doctId}, {QStringLiteral("MDSPC_ID"), mdSpcId}}, false);
    if (!q->Eof()) result = q->Fields(0).AsVariant();
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

// Has to run inside a write transaction opened by the caller, and reports trouble by throwing. The
// order matters: lock the segment, look for overlaps, take an id if the booking is new, then write
// the row.
void TPrsUsl::SaveBookingRowIn() {
  TTimeSegm* s = Segm();
  if (!s) throw Exception(QStringLiteral("Запись не принадлежит сегменту расписания"));
  // The segment's row is locked first, so that two workstations booking the same minutes at once
  // cannot both find them free: the second waits for no one and gets the lock conflict, or, after
  // the first one's commit, finds its booking below.
  FDtMdObj
      ->RunShared(QStringLiteral("SELECT TMSGM_ID FROM TIMESEGM WHERE TMSGM_ID = :TMSGM_ID WITH LOCK"),
                  {{QStringLiteral("TMSGM_ID"), s->TmSgmId()}}, true)
      ->Close();
  // The segment as stored now: another workstation may have booked these minutes.
  TIBSQL* o = FDtMdObj->RunShared(
      QStringLiteral("SELECT PRSUSL_MM_BEG, PRSUSL_MM_CNT FROM PERSUSL WHERE (TMSGM_ID = :TMSGM_ID) AND "
                     "(PRSUSL_ID <> :PRSUSL_ID)"),
      {{QStringLiteral("TMSGM_ID"), s->TmSgmId()}, {QStringLiteral("PRSUSL_ID"), FId}}, true);
  bool clash = false;
  for (; !o->Eof() && !clash; o->Next()) {
    const int b = o->Fields(0).AsInteger(), n = o->Fields(1).AsInteger();
    // Intervals are half-open, so bookings may touch. Minutes 540 to 570 against one starting at
    // 570 do not clash, since 570 < 570 is false; against one starting at 560 for 15 minutes they
    // do, as 540 < 575 and 560 < 570. A length of 0 clashes with nothing.
    clash = FMMCnt > 0 && n > 0 && FMMBeg < b + n && b < FMMBeg + FMMCnt;
  }
  o->Close();
  if (clash) throw Exception(s->OverlapText(FMMBeg, FMMCnt));
  // The registrar becomes whoever is writing now, also when an existing booking is changed. A user
  // without a row in USGRANT leaves null.
  TIBSQL* u = FDtMdObj->RunShared(QStringLiteral("SELECT USER_DESCR FROM USGRANT WHERE USER_NAME = CURRENT_USER"), {},
                                  true);
  FUserDescr = u->Eof() ? VarNull() : prsUslOrNull(u->Fields(0).AsVariant());
  u->Close();
  // Remembered before the id is assigned below; afterwards FId can no longer tell an insert from
  // an update.
  const bool isNew = FId == -1;
  if (isNew) {
    // RDB$DATABASE is a Firebird system table with one row, so the generator advances once.
    // Generators stand outside transactions: a rolled-back save leaves a gap in the ids.
    TIBSQL* g = FDtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_PRSUSL_ID, 1) FROM RDB$DATABASE"), {}, true);
    FId = g->Fields(0).AsInteger();
    g->Close();
  }
  TSqlParams row = RowValues(s->TmSgmId());
  // These two are kept out of RowValues so that the id and the registrar do not take part in
  // comparisons with the baseline.
  row.insert(row.end(), {{QStringLiteral("PRSUSL_ID"), FId}, {QStringLiteral("USER_DESCR"), FUserDescr}});
  if (isNew) {
    FDtMdObj
        ->RunShared(QStringLiteral("INSERT INTO PERSUSL (PRSUSL_ID, TMSGM_ID, PRS_ID, PRSUSL_MM_BEG, PRS_SURNAME, "
                                   "PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_BITH, VISTP_ID, PRS_PHONE_HOME, "
                                   "PRS_PHONE_WORK, PRSUSL_MM_CNT, USER_DESCR, PRSUSL_VIS_EXISTS) VALUES "
                                   "(:PRSUSL_ID, :TMSGM_ID, :PRS_ID, :MM_BEG, :SURNAME, :NAME, :PATRONYMIC, :SEX, "
                                   ":DT_BITH, :VISTP_ID, :PHONE_HOME, :PHONE_WORK, :MM_CNT, :USER_DESCR, :VIS_EXISTS)"),
                    row, true)
        ->Close();
  } else if (FStored.empty()) {
    // A box never read from the database writes by its id alone.
    FDtMdObj
        ->RunShared(QStringLiteral("UPDATE PERSUSL SET TMSGM_ID = :TMSGM_ID, PRS_ID = :PRS_ID, PRSUSL_MM_BEG = :MM_BEG, "
                                   "PRS_SURNAME = :SURNAME, PRS_NAME = :NAME, PRS_PATRONYMIC = :PATRONYMIC, PRS_SEX = :SEX, "
                                   "PRS_DT_BITH = :DT_BITH, VISTP_ID = :VISTP_ID, PRS_PHONE_HOME = :PHONE_HOME, "
                                   "PRS_PHONE_WORK = :PHONE_WORK, PRSUSL_MM_CNT = :MM_CNT, USER_DESCR = :USER_DESCR, "
                                   "PRSUSL_VIS_EXISTS = :VIS_EXISTS WHERE PRSUSL_ID = :PRSUSL_ID"),
                    row, true)
        ->Close();
  } else {
    // Only the columns changed since the row was read are written, each while it holds the
    // value read, compared as the reading normalised it (an empty text as none, a missing
    // length as 0).
    static const struct {
      // Column is the name written, Param the name used in RowValues, and Stored the expression
      // for the value now in the database. A field added to RowValues also needs a line here and a
      // place in both statements above, or changes to it would not be written for a loaded
      // booking.
      const char* Column;
      const char* Param;
      const char* Stored;
    } columns[] = {{"TMSGM_ID", "TMSGM_ID", "TMSGM_ID"},
                   {"PRS_ID", "PRS_ID", "PRS_ID"},
                   {"PRSUSL_MM_BEG", "MM_BEG", "COALESCE(PRSUSL_MM_BEG, 0)"},
                   {"PRS_SURNAME", "SURNAME", "NULLIF(PRS_SURNAME, '')"},
                   {"PRS_NAME", "NAME", "NULLIF(PRS_NAME, '')"},
                   {"PRS_PATRONYMIC", "PATRONYMIC", "NULLIF(PRS_PATRONYMIC, '')"},
                   {"PRS_SEX", "SEX", "NULLIF(PRS_SEX, '')"},
                   {"PRS_DT_BITH", "DT_BITH", "PRS_DT_BITH"},
                   {"VISTP_ID", "VISTP_ID", "COALESCE(VISTP_ID, -1)"},
                   {"PRS_PHONE_HOME", "PHONE_HOME", "NULLIF(PRS_PHONE_HOME, '')"},
                   {"PRS_PHONE_WORK", "PHONE_WORK", "NULLIF(PRS_PHONE_WORK, '')"},
                   {"PRSUSL_MM_CNT", "MM_CNT", "COALESCE(PRSUSL_MM_CNT, 0)"},
                   {"PRSUSL_VIS_EXISTS", "VIS_EXISTS", "IIF(PRSUSL_VIS_EXISTS = 1, 1, 0)"}};
    // An unknown name yields null from both lists, which looks like an unchanged value, so Param
    // has to be spelled exactly as in RowValues.
    const auto value = [](const TSqlParams& params, const char* name) {
      for (const auto& [n, v] : params)
        if (n == QLatin1String(name)) return v;
      return VarNull();
    };
    TChangedColumns changes;
    for (const auto& c : columns)
      changes.AddNormalised(QLatin1String(c.Column), QLatin1String(c.Stored), value(row, c.Param), value(FStored, c.Param));
    // Given without a previous value, unlike the columns above, because the registrar is a mark of
    // this write and not a change of the user's.
    changes.AddStamp(QStringLiteral("USER_DESCR"), FUserDescr);
    WriteChangedColumns(FDtMdObj, QStringLiteral("PERSUSL"), QStringLiteral("PRSUSL_ID = :PRSUSL_ID"),
                        {{QStringLiteral("PRSUSL_ID"), FId}}, changes);
  }
}

// The services as the difference from those read for this booking: a visit link or a
// service another workstation wrote meanwhile stays.
void TPrsUsl::SaveRows() {
  // Comes first because it assigns the id of a new booking, and ItemRows uses that id in the key
  // of each service.
  SaveBookingRowIn();
  WriteListDiff(FDtMdObj,
                {QStringLiteral("PERSUSLITM"),
                 {QStringLiteral("PRSUSL_ID"), QStringLiteral("USL_ID")},
                 {QStringLiteral("CNTRCTANNX_ID"), QStringLiteral("PRSINS_ID"), QStringLiteral("PRSUSLITM_MM_CNT"),
                  QStringLiteral("VISUSL_ID")}},
                FStoredItemsOf == FId ? FStoredItems : std::vector<TListRow>(), ItemRows());
}

// One function supplies the values to write, the baseline and the comparison in IsAsStored, so
// blank texts are turned into null the same way in all three. The segment id is a parameter
// because the row read and the box's present segment can differ.
TSqlParams TPrsUsl::RowValues(int tmSgmId) const {
  return {{QStringLiteral("TMSGM_ID"), tmSgmId},
          {QStringLiteral("PRS_ID"), FPrsId},
          {QStringLiteral("MM_BEG"), FMMBeg},
          {QStringLiteral("SURNAME"), prsUslOrNull(FSurname)},
          {QStringLiteral("NAME"), prsUslOrNull(FName)},
          {QStringLiteral("PATRONYMIC"), prsUslOrNull(FPatronymic)},
          {QStringLiteral("SEX"), prsUslOrNull(FSex)},
          {QStringLiteral("DT_BITH"), FDtBirth},
          {QStringLiteral("VISTP_ID"), FVisTpId},
          {QStringLiteral("PHONE_HOME"), prsUslOrNull(FPhoneHome)},
          {QStringLiteral("PHONE_WORK"), prsUslOrNull(FPhoneWork)},
          {QStringLiteral("MM_CNT"), FMMCnt},
          {QStringLiteral("VIS_EXISTS"), FVisExists ? 1 : 0}};
}

// Writes in one transaction, with or without the services. The baselines are renewed after the
// commit, so a failed write leaves the old ones for the next attempt.
bool TPrsUsl::Store(bool withItems) {
  const int idBefore = FId;
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    if (withItems) SaveRows();
    else SaveBookingRowIn();
    trans.Commit();
    if (TTimeSegm* s = Segm()) FStored = RowValues(s->TmSgmId());
    if (withItems) NoteItemsStored();
    update();
    return true;
  } catch (const std::exception& e) {
    // A new booking may already have taken an id from the generator. Without going back to -1 the
    // box would pass for a stored one and the next save would try to update a row that does not
    // exist.
    FId = idBefore;
    AppHandleException(this, e);
    return false;
  }
}

// Listeners are told after the commit, so they do not take over values that were rolled back.
bool TPrsUsl::Save() {
  if (!Store(true)) return false;
  NotifyStored();
  return true;
}

// Used when a drag ends: writes the time without touching the services. A booking not stored yet
// is refused, because its services would be left unwritten.
bool TPrsUsl::SaveBookingRow() {
  if (FId == -1 || !Store(false)) return false;
  // The services as stored now: a visit or another workstation may have changed them.
  LoadItems();
  QColor font, background;
  QString text;
  CalcState(font, background, text);
  return true;
}

void TPrsUsl::CheckAndSave(int, int mmCntBefore, bool& ok, const QTime& tmBegBefore) {
  ok = true;
  TTimeSegm* s = Segm();
  TTimeTrack* t = s ? s->Track() : nullptr;
  if (!s || !t) {
    ok = false;
    return;
  }
  QString msg;
  // Date and range are tested only when the start moved or the length grew. A booking in the past
  // can thus still be corrected or shortened: with the same start, going from 20 minutes to 15
  // skips this test.
  if (FUslTmBeg != tmBegBefore || FMMCnt > mmCntBefore) {
    const QDate work = gPrivVar ? gPrivVar->DtWork : QDate::currentDate();
    if (t->TmTrDt() < work || s->MMEnd() < FMMBeg + FMMCnt || FMMBeg < s->MMBeg()) {
      const QTime now = QTime::currentTime();
      msg = QStringLiteral("Запись вне диапазона приёма или запись на прошедшую дату!\rВремя записи: %1 %2. "
                           "Длительность приёма: %3 мин.\rВремя приёма: %4 %5 - %6.\rТекущее время: %7 %8:%9")
                .arg(DateToStr(t->TmTrDt()), FUslTmBeg.toString(QStringLiteral("HH:mm:ss")))
                .arg(FMMCnt)
                .arg(DateToStr(t->TmTrDt()), s->TmBeg().toString(QStringLiteral("HH:mm:ss")),
                     s->TmEnd().toString(QStringLiteral("HH:mm:ss")), DateToStr(work))
                .arg(now.hour())
                .arg(now.minute());
    }
  }
  // A length of 1 is refused along with 0. An earlier message is kept, so the user sees one reason
  // at a time.
  if (msg.isEmpty() && FMMCnt <= 1) msg = QStringLiteral("Проверьте длительность услуги! Значение должно быть > 1.");
  if (msg.isEmpty()) {
    // Reads the segment again first, so the test below knows bookings made meanwhile at other
    // workstations.
    s->RefreshPrsUsl(FId);
    // CheckOverlap returns true when the minutes are free; otherwise it leaves its reason in msg,
    // which is shown at the end of the method.
    if (!s->CheckOverlap(FId, FMMBeg, msg, FMMCnt)) {
    } else {
      msg.clear();
      ok = Save();
      return;
    }
  }
  ok = false;
  ShowErrorMsg(msg);
}

// Services go before the booking they refer to, in one transaction, so a failure on either leaves
// both. The error is returned as text for the caller to show, and FId is not changed.
bool TPrsUsl::DeleteFromDb(QString& msg) {
  try {
    TWriteScope trans(FDtMdObj->IBTrWrite());
    for (const char* sql : {"DELETE FROM PERSUSLITM WHERE PRSUSL_ID = :PRSUSL_ID", "DELETE FROM PERSUSL WHERE PRSUSL_ID = :PRSUSL_ID"})
      FDtMdObj->RunShared(QLatin1String(sql), {{QStringLiteral("PRSUSL_ID"), FId}}, true)->Close();
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
    return false;
  }
}

void TPrsUsl::DeleteAsk() {
  if (!AskOkCancel(QStringLiteral("Удалить запись: %1 %2 %3, %4, %5?")
                       .arg(prsUslText(FSurname), prsUslText(FName), prsUslText(FPatronymic), prsUslText(FSex),
                            prsUslDate(FDtBirth))))
    return;
  // Windows opened from this box are closed before the delete; if one refuses, nothing is deleted.
  if (!CloseOwnWindows()) return;
  QString msg;
  if (!DeleteFromDb(msg)) {
    ShowErrorMsg(msg);
    return;
  }
  // This box goes once its command has returned; the others are read again in
  // place, keeping their windows, their typed visits and a pending cut.
  hide();
  FId = -1;  // no longer holds its minutes
  TTimeSegm* s = Segm();
  QPointer<TPrsUsl> self(this);
  // The delete waits for the event loop because this method is running from an action of the box's
  // own menu. The segment is the timer's context, so nothing runs if it is gone by then, and the
  // QPointer is null if the box was deleted earlier.
  QTimer::singleShot(0, s ? static_cast<QObject*>(s) : this, [self, s] {
    delete self.data();
    if (s) s->RefreshPrsUsl(-1);
  });
}

bool TPrsUsl::CloseOwnWindows() { return CloseOwnedForms(this); }

// Marks the box and enables pasting; the database is not touched here. Cut and copied exclude each
// other, so setting one clears the other.
void TPrsUsl::Cut() {
  FCopied = false;
  FCut = true;
  update();
  if (TTimeSegm* s = Segm())
    if (TTmSheet* sheet = s->Sheet()) sheet->SetPasteEnabled(true);
}

void TPrsUsl::CopyToClipboard() {
  FCut = false;
  FCopied = true;
  update();
  TTimeSegm* s = Segm();
  TTmSheet* sheet = s ? s->Sheet() : nullptr;
  if (!sheet) return;
  // A separate box without parent or segment, so later changes to this one do not alter what was
  // copied.
  auto* clip = new TPrsUsl(nullptr, FDtMdObj);
  clip->SetDtMdAppointments(FDm);
  clip->AssignFrom(this);
  // Has to follow AssignFrom, which puts the clipboard box's own id back at its end.
  clip->SetPrsUslId(FId);
  sheet->SetClipboardBox(clip);
  sheet->SetPasteEnabled(true);
}

// Returns true if something was stored, which can happen through a callback while the editor is
// open and not just through the final Save. A cancel after such a store therefore still counts as
// an edit.
bool TPrsUsl::Edit() {
  TTimeSegm* s = Segm();
  if (!gPrsUslEditorFn || !s) return false;
  LoadItems();
  // The editor types into a working copy: a cancelled edit leaves this box as it was.
  TPrsUsl work(nullptr, FDtMdObj);
  // The working copy has no parent; this pointer gives it the segment it needs for the overlap
  // test and the segment id.
  work.FSegmOfCopy = s;
  work.CopyStateFrom(this);
  bool stored = false;
  // Brings the stored values, id and baselines back into this box. Without the baselines its next
  // save would compare with outdated values.
  work.FOnStored = [this, &work, &stored] {
    CopyStateFrom(&work);
    stored = true;
  };
  work.FOnItemsRead = [this] {
    ReadItems();
    QColor font, background;
    QString text;
    CalcState(font, background, text);
  };
  if (gPrsUslEditorFn(&work, s)) work.Save();
  // Both callbacks hold references to this box or to local variables, so they are removed before
  // the method returns.
  work.FOnStored = nullptr;
  work.FOnItemsRead = nullptr;
  if (stored) {
    Relayout();
    show();
    SetSelected(true);
  }
  return stored;
}

// The patient number appears only for a registered patient: "[10:30:00] 15, " and then the name,
// or "[10:30:00] " followed directly by the name. The values go into one arg() call, so a percent
// sign in a name is not taken for a marker.
QString TPrsUsl::Line1() const {
  return QStringLiteral("[%1] %2%3 %4 %5 %6, %7")
      .arg(FUslTmBeg.toString(QStringLiteral("HH:mm:ss")),
           VarIsClear(FPrsId) ? QString() : QStringLiteral("%1, ").arg(FPrsId.toInt()), prsUslText(FSurname),
           prsUslText(FName), prsUslText(FPatronymic), prsUslText(FSex), prsUslDate(FDtBirth));
}

QString TPrsUsl::HintText() const {
  QString s = Line1() + QStringLiteral("\rТел. дом: %1\rТел. раб: %2\r").arg(prsUslText(FPhoneHome), prsUslText(FPhoneWork));
  if (!VarIsClear(FUserDescr)) s += QStringLiteral("Регистратор: %1").arg(prsUslText(FUserDescr));
  return MsgBoxLines(s);
}

void TPrsUsl::Relayout() {
  TTimeSegm* s = Segm();
  if (!s) return;
  // With a segment starting at minute 540 and a scale of 2 pixels a minute, a booking at 600 for
  // 20 minutes is placed at y 120 with a height of 40.
  setGeometry(0, (FMMBeg - s->MMBeg()) * s->YScale(), s->width(), s->YScale() * FMMCnt);
}

void TPrsUsl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor navy(0, 0, 128);
  // A drag outranks a cut, and a cut outranks a copy, so one pattern is shown even if several
  // flags are set. The plain colour is painted beneath, as pattern brushes leave gaps.
  QBrush back(FColor, FDragging ? Qt::DiagCrossPattern
                                : FCut ? Qt::CrossPattern : FCopied ? Qt::FDiagPattern : Qt::SolidPattern);
  p.fillRect(rect(), FColor);
  if (back.style() != Qt::SolidPattern) p.fillRect(rect(), QBrush(navy, back.style()));
  p.setPen(navy);
  p.drawRect(0, 0, 8, height() - 1);
  const QColor stripe = StripeColor(FState);
  if (stripe.isValid()) p.fillRect(QRect(QPoint(1, 1), QPoint(7, height() - 2)), stripe);
  QFont f = font();
  f.setPixelSize(10);
  // Bold marks the patient being searched for, and only in filter mode 2. It is switched off again
  // after the first line.
  f.setBold(FDm && FDm->FilterMode() == 2 && !VarIsClear(FPrsId) && FPrsId.toInt() == FDm->FilterPrsId());
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(10, 1 + 10, Line1());
  f.setBold(false);
  p.setFont(f);
  p.drawText(10, 14 + 10, QStringLiteral("Тел. дом: %1").arg(prsUslText(FPhoneHome)));
  p.drawText(10, 27 + 10, QStringLiteral("Тел. раб: %1").arg(prsUslText(FPhoneWork)));
  if (!VarIsClear(FUserDescr)) p.drawText(10, 40 + 10, QStringLiteral("Регистратор: %1").arg(prsUslText(FUserDescr)));
  p.setPen(QPen(navy, FSelected ? 3 : 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(1, 1), QPoint(width() - 1, height() - 1)));
  if (FVisExists) {
    const QImage img = ImageResource(QStringLiteral("SELECT"));
    if (!img.isNull()) p.drawImage(QPoint(width() - 20, height() - 20), img);
  }
}

// Ctrl toggles this box and keeps the others; otherwise the rest of the sheet is deselected first.
// Shift also starts a drag and remembers the start time, to which a refused move returns.
void TPrsUsl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (event->modifiers() & Qt::ControlModifier) {
    SetSelected(!FSelected);
  } else {
    if (TTimeSegm* s = Segm())
      if (TTmSheet* sheet = s->Sheet()) sheet->SetAllSelected(false);
    SetSelected(true);
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    FDragTmBeg = FUslTmBeg;
    FDragY = int(event->position().y());
    FDragging = true;
  }
  update();
}

void TPrsUsl::mouseMoveEvent(QMouseEvent* event) {
  TTimeSegm* s = Segm();
  if (!FDragging || !(event->modifiers() & Qt::ShiftModifier) || !s) return;
  // The mouse position is relative to the box, which moves along, so each event adds only the new
  // distance. Grabbed at y 5 and moved to 25 with a scale of 2, the booking shifts 10 minutes; the
  // box follows by 20 pixels and the pointer is at y 5 again. The lower bound of 1 avoids a
  // division by zero.
  int mm = FMMBeg + (int(event->position().y()) - FDragY) / std::max(1, s->YScale());
  if (mm < s->MMBeg()) mm = s->MMBeg();
  if (mm + FMMCnt > s->MMEnd()) mm = s->MMEnd() - FMMCnt;
  SetUslTmBeg(MinutesToTime(mm));
  Relayout();
  FDragText = QStringLiteral("FMMBeg: %1, YScale: %2, FUslTmBeg: %3")
                  .arg(FMMBeg)
                  .arg(s->YScale())
                  .arg(FUslTmBeg.toString(QStringLiteral("HH:mm:ss")));
  update();
}

void TPrsUsl::mouseReleaseEvent(QMouseEvent* event) {
  TTimeSegm* s = Segm();
  if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ShiftModifier) || !FDragging || !s) return;
  FDragging = false;
  QString msg;
  // The write is tried only if the minutes are free. If the write is what failed, Store has
  // already shown the error and msg is empty, so no second message appears. Either way the box
  // returns to its starting time.
  if (!s->CheckOverlap(FId, FMMBeg, msg, FMMCnt) || !SaveBookingRow()) {
    if (!msg.isEmpty()) ShowErrorMsg(msg);
    SetUslTmBeg(FDragTmBeg);
    Relayout();
  }
  FDragText.clear();
  update();
}

void TPrsUsl::mouseDoubleClickEvent(QMouseEvent*) { Edit(); }

bool TPrsUsl::event(QEvent* event) {
  // The text is set just before the base class shows it, so it reflects the current patient, or
  // the position during a drag.
  if (event->type() == QEvent::ToolTip) setToolTip(FDragText.isEmpty() ? HintText() : FDragText);
  return QWidget::event(event);
}

void TPrsUsl::contextMenuEvent(QContextMenuEvent* event) { PopupMenu()->popup(event->globalPos()); }

// Not a silent test: it shows an error when the patient is not registered, so callers simply
// return.
bool TPrsUsl::PatientRegistered() const {
  if (!VarIsClear(FPrsId)) return true;
  ShowErrorMsg(QStringLiteral("Пациент не зарегистрирован. Сначала зарегистрируйте пациента."));
  return false;
}

void TPrsUsl::OpenMedRecords() {
  if (!gFormFacade || !PatientRegistered()) return;
  const TFormFacade::TFormClass* cls = FindFormClass(QStringLiteral("TfrmEPMC"));
  if (!cls) return;
  TFormBase* f = gFormFacade->GetForm(this, QStringLiteral("Электронная медицинская карта"), *cls, -1);
  if (!f) return;
  // The records of the patient; a new one is bound to this booking.
  if (auto* w = dynamic_cast<IEPMCForm*>(f)) {
    w->SetPrsCd(FPrsId.toInt());
    w->SetLinkKind(2);
    w->SetVisMdId(-1);
    w->SetPrsUslId(FId);
    w->SetAuxId(-1);
    // show() does nothing to a window that is already visible, so its loading is started by hand
    // to take up the values set above.
    if (f->isVisible()) w->FormShow();
  }
  f->show();
  f->raise();
}

void TPrsUsl::OpenPersVis() {
  if (!gFormFacade || !PatientRegistered()) return;
  TfrmPersVis* w = gFormFacade->GetForm<TfrmPersVis>(this, QStringLiteral("Посещение (Запись на прием)"), -1);
  if (!w) return;
  // The window takes the booking's patient into its own object.
  TPerson handed(FDtMdObj);
  handed.SetId(FPrsId.toInt());
  w->SetPerson(&handed);
  // A new visit started there is prepared from this booking.
  disconnect(w->actVisMedIns, &QAction::triggered, nullptr, nullptr);
  // The window can outlive the box, for example after the booking is deleted, so both are held by
  // guarded pointers and the click does nothing once either is gone.
  QPointer<TPrsUsl> self(this);
  QPointer<TfrmPersVis> win(w);
  connect(w->actVisMedIns, &QAction::triggered, w, [self, win] {
    if (self && win) self->PrepareVisit(win);
  });
  w->show();
  w->raise();
}

bool TPrsUsl::FillVisitPrm(TPrmPrsVisEdt& prm) {
  if (!PatientRegistered()) return false;
  TTimeSegm* s = Segm();
  TTimeTrack* t = s ? s->Track() : nullptr;
  // A track can only have come from a segment, so this test also covers the use of s below.
  if (!t) return false;
  QVariant doctSpc;
  GetDoctSpcId(t->DoctId(), s->MdSpcId(), doctSpc);
  if (VarIsClear(doctSpc)) {
    ShowWarningMsg(QStringLiteral("Указанная специальность врача не соответствует расписанию!"));
    return false;
  }
  // Placed after the checks, so that a missing patient, track or speciality leaves the caller's
  // parameters as they were.
  prm.Clear();
  prm.PrsId = FPrsId.toInt();
  prm.OnDate = t->TmTrDt();
  prm.VisMdId = -1;
  prm.VisUslId = VarNull();
  prm.PrsSlId = VarNull();
  prm.FocusKind = 0;
  prm.VisMode = 2;
  prm.UslMode = 0;
  prm.DSMode = 0;
  prm.SrcKind = 0;
  prm.PrsUslId = FId;
  try {
    TDtMdQry qry(nullptr, FDtMdObj);
    TMedPersSet set(&qry, FDtMdObj, gGlbVar ? gGlbVar->LpuId : -1);
    QVariant setId;
    set.GetSetIdForDoct(doctSpc.toInt(), -1, VarNull(), VarNull(), setId);
    prm.MdPrsSetId = setId;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  prm.PodrId = VarIsClear(s->PodrId()) ? -1 : s->PodrId().toInt();
  return true;
}

// Fills the window's own parameter object in place; if a check fails there, the visit editor is
// not opened.
void TPrsUsl::PrepareVisit(QWidget* owner) {
  auto* w = qobject_cast<TfrmPersVis*>(owner);
  if (!w || !FillVisitPrm(w->Prm)) return;
  ShowPersVisEdt(w, w->Prm);
}

// Copies the selected bookings to other dates: the sheet collects the boxes, the dialog lets the
// user choose dates, time and length for each, and the sheet makes the copies. It works for one
// patient at a time, so the filter has to name a patient and the selection has to pass
// CheckSelectedPrs.
void TPrsUsl::Multiply() {
  TTimeSegm* own = Segm();
  TTmSheet* sheet = own ? own->Sheet() : nullptr;
  if (!sheet || !FDm) return;
  const int prsId = FDm->FilterPrsId();
  if (prsId == -1) {
    ShowInfoMsg(QStringLiteral("Множественное копирование возможно только для услуг одного пациента"));
    return;
  }
  if (!sheet->CheckSelectedPrs(prsId)) return;
  std::vector<TPrsUsl*> boxes;
  sheet->FillCopyDates(boxes);
  TfrmPrmPrsUslCopy dlg(nullptr);
  dlg.lblPrsDescr->setText(QStringLiteral("%1, %2 %3 %4, %5, %6 ")
                               .arg(VarIsClear(FPrsId) ? QString() : QString::number(FPrsId.toInt()),
                                    prsUslText(FSurname), prsUslText(FName), prsUslText(FPatronymic),
                                    prsUslText(FSex), prsUslDate(FDtBirth)));
  for (TPrsUsl* b : boxes) {
    QStringList cds, names;
    for (TPrsUslItm* i : b->Items()) {
      cds << i->UslCdJoin();
      names << i->UslNameJoin();
    }
    // Set before AddRow, so the joined codes and names are already in the box when the dialog
    // receives it.
    b->SetUslCdLst(cds.join(QStringLiteral(", ")));
    b->SetUslNameLst(names.join(QStringLiteral(", ")));
    TTimeSegm* s = b->Segm();
    TTimeTrack* t = s ? s->Track() : nullptr;
    dlg.AddRow(b, t ? t->TmTrDt().toString(QStringLiteral("dd.MM.yyyy")) : QString(), t ? t->DoctDescr() : QString());
  }
  if (dlg.exec() != QDialog::Accepted) return;
  // The log and the failed-copy list gather the failures of every row.
  sheet->ClearCopyErrors();
  for (int row = 0; row < dlg.RowCount(); ++row) {
    TPrsUsl* b = dlg.RowBox(row);
    TTimeSegm* s = b ? b->Segm() : nullptr;
    TTimeTrack* t = s ? s->Track() : nullptr;
    // A box without a segment or track has no doctor to copy for and is passed over; the remaining
    // rows go on.
    if (!t) continue;
    QStringList dates;
    for (const TCopyDate& d : b->CopyDates())
      if (d.Chosen) dates << d.Dt;
    // Start time and length come from the dialog's columns 1 and 3 and not from the box, so what
    // the user typed there is used. A length that is not a number becomes 0.
    sheet->CopyPrsUsl(b, dates, t->DoctId(), TimeToMinutes(QTime::fromString(dlg.RowText(row, 1), QStringLiteral("HH:mm:ss"))),
                      dlg.RowText(row, 3).toInt());
  }
}
