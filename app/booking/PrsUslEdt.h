#pragma once
// TfrmPrsUslEdt: the modal editor of one booking: who (a register patient
// chosen from the search list, or a person only named), when (track bar and
// start time within the segment, duration), which services (through the
// booked-service editor), visit kind and attendance. "Применить" and "Ok"
// check and save the booking (TPrsUsl.CheckAndSave). The services may come
// from an annex of the patient's contracts, and a new contract may be made
// for the services without one; "Реализация" opens the visit that realises
// the booking. "Регистрировать" opens the patient card for the booking's
// person and binds the patient saved there.
#include <QDialog>
#include <QTime>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTimeEdit;
class QAction;
class TAppProcObj;
class TDBGridEh;
class TDataSource;
class TPrsUsl;
class TTimeSegm;
class TTimeSegmH;

class TfrmPrsUslEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrsUslEdt(QWidget* owner = nullptr);
  ~TfrmPrsUslEdt() override;

  void SetPrsUsl(TPrsUsl* box) { FPrsUsl = box; }
  // The booking edited: the box's working copy while the editor runs from the box.
  TPrsUsl* PrsUsl() const { return FPrsUsl; }
  void SetTimeSegm(TTimeSegm* segm) { FTimeSegm = segm; }

  // The person fields into the booking; raises for an invalid birth date.
  void ReadPrsFields();
  // The service-side fields into the booking; false after a shown error.
  bool ReadUslFields();
  void LockPrsFields(bool lock);
  void ShowStatus();
  void UpdateActions();
  void SearchPrs();

  void actPrsSelectExecute();
  void actPrsUnSelectExecute();
  // "Регистрировать": the patient card (new from the person fields, or the
  // booking's patient for viewing); a newly saved patient is bound by his id.
  void actPrsRegstrExecute();
  void actPrsUslItmInsExecute();
  void actPrsUslItmEdtExecute();
  void actPrsUslItmDelExecute();
  void actRefreshExecute();
  void actGetUslLstFromCntrctExecute();
  void actCntrctInsExecute();
  // "Реализация": the visit editor for the visit that realises the booking.
  void actPrsUslCrExecute();
  // "Очистить" (Shift+F4) on the focused field: the person fields while no
  // register patient is chosen, the duration and start always.
  void actFieldClearExecute();
  bool actApplyExecute();
  void actOkExecute();
  void TrackBarChange(int position);
  void dtTmPckUslTmBegExit();
  void edUslLongExit();

  bool Modified() const { return FModified; }
  int Step() const { return FStep; }

  QLabel* lblDoctDt;
  QLabel* lblDoctDescr;
  QLineEdit *edPrsSurname, *edPrsName, *edPrsPatronymic, *mEdPrsDtBith, *edPrsPhoneHome, *edPrsPhoneWork,
      *edPrsCrdDescr, *edPrsId, *edUslLong;
  QComboBox* cmbBxPrsSex;
  QComboBox* cmbBxVisTp;
  QListWidget* lstBxPrs;
  QPushButton *btnPrsRegstr, *btnPrsSelect, *btnPrsUnSelect, *btnPrsDtBithClear;
  QAction *actPrsUslItmIns, *actPrsUslItmEdt, *actPrsUslItmDel, *actPrsUslCr, *actCntrctIns, *actGetUslLstFromCntrct,
      *actRefresh, *actFieldClear;
  TDBGridEh* dbgEhPrsUslItm;
  QTimeEdit* dtTmPckUslTmBeg;
  QSlider* TrackBar;
  TTimeSegmH* TimeSegmH;
  QLabel* stTxtStatus;
  QCheckBox* chBxPrsUslVisExists;
  QPushButton *btnApply, *btnOk, *btnCancel, *btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  // The visit editor's refresh after its OK: the services read again.
  bool event(QEvent* event) override;

private:
  void SetModified() {
    FModified = true;
    UpdateActions();
  }
  void ServicesChanged();
  // The register patient into the person fields and the booking.
  void BindPrs(int prsCd);
  bool PersonComplete() const;
  TAppProcObj* FAppProcObj = nullptr;
  TDataSource* FSrc;
  TTimeSegm* FTimeSegm = nullptr;
  TPrsUsl* FPrsUsl = nullptr;
  bool FModified = false;
  int FStep = 15;
  QTime FTmBegAtOpen;
  int FMMCntAtOpen = 0;
  QVariant FPrsInsId, FCntrctAnnxId;  // proposed for the next service
  bool FLoading = false;
};

// Registers the editor as the booking boxes' "Изменить".
void RegisterPrsUslEdt();
