#pragma once
// "Электронная медицинская карта": the list of a patient's medical records
// (ЭПМЗ), opened from the register, a visit or a booking, with sections; new
// records, edit, print and "Подписать" through the medical-records library,
// deleting an open record, binding it to a visit, the cost of its ordered
// examinations, and its attached file.
#include "FormBase.h"
#include "PersForms.h"

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class TDBGridEh;
class TDataSource;
class TDtMdEPMC;
class TStatusBar;
class TStringList;

// The picture of the "Файл" cell: "DOCSINGLE" when a file is attached, else "SPACE".
QString EPMCFileImageName(const QVariant& blobExists);

class TfrmEPMC : public TFormBase, public IEPMCForm {
  Q_OBJECT
public:
  explicit TfrmEPMC(QWidget* owner = nullptr);
  ~TfrmEPMC() override;

  void SetPrsCd(int prsCd) override { FPrsId = prsCd; }
  void SetLinkKind(int kind) override { FLinkKind = quint8(kind); }
  void SetVisMdId(int id) override { FVisMdId = id; }
  void SetPrsUslId(int id) override { FPrsUslId = id; }
  void SetAuxId(int id) override { FAuxId = id; }
  void FormShow() override;

  void actInsExecute();
  void actEdtExecute();
  void actPrintExecute();
  void actWriteExecute();
  void actDelExecute();
  void actLinkVisExecute();
  void actUnLinkExecute();
  void actCalcSumExecute();
  void actFileAttachExecute();
  void actFileDeleteExecute();
  void actFileShowExecute();
  void actRefreshExecute();
  void ApplySection();
  void UpdateActions();

  // Replaceable openers (tests answer them): the library's operation, the
  // template choice's dialog, the file to attach, the viewer, the cost list.
  std::function<void(std::uint8_t op)> RunOp;
  std::function<int(QDialog*)> ExecDialog;
  std::function<QString()> ChooseFile;
  std::function<void(const QString& title, const QStringList& lines)> ShowList;

  TDtMdEPMC* DtMdEPMC;
  TDataSource* dSrcEPMC;
  TDBGridEh* dbgEhEPMC;
  QLabel* lblPrsDescr;
  QLabel* lblUslDescr;
  QCheckBox* chBxSection;
  QListWidget* lstBxSection;
  QAction* actIns;
  QAction* actEdt;
  QAction* actPrint;
  QAction* actWrite;
  QAction* actDel;
  QAction* actLinkVis;
  QAction* actLinkCs;
  QAction* actUnLink;
  QAction* actCalcSum;
  QAction* actFileAttach;
  QAction* actFileDelete;
  QAction* actFileShow;
  QAction* actRefresh;
  QAction* actClose;
  QAction* actHelp;
  TStatusBar* stBar;

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QVariant Cur(const char* field) const;
  void Open(int grpId);
  int FPrsId = -1;
  quint8 FLinkKind = 3;
  int FPrsUslId = -1;
  int FVisMdId = -1;
  int FAuxId = -1;
  TStringList* FSections;
};
