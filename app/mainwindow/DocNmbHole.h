#pragma once
// TfrmDocNmbHole: "Инициализация номера документа", the choice of a free
// range of document numbers (the rows of a hole procedure) in a read-only
// grid; OK with a row chosen hands it back as the current row of the query.
#include "FormBase.h"

class QPushButton;
class TDBGridEh;
class TDataSet;
class TDataSource;

class TfrmDocNmbHole : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmDocNmbHole(QWidget* owner = nullptr);
  ~TfrmDocNmbHole() override;

  void SetHoles(TDataSet* holes);

  TDBGridEh* dbgEhHole;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  TDataSource* FSource;
};
