#pragma once
// Controls every record editor builds alike: a named date edit, the OK and
// Cancel row, the patient line at the head of a window and the label that tells whether the
// record is new or being changed.
#include <QList>
#include <QString>

#include "DataSet.h"

class QBoxLayout;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QAction;
class QWidget;

// The right-aligned button row of a dialog: "btnOk" (the default button,
// with the given caption) and "btnCancel" "Отмена"; the caller adds more.
QHBoxLayout* NewOkCancelRow(QWidget* owner, QPushButton*& ok, QPushButton*& cancel,
                            const QString& okText = QStringLiteral("Ok"));

// The toolbar's "Добавить" button (insert picture, text beside it) that
// drops down a menu of the given actions at once.
QToolButton* NewInsertMenuButton(QWidget* owner, const char* name, const QList<QAction*>& actions);

// The small button beside a field that clears it: the clear sign, the hint
// "Очистить", no focus.
QToolButton* NewClearButton(QWidget* owner, const char* name);

// A date edit with its calendar and the short date format, named for tests.
QDateEdit* NewDateEdit(QWidget* owner, const char* name = nullptr);

// Adds "Пациент:" and a bold label "lblPersDescr" (stretched) to the row and
// returns the label the window writes the patient's description into.
QLabel* AddPersDescrLabel(QWidget* owner, QBoxLayout* row);

// "Новая запись" in navy while inserting, "Изменение" in green while editing,
// else the browse text in black.
void ShowEditStateLabel(QLabel* label, TDataSetState state, const QString& browseText = QStringLiteral("Просмотр"));
// The same for a dataset's state; no dataset counts as inactive.
void ShowEditStateLabel(QLabel* label, TDataSet* ds, const QString& browseText = QStringLiteral("Просмотр"));
