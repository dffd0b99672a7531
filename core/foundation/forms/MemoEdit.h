#pragma once
// The text-editing dialog: a memo with "Загрузить из файла", "Очистить"
// and "Вставить из буфера"; after OK MemoText holds the edited text.
#include "FormBase.h"

class QPlainTextEdit;
class QPushButton;
class TSpeedButtonExt;

class TfrmMemoEdit : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmMemoEdit(QWidget* owner = nullptr);

  void SetMemoText(const QString& text) { MemoText = text; }
  QString MemoText;

  // The load button's work once a file is chosen: the memo is emptied and
  // the file appended line by line; a read error shows its message and
  // keeps the lines read so far.
  void LoadFromFile(const QString& fileName);

  QPlainTextEdit* memEdit;
  TSpeedButtonExt* btnLoad;
  TSpeedButtonExt* btnClear;
  TSpeedButtonExt* btnPaste;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
};
