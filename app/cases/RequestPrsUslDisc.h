#pragma once
// TfrmRequestPrsUslDisc "Скидка для услуги": the executed rows of one
// service in every case of a request, each with its paid flag ("Опл"); a
// cleared flag is the discount for that patient. Works on the editor's
// TDtMdRequestEdt (not owned): showing opens the rows, closing closes them.
// "Ok" closes with OK only when changed flags were written; closing with
// unwritten changes asks first.
#include "FormBase.h"

class QAction;
class QLabel;
class QPushButton;
class TDBGridEh;
class TDtMdRequestEdt;

class TfrmRequestPrsUslDisc : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRequestPrsUslDisc(QWidget* owner = nullptr);
  ~TfrmRequestPrsUslDisc() override;

  void SetDtMdRequestEdt(TDtMdRequestEdt* dm) { FDm = dm; }
  // The request and service whose rows are shown, and the service's text.
  void SetUsl(int rqstId, int uslId, const QString& text);
  void actOkExecute();
  // Closing with unwritten changes asks first; the rows are closed.
  void done(int result) override;

  QLabel* lblUsl;
  TDBGridEh* dbgEhPrsSlUslDisc;
  QAction* actPrsSlUsDiscOn;
  QAction* actPrsSlUslDiscOff;
  QAction* actOk;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TDtMdRequestEdt* FDm = nullptr;
  int FRqstId = -1;
  int FUslId = -1;
  bool FSaved = false;
};
