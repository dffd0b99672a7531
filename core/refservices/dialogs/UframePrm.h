#pragma once
// TframePrm: one line of a parameter dialog: a check box that switches a
// filter on, a grey field that describes the chosen value in words, and a
// button that opens the chooser of the line's kind. The holding dialog sets
// the kind and the value, calls chBxPrmNameClick once, and reads the values
// and the box back after OK.
//
// Kinds: 0 age range (TfrmRepPrmPrsAge), 1 diagnosis range
// (TfrmRepPrmDSBegDSEnd), 2 doctors, 3 examination kinds, 4 specialities,
// 5 registry account kinds, 6 payment kinds, 7 service groups (check lists
// of ids, IdSet "-1" for all, empty for none), 8 birth years
// (TfrmRepPrmYearBith).
#include <QDate>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TAppProcObj;
class TDtMdObj;
class TDtMdQry;

class TframePrm : public QWidget {
  Q_OBJECT
public:
  explicit TframePrm(QWidget* parent = nullptr);
  ~TframePrm() override;

  void SetPrmKind(quint8 value) { PrmKind = value; }
  void SetAgeEnd(quint8 value) { AgeEnd = value; }
  void SetAgeBeg(quint8 value) { AgeBeg = value; }
  void SetDSEnd(const QString& value) { DSEnd = value; }
  void SetDSBeg(const QString& value) { DSBeg = value; }
  void SetIsAgeByUslDate(bool value) { IsAgeByUslDate = value; }
  void SetDtCalcAge(const QDate& value) { DtCalcAge = value; }
  void SetIdSet(const QString& value) { IdSet = value; }
  // Kind 2: the doctor chooser offers only doctors of these speciality ids
  // ("-1" or empty: all doctors).
  void SetFilterIdSet(const QString& value) { FilterIdSet = value; }
  void SetYearEnd(quint16 value) { YearEnd = value; }
  void SetYearBeg(quint16 value) { YearBeg = value; }
  // The database access of the descriptions and the lists (not owned).
  void SetDtMdObj(TDtMdObj* value);
  void SetDtMdQry(TDtMdQry* value) { DtMdQry = value; }
  // Off: the age chooser offers no counting on the service date (for a
  // dialog that does not return that choice).
  void SetShowAgeByUslDate(bool value) { ShowAgeByUslDate = value; }

  // On: the description and the button; off: neither (the value stays).
  // A database error ends the description and goes to the handler.
  void chBxPrmNameClick();
  // The value in words: kinds 0, 1 and 8 only while the box is on, kinds
  // 2 to 7 always ("Все" for "-1", "Нет" for none, else the named rows).
  QString GetPrmDescr();
  // The chooser of the kind; on OK its value replaces the line's. A list
  // that cannot be filled (kinds 2-4, 6, 7) opens nothing.
  void spBtnPrmSelClick();

  quint8 PrmKind = 0;
  quint8 AgeEnd = 100;
  quint8 AgeBeg = 0;
  QString DSEnd;
  QString DSBeg;
  bool IsAgeByUslDate = false;
  QDate DtCalcAge;
  QString IdSet;
  QString FilterIdSet;
  quint16 YearEnd = 2000;
  quint16 YearBeg = 2000;
  TDtMdObj* DtMdObj = nullptr;
  TDtMdQry* DtMdQry = nullptr;
  bool ShowAgeByUslDate = true;

  QCheckBox* chBxPrmName;
  QLineEdit* edPrmDescr;
  QToolButton* spBtnPrmSel;

private:
  void ShowDescr();
  void ChooseAge();
  void ChooseDgns();
  void ChooseYears();
  void ChooseIds();

  std::unique_ptr<TAppProcObj> AppProcObj;
};
