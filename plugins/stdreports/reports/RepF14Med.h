#pragma once
// The five sections of form 14-MED over the institution's calculated
// registries (REESTR of its registry items whose header lies in a range):
// out-patient care without and with dental services only, the base
// out-patient indicators, the day hospital and the hospital. Each is made
// from the Name=Value parameter list; one frame counts the statement rows
// into fixed rows by visit goal, age, retirement age and insurer region.
#include "RepBase.h"
#include "VantrelRepSlots.h"

#include <QSet>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

class TIBQuery;

// One fixed row: number, label, unit.
struct TF14MedRow {
  int Nmb;
  const char* Name;
  const char* Size;
};

// One statement row as the counting reads it.
struct TF14MedSrc {
  int PrsCd = 0;
  bool InCase = false;
  double Sm = 0, Qty = 0;
  bool Prg1 = false;
  int Spc = -1;  // V021 code of the main staff member, -1 none
  int VisCnt = 0;
  QString Goal;
  bool Child = false, Older = false, Outside = false;
};

class TRepF14MedBase : public TRepBase {
public:
  // The template path, institution, header range, payment type and
  // account-kind filter from the list; a number that is no integer raises.
  TRepF14MedBase(TDtMdObj* dtMdObj, const TVantrelPrmLst& prms);

  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;

  bool CreateDataSet();
  // Every accumulator and patient set emptied.
  void ClearTotals();

  int LPUId;
  int OssidHdIdBeg, OssidHdIdEnd;
  bool PrmOssidAccTpSetChecked;
  QString OssidAccTpIdSet;
  std::int16_t TppId;
  std::uint16_t RetireAgeMen = 0, RetireAgeWomen = 0;
  // The statements of the last build, in the order they ran.
  QStringList SqlTexts;

protected:
  // One output column: its field, what it shows (count or sum of a group,
  // the number of patients) and whether it holds fractions.
  enum class TColKind { Cnt, Sm, Prs };
  struct TCol {
    const char* Field;
    TColKind Kind;
    int Group;
    bool Float;
  };
  virtual const char* TitleText() const = 0;
  virtual const std::vector<TF14MedRow>& Rows() const = 0;
  virtual const std::vector<TCol>& Cols() const = 0;
  // The statements with the account-kind filter put in; parameters
  // :LPU_ID, :TPP_CD, :HD_BEG, :HD_END.
  virtual QStringList Statements(const QString& accCond) const = 0;
  // The hospital classes take the age on the course start.
  virtual bool ByCourse() const { return false; }
  virtual void CountRow(const TF14MedSrc& s) = 0;
  // n added to the row's count of every group the row reaches, the sum to
  // its sums and the patient to its set; group 1 needs program type 1,
  // group 2 also a specialty other than 39, 49 and 76.
  void Add(int row, double n, const TF14MedSrc& s, bool withSum = true);

private:
  struct TAcc {
    double Cnt[3]{}, Sm[3]{};
    QSet<int> Prs;
  };
  void CountRows(TIBQuery& q, const QString& rgnMain);
  std::map<int, TAcc> FTotals;
};

class TRepF14MedAPP : public TRepF14MedBase {
public:
  using TRepF14MedBase::TRepF14MedBase;

protected:
  const char* TitleText() const override;
  const std::vector<TF14MedRow>& Rows() const override;
  const std::vector<TCol>& Cols() const override;
  QStringList Statements(const QString& accCond) const override;
  void CountRow(const TF14MedSrc& s) override;
};

class TRepF14MedAPPStom : public TRepF14MedBase {
public:
  using TRepF14MedBase::TRepF14MedBase;

protected:
  const char* TitleText() const override;
  const std::vector<TF14MedRow>& Rows() const override;
  const std::vector<TCol>& Cols() const override;
  QStringList Statements(const QString& accCond) const override;
  void CountRow(const TF14MedSrc& s) override;
};

class TRepF14MedAPPBase : public TRepF14MedBase {
public:
  using TRepF14MedBase::TRepF14MedBase;

protected:
  const char* TitleText() const override;
  const std::vector<TF14MedRow>& Rows() const override;
  const std::vector<TCol>& Cols() const override;
  QStringList Statements(const QString& accCond) const override;
  void CountRow(const TF14MedSrc& s) override;
};

class TRepF14MedStacDay : public TRepF14MedBase {
public:
  using TRepF14MedBase::TRepF14MedBase;

protected:
  const char* TitleText() const override;
  const std::vector<TF14MedRow>& Rows() const override;
  const std::vector<TCol>& Cols() const override;
  QStringList Statements(const QString& accCond) const override;
  bool ByCourse() const override { return true; }
  void CountRow(const TF14MedSrc& s) override;
};

class TRepF14MedStac : public TRepF14MedStacDay {
public:
  using TRepF14MedStacDay::TRepF14MedStacDay;

protected:
  const char* TitleText() const override;
  const std::vector<TF14MedRow>& Rows() const override;
  const std::vector<TCol>& Cols() const override;
  QStringList Statements(const QString& accCond) const override;
  void CountRow(const TF14MedSrc& s) override;
};
