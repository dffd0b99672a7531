#pragma once
// TPrsUsl: the on-screen box of one booking (PERSUSL row) in its segment,
// with its booked services (TPrsUslItm, PERSUSLITM rows). It paints the
// patient and a state stripe, is selected by a click, moved by a Shift
// drag, cut, copied, deleted, checked for overlap and saved. Every save
// re-reads the segment's bookings inside its write transaction and refuses
// an overlap with the overlap message, so two workstations cannot book the
// same minutes. Statements take their values as bound parameters.
#include "ListDiff.h"
#include <QColor>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "AppType.h"
#include "DMAppointments.h"

class QAction;
class QMenu;
class TDtMdObj;
class TDtMdQry;
class TTimeSegm;
class TPrmPrsVisEdt;

class TPrsUslItm : public TObject {
public:
  explicit TPrsUslItm(TDtMdObj* dtMdObj);
  ~TPrsUslItm() override;
  void LoadFromRow(const TPrsUslItmRow& r);
  // Adds the row of the module's item table (none when that service is there).
  void AppendToTable();
  // Rewrites the row of the item table that has the code; nothing when absent.
  void UpdateInTable(const QString& cdJoin);
  void GetAnnxDescr(QString& text);
  void GetCntrctId(QVariant& id);
  // "Серия: %s № %s; Даты: %s - %s; СМО: %s %s", empty without policy.
  void GetPrsInsDescr(QString& text);

  void SetDtMdAppointments(TDtMdAppointments* dm) { FDm = dm; }
  void SetCntrctAnnxId(const QVariant& v) { FCntrctAnnxId = v; }
  void SetPrsInsId(const QVariant& v) { FPrsInsId = v; }
  void SetUslId(int v) { FUslId = v; }
  void SetUslCdJoin(const QString& v) { FUslCdJoin = v; }
  void SetUslNameJoin(const QString& v) { FUslNameJoin = v; }
  void SetMMCnt(int v) { FMMCnt = v; }
  void SetVisUslId(const QVariant& v) { FVisUslId = v; }
  const QVariant& CntrctAnnxId() const { return FCntrctAnnxId; }
  const QVariant& PrsInsId() const { return FPrsInsId; }
  int UslId() const { return FUslId; }
  const QString& UslCdJoin() const { return FUslCdJoin; }
  const QString& UslNameJoin() const { return FUslNameJoin; }
  int MMCnt() const { return FMMCnt; }
  const QVariant& VisUslId() const { return FVisUslId; }

private:
  void WriteRow(TDataSet* t);
  TDtMdQry* Qry();
  std::unique_ptr<TDtMdQry> FQry;  // made on first use
  TDtMdObj* FDtMdObj;
  TDtMdAppointments* FDm = nullptr;
  QVariant FCntrctAnnxId, FPrsInsId;
  int FUslId = -1;
  QString FUslCdJoin, FUslNameJoin;
  int FMMCnt = 0;
  QVariant FVisUslId;
};

class TPrsUsl : public QWidget {
  Q_OBJECT
public:
  // owner: the segment, or null for a clipboard box.
  TPrsUsl(QWidget* owner, TDtMdObj* dtMdObj);
  ~TPrsUsl() override;

