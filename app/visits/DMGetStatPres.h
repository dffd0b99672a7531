#pragma once
// TDtMdGetStatPres: the status praesens findings of a 024 visit in three
// linked in-memory tables, one per level of the tree (each holds every
// finding; a range on the parent shows the roots, the children of the
// current root, the children of the current level-1 row), with the ticks of
// the visit, the "something below is ticked" flags, the preview text and the
// save of the ticked findings of levels 1 and 2 (VISMEDSTPR).
#include "DMGetVisSet.h"

class TClientDataSet;
class TDataSet;

class TDtMdGetStatPres : public TDtMdGetVisSet {
public:
  TDtMdGetStatPres(QObject* owner, TIBDatabase* db);

  // Loads every finding, ticked when its id is among those of the statement
  // (bound parameters), and computes the flags; the first root is current.
  void LoadStatPres(const QString& sql, const QVariantMap& params = {});
  void LoadVisit(int visMdCd);
  void LoadHealthy();
  QStringList GetCheckedText();
  bool SaveVisMedStPr(int visMdCd);
  // Ticked rows of the table's current range.
  int CountChecked(TClientDataSet* table);
  // Toggles the tick of the current row of table 0..2 and recomputes the
  // flags of the current level-1 row and of its root from their children.
  void Toggle(int level);

  TClientDataSet* clDSStatPres[3];

private:
  void SetRange(int level);
  void UpdateFlags();
  bool AnyBelow(TClientDataSet* table);
  void SetFlag(TClientDataSet* table, const char* field, bool value);
  bool FLoading = false;
};
