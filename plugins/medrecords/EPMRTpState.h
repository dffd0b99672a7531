#pragma once
// The row-state label of the template dialogs: "Просмотр",
// "Редактирование", "Новая запись".
#include <QLabel>

#include "DataSet.h"

inline void ShowEPMRTpRowState(QLabel* label, TDataSet* ds) {
  const TDataSetState st = ds && ds->Active() ? ds->State() : dsInactive;
  label->setText(st == dsInsert ? QStringLiteral("Новая запись")
                 : st == dsEdit ? QStringLiteral("Редактирование")
                                : QStringLiteral("Просмотр"));
}
