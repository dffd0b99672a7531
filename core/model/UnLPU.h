#pragma once
// TLPU: a medical organisation (table LPU): its attributes, the search by
// code and the dependants check of the reference book's delete.
#include "UnModel.h"

class TLPU : public TObjModel {
public:
  explicit TLPU(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TLPU"; }
  void Clear() override;
  // Every referring table is tested; one line per table found.
  bool CheckDependents() override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;

  void SetLpuCd(const QString& v) { FLpuCd = v; }
  bool FindByCd();

  const QString& LpuCd() const { return FLpuCd; }
  const QString& LpuName() const { return FLpuName; }
  double LpuUr() const { return FLpuUr; }
  double LpuKoefD() const { return FLpuKoefD; }
  const QString& LpuNameSh() const { return FLpuNameSh; }
  const QString& LpuInn() const { return FLpuInn; }
  const QString& LpuKpp() const { return FLpuKpp; }
  const QString& LpuTitleHead() const { return FLpuTitleHead; }
  const QString& LpuHeadSurname() const { return FLpuHeadSurname; }
  const QString& LpuHeadName() const { return FLpuHeadName; }
  const QString& LpuHeadPatronymic() const { return FLpuHeadPatronymic; }

private:
  QString FLpuCd;
  QString FLpuName;
  double FLpuUr = 0;
  double FLpuKoefD = 1;
  QString FLpuNameSh;
  QString FLpuInn;
  QString FLpuKpp;
  QString FLpuTitleHead;
  QString FLpuHeadSurname;
  QString FLpuHeadName;
  QString FLpuHeadPatronymic;
};

// "Значение поля '%s' не найдено в справочнике '%s'" with the book's word twice.
QString NotFoundInBookText(const QString& book);
