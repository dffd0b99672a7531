#pragma once
// TfrmMedDir ("Направление врача"): the editor of the doctor's directions,
// each with the report template that prints it ("Справочник", Ctrl+Enter on
// its column, picks it from the report-name book) and its group index. The
// 024 visit window opens it modally in select mode.
#include "RefLevelTree.h"

class TfrmMedDir : public TfrmRefLevelTree {
  Q_OBJECT
public:
  explicit TfrmMedDir(QWidget* owner = nullptr);
  void actLookupExecute();
  QAction* actLookup;

protected:
  void ModuleCreated() override;
};
