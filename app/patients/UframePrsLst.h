#pragma once
// TframePrsLst: a list page of the patient card (cards, policies, social
// statuses, privileges, districts, disabilities, institution attachments,
// name history) as a plain grid over the rows the card shows for it: the
// snapshot of the kind's edit query, or the name history itself.
#include "DataSet.h"

#include <QWidget>

class TDBGridEh;
class TDtMdPers;

class TframePrsLst : public QWidget {
  Q_OBJECT
public:
  TframePrsLst(const QString& name, QWidget* parent = nullptr);

  void SetDataSet(TDataSet* ds) { FSource.SetDataSet(ds); }
  TDataSet* DataSet() const { return FSource.DataSet(); }
  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }

  TDBGridEh* grid;

private:
  TDtMdPers* FDtMdPers = nullptr;
  TDataSource FSource;
};
