#pragma once
// TfrmPrmSelVisMdId ("Список уже оказанных услуг с параметрами текущей
// записи на прием"): one visit from the caller's list, whose objects are
// TVisMdRec of the visits (not owned). After QDialog::Accepted VisMdId is
// the chosen visit; "Ok" without a chosen line says "Нет выбранных
// элементов!" and stays open.
#include <QDialog>

class QListWidget;
class QPushButton;
class TStringList;

class TfrmPrmSelVisMdId : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPrmSelVisMdId(QWidget* owner = nullptr);

  void SetItems(const TStringList* items) { FItems = items; }
  int VisMdId = -1;

  QListWidget* lstBxVisMd;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void btnOkClick();
  const TStringList* FItems = nullptr;
};
