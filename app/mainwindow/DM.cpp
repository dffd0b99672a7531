// The main data module.
#include "DM.h"

#include "DbConnect.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

TDtMd* gDtMd = nullptr;

TDtMd::TDtMd(QObject* owner) : QObject(owner) {
  IBDatabase = new TIBDatabase(this);
  IBDatabase->Params() = ConnectParams(QStringLiteral("SYSDBA"));
  IBTransR = new TIBTransaction(this);
  IBTransR->Params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                        QStringLiteral("nowait"), QStringLiteral("read")};
  IBTransR->SetDefaultDatabase(IBDatabase);
}

TDtMd::~TDtMd() {
  // Every transaction still open on the connection: commit, else roll back.
  const std::vector<TIBTransaction*> open = IBDatabase->Transactions();
  // The loop runs over a copy of the list, so a commit or rollback that changes the connection's
  // own list cannot upset it. Each transaction has its own try, so one failure neither stops the
  // rest nor leaves the destructor as an exception.
  for (TIBTransaction* tr : open) {
    if (!tr->Active()) continue;
    try {
      tr->Commit();
    } catch (const std::exception&) {
      try { tr->Rollback(); } catch (const std::exception&) {}
    }
  }
  try {
    IBDatabase->Close();
  } catch (const std::exception&) {
  }
  // A module destroyed while another one is the global leaves that pointer alone.
  if (gDtMd == this) gDtMd = nullptr;
}
