#pragma once
// TfrmGlbVars: "Константы", the system settings and the settings of one
// institution kept in GLBVAR, on eight pages. Showing it reloads the shared
// settings object for the active institution; choosing another institution
// shows that one's settings; OK copies every control into the object,
// checks and saves the system settings and the shown institution's.
#include "FormBase.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TAppProcObj;
class TDtMdQry;
class TGlbVar;

class TfrmGlbVars : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmGlbVars(QWidget* owner = nullptr);
  ~TfrmGlbVars() override;

  // The control of a setting by its GLBV_CD (a radio group: its box; the
  // functionality list: its list widget), or null.
  QWidget* Control(const QString& code) const;

  void LoadControls();
  // Raises the conversion error of a number field that holds no integer.
  void CopyControls();
  void actOkExecute();
  void actCancelExecute();
  void cmbBxLPUEnabledClick();
  void btnRefPodrClick();
  void btnInitGlbVarLPUClick();
  void btnEditPodrCdJoinSetClick();
  int ShownLpuId() const { return FLpuId; }

  QTabWidget* pgCntrl;
  QLabel* lblLPU;
  QComboBox* cmbBxLPUEnabled;
  QListWidget* chLstBxFunc;
  QPushButton *btnOk, *btnCancel, *btnRefPodr, *btnInitGlbVarLPU, *btnEditPodrCdJoinSet;
  QLineEdit* edPodrCdJoinSet;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide

private:
  struct TBind {
    QString Code;
    QWidget* Widget;
    std::function<void()> Load;
    std::function<void()> Store;
  };
  QFormLayout* NewPage(const QString& caption);
  void BuildPages();
  void AddBind(const QString& code, QWidget* w, std::function<void()> load, std::function<void()> store);
  void AddPicker(QFormLayout* f, const QString& caption, const char* code, const QString& sql, const QString& title,
                 std::function<QString()> get, std::function<void(const QString&)> set);
  template <class T>
  QComboBox* AddList(QFormLayout* f, const QString& caption, const char* code, T TGlbVar::*member,
                     std::function<void(QComboBox*)> fill, bool blankWhenNone = false);
  void ClearLists();
  void FillLpuList();

  std::vector<TBind> FBinds;
  std::vector<QComboBox*> FLists;  // lists whose entries carry objects
  TAppProcObj* FAppProcObj;
  TDtMdQry* FQry = nullptr;
  int FLpuId = -1;
  QString FPodrIdSet;
};
