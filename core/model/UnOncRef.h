#pragma once
// TOncRefRow: one row of an oncology classifier (stage, tumour, node,
// metastasis) read by its key: code, name (not for the stage), begin date
// and end date (Null while open). Base of TOncStage, TOncTumor, TOncNode
// and TOncMetsts.
#include "UnModel.h"

#include <QDate>
#include <QVariant>

class TOncRefRow : public TObjModel {
public:
  // table and the prefix of its columns (ONCSTG: ONCSTG_ID, ONCSTG_CD ...).
  TOncRefRow(TDtMdObj* dtMdObj, const char* table, const char* prefix, bool withName);
  void Clear() override;
  bool DoLoad() override;

  const QString& Cd() const { return FCd; }
  const QString& Name() const { return FName; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QVariant& DtEnd() const { return FDtEnd; }

private:
  const char* FTable;
  const char* FPrefix;
  bool FWithName;
  QString FCd, FName;
  QDate FDtBeg;
  QVariant FDtEnd;
};
