#pragma once
// A contracts window that records what the reference windows hand it,
// registered under the contracts window's class name when none is.
#include <QString>
#include <QStringList>

#include "CntrctForm.h"
#include "FormBase.h"
#include "FormRegistry.h"

class TFakeCntrct : public TFormBase, public ICntrctForm {
public:
  explicit TFakeCntrct(QWidget* owner = nullptr) : TFormBase(owner) {}
  void SetPerson(TPerson* p) override {
    Person = p;
    Steps << QStringLiteral("SetPerson");
  }
  void SetMainFormHeight(int) override {}
  void SetCustDescr(const QString& d) override { Descr = d; }
  void SetUslTpIdLst(const QString& ids) override {
    UslTp = ids;
    Steps << QStringLiteral("SetUslTpIdLst");
  }
  void SetCntrctTp(int kind) override {
    Kind = kind;
    Steps << QStringLiteral("SetCntrctTp %1").arg(kind);
  }
  void SetInsCmpId(int id) override { InsCmp = id; }
  void SetJobId(int id) override { Job = id; }
  void SetJournalMode(bool on) override {
    Journal = on;
    Steps << QStringLiteral("SetJournalMode %1").arg(on);
  }
  void LoadFilterFromPrivVar() override { Steps << QStringLiteral("LoadFilterFromPrivVar"); }
  void SetDetailShow(bool on) override { Steps << QStringLiteral("SetDetailShow %1").arg(on); }
  void SetReopen(int flag) override { Reopen = flag; }
  void FormShow() override { ++Shows; }
  TPerson* Person = nullptr;
  QString Descr, UslTp;
  QStringList Steps;  // the data-module settings in the order they came
  int Kind = 0, InsCmp = 0, Job = 0, Shows = 0, Reopen = 0;
  bool Journal = true;

  static void RegisterIfMissing() {
    if (!CntrctFormAvailable()) RegisterFormClass<TFakeCntrct>(QString::fromLatin1(cCntrctFormClass));
  }
};
