#pragma once
// TfrmOssidTpCrit: the modal window "Критерий вида реестра": the selection
// criteria of the registry kinds in their order of priority with their "in
// use" checks; entries move up and down, "Ok" saves the order and the
// checks, "Отмена" writes nothing; the built-in defaults can be reloaded
// (committed at once).
#include <memory>
#include <vector>

#include "FormBase.h"

class QAction;
class QPushButton;
class TCd;
class TCheckListBox;
class TDtMdOssidTpCrit;

class TfrmOssidTpCrit : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmOssidTpCrit(QWidget* owner = nullptr);
  ~TfrmOssidTpCrit() override;

  void actMoveUpExecute();
  void actMoveDownExecute();
  void actRefreshExecute();  // "Обновить НД": the list as saved
  void actLoadDefaultExecute();
  void btnOkClick();
  void UpdateOwnActions();
  // The entry's criterion object.
  const TCd* EntryCd(int index) const;

  TDtMdOssidTpCrit* DtMdOssidTpCrit = nullptr;
  TCheckListBox* chLstBxCrit;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actMoveUp;
  QAction* actMoveDown;
  QAction* actRefresh;
  QAction* actLoadDefault;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void MoveEntry(int step);
  void ClearEntries();
  std::vector<std::unique_ptr<TCd>> FEntries;  // the objects of the list's entries
};
