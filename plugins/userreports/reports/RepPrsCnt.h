#pragma once
// The number of distinct patients per service group under each category of
// one breakdown (sex, age category, social status, privilege, outcome,
// hospitalisation goal, population kind, payment type) with its share, and
// optionally the patients whose category changed within the period.
#include "RepBase.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

class TIBQuery;

class TRepPrsCnt : public TRepBase {
public:
  TRepPrsCnt(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd, int repMode,
             bool isViewChangeStat);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  void frxReportGetValue(const QString& varName, QVariant& value) override;
  bool InitDataSet();

  QDate DtBeg, DtEnd;
  int RepMode;
  bool IsViewChangeStat;
  QString ChangeStat;
  // The categories of the breakdown (name, key) and one patient set each,
  // reset per service group.
  std::vector<std::pair<QString, QVariant>> Categories;
  std::vector<QSet<int>> PrsSets;
  std::vector<std::pair<QVariant, QVariant>> AgeBounds;  // age categories: from, to
  // One statement per category and service group (the reference form)
  // instead of one grouped statement for all of them.
  bool PerStatement = false;

private:
  void BuildCategories(TIBQuery* q);
  // The statement of the patients of the group (and category, when given).
  QString CategorySql(const QVariant& key) const;
  QString ChangeSql() const;
  void FillPopulationKind(TIBQuery* q, int grp);
  // The grouped form: (group, value, patient) of every source in one
  // statement, kept per group for the sets and the changed states.
  QString GroupedSql() const;
  void ReadGrouped(TIBQuery* q);
  void FillGrouped(int grp, QString& text, int& changes, int& line);
  QHash<int, std::vector<std::pair<QVariant, int>>> GrpRows;
};
