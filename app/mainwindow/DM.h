#pragma once
// TDtMd: the main data module, owner of the program's one database
// connection and its default read transaction. The log-in dialog sets the
// path, user, role and password and connects it.
#include <QObject>

class TIBDatabase;
class TIBTransaction;

class TDtMd : public QObject {
  Q_OBJECT
public:
  explicit TDtMd(QObject* owner);  // DataModuleCreate: starts disconnected
  ~TDtMd() override;               // DataModuleDestroy: commits (else rolls back), disconnects

  TIBDatabase* IBDatabase;
  TIBTransaction* IBTransR;
};

extern TDtMd* gDtMd;