  void LoadFromRow(const TPrsUslRow& r);
  // Reads the services again when the box is saved or has none; fills the
  // module's item table.
  void LoadItems();
  void ClearItems();
  // A new booking's values from the source: its services with their payment
  // sources but unrealised (no visit service), the state computed.
  void AssignFrom(TPrsUsl* source);
  // Every value of the source, its id and services as they are (no database
  // read): the booking editor's working copy, and the box taking it back.
  void CopyStateFrom(const TPrsUsl* source);
  // One write transaction; false after a shown error (a new box is unsaved again).
  bool Save();
  // The stored booking's row alone (the Shift drag): segment lock, overlap and
  // stale-row checks as in Save, its services left as stored and then read
  // again; false after a shown error.
  bool SaveBookingRow();
  // The editor's check before saving: range, length, others' bookings, overlap.
  void CheckAndSave(int lpuId, int mmCntBefore, bool& ok, const QTime& tmBegBefore);
  bool DeleteFromDb(QString& msg);
  // Asks, closes this box's own windows (a window kept open by its close
  // question keeps the booking), deletes; once the command has returned the
  // box goes and the segment's other boxes are read again in place.
  void DeleteAsk();
  // Closes the visits and records windows opened from this box through their
  // close questions; false when one stays open.
  bool CloseOwnWindows();
  // The state bits; font, background and text of the state table.
  int CalcState(QColor& font, QColor& background, QString& text);
  // The stripe colour of the state (invalid: none).
  static QColor StripeColor(int state);
  int GetItemsMMCnt() const;
  bool HasItemWithoutAnnx() const;
  void GetDoctSpcId(int doctId, int mdSpcId, QVariant& result);
  int GetPaySourceState() const;
  int GetVisUslState() const;
  void Cut();
  void CopyToClipboard();
  // "Изменить": the booking editor, when one is registered, on a working copy
  // of this box; the box takes the copy back whenever the editor stores it
  // (OK, "Применить", services read again), Cancel drops the rest. True when
  // anything was stored.
  bool Edit();
  // The editor has stored the booking.
  void NotifyStored() {
    if (FOnStored) FOnStored();
  }
  // The editor has read the services again (a visit stored meanwhile): the
  // box edited reads its services as stored, and takes nothing else.
  void NotifyItemsRead() {
    if (FOnItemsRead) FOnItemsRead();
  }
  // True when the booking's row values, in the segment it lies in now, equal
  // those last read or written (a new booking is not stored).
  bool IsAsStored() const;
  // "Посещение": the visits window of this booking's patient, whose "new
  // visit" is prepared from this booking; an unregistered patient is told.
  void OpenPersVis();
  // "Электронная медицинская карта": the patient's records, a new one bound to this booking.
  void OpenMedRecords();
  // The visit editor's block for a new visit from this booking (mode 2, the
  // booking, the staff set of the column's doctor with the segment's
  // speciality); false after a shown refusal (no patient, or a speciality
  // the doctor lacks).
  bool FillVisitPrm(TPrmPrsVisEdt& prm);
  // Opens the visit editor on that block (owner: the visits window).
  void PrepareVisit(QWidget* owner);

  void SetColor(const QColor& c) { FColor = c; update(); }
  void SetDtMdAppointments(TDtMdAppointments* dm) { FDm = dm; }
  void SetPrsUslId(int id) { FId = id; }
  void SetCopied(bool v) { FCopied = v; update(); }
  void SetCut(bool v) { FCut = v; update(); }
  void SetMMBeg(int v) { FMMBeg = v; }
  void SetMMCnt(int v) { FMMCnt = v; }
  void SetPrsId(const QVariant& v) { FPrsId = v; }
  void SetPrsSurname(const QVariant& v) { FSurname = v; }
  void SetPrsName(const QVariant& v) { FName = v; }
  void SetPrsPatronymic(const QVariant& v) { FPatronymic = v; }
  void SetPrsSex(const QVariant& v) { FSex = v; }
  void SetPrsDtBirth(const QVariant& v) { FDtBirth = v; }
  void SetPhoneHome(const QVariant& v) { FPhoneHome = v; }
  void SetPhoneWork(const QVariant& v) { FPhoneWork = v; }
  void SetSelected(bool v);
  void SetState(int v) { FState = v; }
  void SetUslTmBeg(const QTime& t);
  void SetVisExists(bool v) { FVisExists = v; }
  void SetVisTpId(int v) { FVisTpId = v; }

