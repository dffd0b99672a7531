#pragma once
// TfrmCheckView: the receipt view of test mode. The version-8 driver writes
// each registered line into the memo and shows the view before the receipt
// is finished.
#include <QDialog>

class QPlainTextEdit;

class TfrmCheckView : public QDialog {
public:
  explicit TfrmCheckView(QWidget* parent = nullptr);
  QPlainTextEdit* memCheckView() const { return FMemo; }

private:
  QPlainTextEdit* FMemo;
};
