#pragma once
// TfrmCDLMethod: the laboratory methods above and the results of the
// current method below, each edited in place through its own small
// navigator. The list that has the focus is the pattern's active one;
// leaving a list posts its pending edit.
#include "RefPattern.h"

class QGroupBox;
class QSplitter;
class TDataSource;
class TDBGridEh;
class TDBNavigatorExt;
class TDtMdCDLMethod;

class TfrmCDLMethod : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmCDLMethod(QWidget* owner = nullptr);  // FormCreate
  ~TfrmCDLMethod() override;

  TDtMdCDLMethod* DtMdCDLMethod;
  QSplitter* Splitter;
  QGroupBox* grBxCDLMethod;
  QGroupBox* grBxCDLResult;
  TDBGridEh* dbgEhCDLMethod;
  TDBGridEh* dbgEhCDLResult;
  TDBNavigatorExt* dbNavExtCDLMethod;
  TDBNavigatorExt* dbNavExtCDLResult;
  TDataSource* dSrcCDLResult;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow

private:
  void FocusChanged(QWidget* old, QWidget* now);
  void Guarded(const std::function<void()>& work);
};
