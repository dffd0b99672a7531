#pragma once
// TfrmAppointments: the work window "Запись на приём". A month calendar
// chooses the period; the date, doctor and patient lists choose which
// columns of the booking sheet (TTmSheet) are shown; zoom on both axes; the
// parameter dialog (TfrmPrmTmSheet); four printed schedules; the doctor's
// time-sheet editor; the log and the list of failed copies; Esc drops a
// pending cut or copy. The sheet, and with it the clipboard box, belongs to
// this window, so two booking windows never share them.
#include <QDate>
#include <memory>

#include "FormBase.h"
#include "UnPerson.h"
#include "PersForms.h"

class QAction;
class QCalendarWidget;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class TAppProcObj;
class TDtMdAppointments;
class TPerson;
class TStringList;
class TTmSheet;

class TfrmAppointments : public TFormBase, public IPersonForm {
  Q_OBJECT
public:
  explicit TfrmAppointments(QWidget* owner = nullptr);
  ~TfrmAppointments() override;

  void SetPerson(TPerson* person) override;

  // Reads the sheet again; false, with the sheet kept, when a window of one
  // of its boxes stays open.
  [[nodiscard]] bool OpenSheet();
  void ShowSheet(int mode);
  void actOpenExecute();
  void actRefreshExecute();
  void actOptionsExecute();
  void lstBxDtClick();
  void lstBxDoctClick();
  void lstBxPrsClick();
  void edDoctLookupChange();
  void TrackBarXChange();
  void TrackBarYChange();
  void Zoom(QSlider* bar, int step);
  void actAppointmentPrintExecute();
  void actDtPrintExecute();
  void actDoctPrintExecute();
  void actPrsPrintExecute();
  void actDoctEdtExecute();
  // Esc: pending cut and copy marks dropped, "Вставить" disabled everywhere.
  void ClearClipboardMarks();
  void UpdateActions();
  // The calendar range (first and last chosen day).
  void SelectPeriod(const QDate& dtBeg, const QDate& dtEnd);
  QDate PeriodBeg() const { return FDtBeg; }
  QDate PeriodEnd() const { return FDtEnd; }
  // The failed-copy list and the log shown again from the sheet's lists.
  void ShowErrLst();
  // "Изменить" of a failed copy: the booking editor; saved, the box is placed.
  void actPrsUslErrEditExecute();
  // "Удалить": the unsaved copy dropped, nothing written.
  void actPrsUslErrDeleteExecute();

  TTmSheet* Sheet() const { return FSheet; }
  TDtMdAppointments* DtMdAppointments() const { return FDm; }

  QLabel* lblLPUDescr;
  QLabel* lblFilterDescr;
  QLabel* pnlScale;
  QCalendarWidget* MonthCalendar;
  QListWidget *lstBxDt, *lstBxDoct, *lstBxPrs, *lstBxErr;
  QLineEdit* edDoctLookup;
  QPlainTextEdit* memMsgLog;
  QTabWidget* pgCtrl;
  QHeaderView* HeaderControlX;
  QScrollArea* ScrollBox;
  QSlider *TrackBarX, *TrackBarY;
  QStatusBar* StatusBar;
  QAction *actOpen, *actRefresh, *actOptions, *actXScaleIn, *actXScaleOut, *actYScaleIn, *actYScaleOut,
      *actAppointmentPrint, *actDtPrint, *actDoctPrint, *actPrsPrint, *actDoctEdt, *actFormClose, *actPrsUslErrEdit,
      *actPrsUslErrDelete;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The wheel over the sheet scrolls it 8 pixels per step (Shift: sideways);
  // the doctor and patient lists hint their selected entry's full text.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Each activation reads the window's patient again (names the register corrected).
  bool event(QEvent* e) override;
  void changeEvent(QEvent* event) override;

private:
  void MonthCalendarClick(const QDate& date);
  void ShowCaption();
  void ShowScale();
  void PlaceSheet();
  void ApplyColors();
  std::unique_ptr<TAppProcObj> FAppProcObj;
  TDtMdAppointments* FDm = nullptr;
  TWindowPatient FPatient;  // the window's own patient
  TPerson* FPerson = nullptr;  // FPatient's object
  TTmSheet* FSheet = nullptr;
  QWidget* FSheetHost = nullptr;
  QStandardItemModel* FHeaderModel = nullptr;
  std::unique_ptr<TStringList> FDtLst, FDoctLst, FPrsLst, FErrLst, FMsgLog;
  QDate FDtBeg, FDtEnd;
  bool FShown = false;
};
