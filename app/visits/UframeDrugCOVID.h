#pragma once
// TframeDrugCOVID: the COVID-19 drug-therapy rows of a visit (or a course) on
// the drug page of the patient visits window: the grid dbgEhDrgCVD in the
// group box "Лекарственный препарат" with "Добавить" (Ins: new rows for one
// or several days of the period, editor mode 3), "Изменить" (F9 or a double
// click: the current row, editor mode 2), "Удалить" (Ctrl+Del, after a
// question) and refresh (Ctrl+R). The shortcuts work while the focus is in
// the frame.
//
// The owning window creates the data module (TDtMdDrugCOVID, not owned by
// the frame), calls Init, SetDtMdDrugCOVID and SetDtMdObj once, and each
// time the page becomes active sets the visit, whether rows may be added,
// the period and the first-last-one-day rule, then calls FrameEnter, which
// (re)opens the list.
#include <QDate>
#include <QVariant>
#include <QWidget>

class QAction;
class QGroupBox;
class TDBGridEh;
class TDataSource;
class TDtMdDrugCOVID;
class TDtMdObj;
class TDrugCOVID;
class TIBQuery;

class TframeDrugCOVID : public QWidget {
  Q_OBJECT
public:
  explicit TframeDrugCOVID(QWidget* parent = nullptr);
  ~TframeDrugCOVID() override;

  // Resets the visit and the course to Null, insertion off, the period to today.
  void Init();
  void SetDtMdDrugCOVID(TDtMdDrugCOVID* value) { FDtMdDrugCOVID = value; }
  void SetDtMdObj(TDtMdObj* value) { FDtMdObj = value; }
  // The visit (VISMD_CD) and the course (PRSCS_CD) of the rows; Null: none.
  void SetVisMdId(const QVariant& value) { FVisMdId = value; }
  void SetPrsCsId(const QVariant& value) { FPrsCsId = value; }
  const QVariant& VisMdId() const { return FVisMdId; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  // Off: "Добавить" only says "Ввод лекарственных препаратов не требуется.".
  void SetDrugInsAllowed(bool value) { FDrugInsAllowed = value; }
  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  void SetFirstLastOneDay(bool value) { FFirstLastOneDay = value; }
  // Binds the actions' images and opens the list of the frame's visit and course.
  void FrameEnter();

  void actDrugInsExecute();
  void actDrugEdtExecute();
  void actDrugDelExecute();
  void actDrugRefreshExecute();
  void UpdateActions();

  QGroupBox* grBxDrgCVD;
  TDBGridEh* dbgEhDrgCVD;
  QAction *actDrugIns, *actDrugEdt, *actDrugDel, *actDrugRefresh;

private:
  // Shows the editor on the row in the mode; on OK the list reopens on its Id.
  void EditRow(TDrugCOVID* row, int mode);
  // Reopens the list on the row; binds nothing when the open failed.
  void Reopen(int drgCvdId);
  TIBQuery* List() const;
  // Runs an action's handler; an exception goes to the application's handler.
  void Run(void (TframeDrugCOVID::*handler)());

  TDtMdDrugCOVID* FDtMdDrugCOVID = nullptr;
  TDtMdObj* FDtMdObj = nullptr;
  QVariant FVisMdId, FPrsCsId;
  bool FDrugInsAllowed = false;
  QDate FDtBeg, FDtEnd;
  bool FFirstLastOneDay = false;
  TDataSource* FSource;
};
