#pragma once
// What the two course editors build and do alike: a code edit that names its
// look-up kind and the name label beside it, the detail lists with their
// Add / Change / Delete actions, the row dialogs, the change test, the
// opener's steps and the release of the edit module.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <initializer_list>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;
class TDBGridEh;
class TDBTextExt;
class TDataSet;
class TDtMdObj;
class TDtMdPersCursEdt;
class TPrmPrsCsEdt;

// The widget property that holds a control's look-up kind.
extern const char* const cLookupKindProp;

// A line edit named for tests; a kind other than 0 is stored in cLookupKindProp.
QLineEdit* NewKindEdit(QWidget* owner, const char* name, int kind = 0, bool readOnly = false);

// The name label beside a code: cut with an ellipsis, full text as its hint,
// in the name colour; minWidth 0 leaves the width to the layout.
TDBTextExt* NewNameText(QWidget* owner, const char* name, int minWidth = 0);

// One detail list of a course: a group box with the Add / Change / Delete
// tool buttons over a read-only grid (rows selected, the actions as its
// menu, a double click runs Change when it is enabled). The actions are
// named prefix + "Ins" / "Edt" / "Del".
struct TCursListGroup {
  QGroupBox* Box = nullptr;
  TDBGridEh* Grid = nullptr;
  QAction *Ins = nullptr, *Edt = nullptr, *Del = nullptr;
};
TCursListGroup NewCursListGroup(QWidget* owner, const QString& title, const char* name, const char* gridName,
                                const char* prefix);
// Ins, F9 and Ctrl+Del belong to the list whose group box holds the focus:
// every list loses them first, then that one gets them.
void GiveGroupShortCuts(std::initializer_list<const TCursListGroup*> groups, const QWidget* focus);
// Change and Delete of a list are enabled while its dataset has rows.
void EnableRowActions(const TCursListGroup& group, TDataSet* ds);

// The service groups of the module ("id, name", the id as item data) with
// the course's group selected and chosen as by ChooseUslGrp.
void FillUslGrpCombo(QComboBox* box, TDtMdPersCursEdt* dm);
// The selected group becomes the module's; its id goes into USLGRP_ID when
// it differs, and always into a new course (a browsed course is edited first).
void ChooseUslGrp(QComboBox* box, TDtMdPersCursEdt* dm);

// Whether the course is being edited, or its discharge diagnoses, admission
// diagnoses or operations hold changes not applied yet.
bool IsPrsCsModified(const TDtMdPersCursEdt* dm);

// The diagnosis dialog on a course's diagnosis list (a new row first when
// append), looking codes up on the course's begin date.
void EditCursDgns(TDtMdPersCursEdt* dm, TDataSet* list, bool append, bool dsChEnabled);
// The operation dialog on a new or the current row (a row already being
// inserted stays so); a row the dialog did
// not post (cancelled, or the dialog could not open) drops its changes.
void EditCursOperation(TDtMdPersCursEdt* dm, bool append);
// The referral editor for the course's patient (prsDirCd -1: a new
// referral); OK writes the referral into PRSDIR_CD, editing the course first.
void EditCursReferral(QWidget* parent, TDtMdObj* dtMdObj, TDtMdPersCursEdt* dm, int prsDirCd);

// The opener's steps. open is the owner's editor of the class that still
// holds its module, or null. An open editor shows again for its own course
// (Mode 1) and refuses another ("Не закрыта форма редактирования курса
// лечения: %d"); otherwise the module is made (when the owner has none) and
// opened, a failure sending the owner cWmFormFree (0, 0). True when the
// caller is to make the window over the opened module.
bool PrepareCursEditor(QWidget* owner, QWidget* open, TPrmPrsCsEdt& prm, TDtMdPersCursEdt*& module,
                       TDtMdObj* dtMdObj, quint8 mode);
// Lets the module go when the editor closes: the owner refreshes, the
// module's datasets close, unbind drops the window's ties to them, and the
// owner hears cWmFormFree (0, 0), on which it frees the module.
void ReleaseCursModule(QWidget* form, TDtMdPersCursEdt* dm, const std::function<void()>& unbind);
