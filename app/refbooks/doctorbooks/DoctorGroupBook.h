#pragma once
// The doctors' text books of groups with one or two detail lists: the
// indicators of neuro-psychic development up to 4 years by group, those of
// 4 to 6 years with their norm and deviation lists, and the behaviour
// indicators with their norm and deviation lists. The list whose frame holds
// the focus is the one the navigator, F2 and F9 serve.
#include "DoctorBook.h"

class QGroupBox;
class QLabel;
class TIBDataSet;

class TfrmDoctorGroupBook : public TfrmDoctorBook {
  Q_OBJECT
public:
  // A detail frame: its caption (empty: none) and its list.
  struct TDetail {
    QString Caption;
    const TDoctorBookDescr* Descr;
    QString NameField;  // its full text shown wrapped under the grid; empty: none
  };
  TfrmDoctorGroupBook(QWidget* owner, const TDoctorBookDescr& groups, const QString& groupsCaption,
                      const std::vector<TDetail>& details, bool side);

  QGroupBox* grBxGroups;
  std::vector<QGroupBox*> grBxDetails;
  std::vector<TDBGridEh*> dbgEhDetails;
  std::vector<TDataSource*> dSrcDetails;
  std::vector<QLabel*> lblNames;

  ~TfrmDoctorGroupBook() override;

private:
  void FocusChanged(QWidget* now);
};

class TfrmPkzNPR : public TfrmDoctorGroupBook {
  Q_OBJECT
public:
  explicit TfrmPkzNPR(QWidget* owner = nullptr);
};
class TfrmPkzNPR46 : public TfrmDoctorGroupBook {
  Q_OBJECT
public:
  explicit TfrmPkzNPR46(QWidget* owner = nullptr);
};
class TfrmPkzPov : public TfrmDoctorGroupBook {
  Q_OBJECT
public:
  explicit TfrmPkzPov(QWidget* owner = nullptr);
};
