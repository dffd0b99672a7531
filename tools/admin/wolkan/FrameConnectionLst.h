#pragma once
// TframeConnectionLst ("Список соединений"): counts the database's user
// attachments at the chosen interval, a time-stamped line per count and the
// highest count since the start. The password is asked at "Старт"; a count
// that fails stops the timer and is shown once.
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDBManager;
class TDtMdAdm;

class TframeConnectionLst : public QWidget {
  Q_OBJECT
public:
  TframeConnectionLst(TDtMdAdm* dtMdAdm, TDBManager* dbManager, QWidget* owner = nullptr);
  ~TframeConnectionLst() override;

  void StartClick();
  void StopClick();
  void ClearClick();
  void TimerTick();
  int MaxCount() const { return FMax; }
  bool Running() const;

  QComboBox* cmbBxInterval;
  QPlainTextEdit* memMsg;
  QLabel* lblStatus;
  QPushButton* btnStart;
  QPushButton* btnStop;
  QPushButton* btnClear;
  QTimer* Timer;

private:
  void UpdateButtons();
  TDtMdAdm* FDtMdAdm;
  TDBManager* FDBManager;
  int FMax = 0;
};