  int PrsUslId() const { return FId; }
  int MMBeg() const { return FMMBeg; }
  int MMCnt() const { return FMMCnt; }
  const QTime& UslTmBeg() const { return FUslTmBeg; }
  const QVariant& PrsId() const { return FPrsId; }
  const QVariant& Surname() const { return FSurname; }
  const QVariant& Name() const { return FName; }
  const QVariant& Patronymic() const { return FPatronymic; }
  const QVariant& Sex() const { return FSex; }
  const QVariant& DtBirth() const { return FDtBirth; }
  const QVariant& PhoneHome() const { return FPhoneHome; }
  const QVariant& PhoneWork() const { return FPhoneWork; }
  int VisTpId() const { return FVisTpId; }
  bool VisExists() const { return FVisExists; }
  bool Selected() const { return FSelected; }
  bool IsCut() const { return FCut; }
  bool IsCopied() const { return FCopied; }
  bool Dragging() const { return FDragging; }
  int State() const { return FState; }
  const QVariant& UserDescr() const { return FUserDescr; }
  std::vector<TPrsUslItm*>& Items() { return FItems; }
  TPrsUslItm* AddItem(TPrsUslItm* item);
  TTimeSegm* Segm() const;
  // Line 1 of the box: "[start] id, names, sex, birth date".
  QString Line1() const;
  QString HintText() const;
  QMenu* PopupMenu();
  // Places the box in its segment.
  void Relayout();
  // "Размножить": the selected bookings of the window's patient copied to
  // other days of their doctors through the copy dialog.
  void Multiply();
  // The dates offered for copying this box (short date text) and whether
  // each is chosen.
  struct TCopyDate {
    QString Dt;
    bool Chosen = false;
  };
  std::vector<TCopyDate>& CopyDates() { return FCopyDates; }
  void SetUslCdLst(const QString& v) { FUslCdLst = v; }
  void SetUslNameLst(const QString& v) { FUslNameLst = v; }
  const QString& UslCdLst() const { return FUslCdLst; }
  const QString& UslNameLst() const { return FUslNameLst; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;  // the hint, made when asked

private:
  // The booking row (segment lock, overlap re-check, stale-row check), in the open transaction.
  void SaveBookingRowIn();
  // The booking row and its services, in the open transaction.
  void SaveRows();
  // The services as stored under the box's id (none for a new box).
  void ReadItems();
  // Save or SaveBookingRow in one write transaction of their own.
  bool Store(bool withItems);
  // The booking row's values as the save writes them (no id, no user), in the segment.
  std::vector<std::pair<QString, QVariant>> RowValues(int tmSgmId) const;
  // The person, time, length and visit kind of the source (no id, state or services).
  void CopyBookingFrom(const TPrsUsl* source);
  // True when the booking's patient is registered; else the refusal is shown.
  bool PatientRegistered() const;
  TDtMdObj* FDtMdObj;
  TDtMdAppointments* FDm = nullptr;
  QMenu* FMenu = nullptr;
  QTime FDragTmBeg;
  int FDragY = 0;
  bool FDragging = false;
  int FMMCnt = 15;
  QTime FUslTmBeg;
  int FId = -1;
  int FMMBeg = 0;
  bool FCut = false, FCopied = false;
  std::vector<TCopyDate> FCopyDates;
  QString FUslCdLst, FUslNameLst;
  QColor FColor;
  QVariant FPrsId, FSurname, FName, FPatronymic, FSex, FDtBirth;
  int FState = 0;
  int FVisTpId = -1;
  bool FSelected = false;
  QPointer<TTimeSegm> FSegmOfCopy;  // the editor's copy answers its box's segment
  std::function<void()> FOnStored, FOnItemsRead;
  QVariant FPhoneWork, FPhoneHome, FUserDescr;
  std::vector<TPrsUslItm*> FItems;
  bool FVisExists = false;
  QString FDragText;  // the start while a drag is under way
  // The row as it was read or last saved: a save of a row another
  // workstation changed since is refused, not written over it.
  std::vector<std::pair<QString, QVariant>> FStored;
  // The services as they were read or last saved, and the booking they were
  // read for: a save writes the difference from them.
  std::vector<TListRow> FStoredItems;
  int FStoredItemsOf = -1;
  std::vector<TListRow> ItemRows() const;
  void NoteItemsStored();
};

// The booking editor, registered by its unit: true when the user saved.
using TPrsUslEditor = std::function<bool(TPrsUsl* box, TTimeSegm* segm)>;
void SetPrsUslEditor(TPrsUslEditor editor);
bool HasPrsUslEditor();
