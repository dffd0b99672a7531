#pragma once
// The register of patients with chronic diseases in the fixed exchange
// layout of 29 columns: one row per patient and diagnosis of a register
// class (its code TYPE and speciality PRVS). Four variants by the register
// mode: 0 adults and 1 children from the visits of the period, 2 adults and
// 3 children under dispensary observation. Previewed through the template,
// or written to a workbook by SaveToSpreadsheet.
#include "RepBase.h"

#include <QDate>
#include <QStringList>

class TRepPrsLstChron : public TRepBase {
public:
  TRepPrsLstChron(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                  qint16 chronRegMode, const QString& uchCdSet, const QString& regChronIdSet);
  TDataSet* BuildDataSet() override;
  void GetRepTitle(QString& title) override;
  // Builds the register once and writes it to the workbook fileName (the
  // name the user confirmed): true. A failed build, or a failed write (its
  // message shown, no file left): false.
  bool SaveToSpreadsheet(const QString& fileName);

  // The class of a diagnosis code (stored without the dot) in the mode's
  // table, the last matching test winning: false when none matches.
  static bool Classify(qint16 mode, const QString& dsUnCd, QString& type, int& prvs);
  // The header texts of the workbook, in column order.
  static const QStringList& SheetHeader();

  QDate DtBeg, DtEnd;
  qint16 ChronRegMode;
  QString UchCdSet;
  QString RegChronIdSet;
  QStringList RegChronIds;  // empty: every class
};
