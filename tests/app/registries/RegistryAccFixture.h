#pragma once
// RegistryAccTest: the registry fixture with the data module opened on its
// periods, the accounts of item 10 without contract kind (account 500 with
// its two invoice items), the validation module, services with invoice
// texts and units, privilege documents, and the reports recorded into
// Recorder from a report folder of the test (templates copied on request).
#include "DMReestr.h"
#include "MsgRecorder.h"
#include "RegistryHostFixture.h"
#include "RepRecorder.h"

#include <QTemporaryDir>
#include <memory>

class TDtMdValidate;

class RegistryAccTest : public RegistryHostTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The template of the source tree's Report folder copied into the test's report folder.
  void CopyTemplate(const char* name) const;
  void OpenAccounts() const;
  // The values of one field over the rows of a recorded link.
  QStringList LinkColumn(const char* link, const char* field) const;

  std::unique_ptr<MsgRecorder> Boxes;
  std::unique_ptr<TDtMdReestr> Dm;
  TRepRecorder Recorder;
  QTemporaryDir ReportTmp;
};
