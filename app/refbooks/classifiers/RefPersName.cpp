/*
 * Binds the export and import actions to handlers that move first names between the reference
 * table and FileName. Both handlers ask first, hand the file work to gDtMdRef and reread the list:
 * export before writing, import after loading. FileName starts empty, so SetFileName must run
 * before either action.
 */
#include "RefPersName.h"

#include <QAction>

#include "AppHandlers.h"
#include "DMRef.h"
#include "DTools2Msg.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefPersNameRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Имя пациента");
  r.DataSet = gDtMdRef->IBqryPersName;
  r.Columns = {{"PRS_NAME", "Имя"}, {"PRS_SEX", "Пол"}};
  return r;
}
}  // namespace

TfrmRefPersName::TfrmRefPersName(QWidget* owner) : TfrmRefClassifier(owner, RefPersNameRow()) {
  const auto bind = [this](QAction* a, void (TfrmRefPersName::*handler)()) {
    // Exceptions are caught inside the slot, since Qt does not support them passing through its
    // event loop.
    connect(a, &QAction::triggered, this, [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
    });
  };
  bind(actDataExport, &TfrmRefPersName::actDataExportExecute);
  bind(actDataImport, &TfrmRefPersName::actDataImportExecute);
}

bool TfrmRefPersName::RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) {
  return gDtMdRef->RefreshPersName(keyValue, paramValue, orderBy);
}

void TfrmRefPersName::CloseDataSet() { gDtMdRef->ClosePersName(); }

void TfrmRefPersName::actDataExportExecute() {
  if (!AskOkCancel(QStringLiteral("Сохранить таблицу в файле: %1 ?").arg(FileName))) return;
  actRefreshDSExecute();
  // A false result ends without a message from this form, so the success box follows a finished
  // export only.
  if (gDtMdRef->ExportPersName(FileName)) ShowInfoMsg(QStringLiteral("Записи успешно сохранены в файл %1").arg(FileName));
}

void TfrmRefPersName::actDataImportExecute() {
  if (!AskOkCancel(QStringLiteral("Заполнить таблицу из файла: %1 ?").arg(FileName))) return;
  int added = 0;
  if (!gDtMdRef->ImportPersName(FileName, added)) return;
  ShowInfoMsg(QStringLiteral("Добавлено %1 записей").arg(added));
  // Rereads the list so that the added names show.
  actRefreshDSExecute();
}
