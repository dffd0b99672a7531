/*
 * Edits one row of the dataset handed over with SetDataSet, which has to run before OkClick
 * because that uses the stored pointer untested. Binders tie the editors to the row's fields.
 * OkClick stores them, posts the row and accepts the dialog, while done with another result
 * cancels a row still being edited or inserted.
 */
#include "RefWorkEnvUslEdt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppScale.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "FieldBinder.h"

TfrmRefWorkEnvUslEdt::TfrmRefWorkEnvUslEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmRefWorkEnvUslEdt"));
  resize(520, 170);
  SetPosition(TFormPosition::poScreenCenter);  // a modal dialog: centred, not placed from the position file
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* usl = new QHBoxLayout();
  dbEdEhUslCdJoin = new QLineEdit(this);
  dbEdEhUslCdJoin->setToolTip(QStringLiteral("Код услуги"));
  lblUslNameJoin = new QLabel(this);
  lblUslNameJoin->setMinimumWidth(ScaleValue(300));
  usl->addWidget(dbEdEhUslCdJoin);
  usl->addWidget(lblUslNameJoin, 1);
  form->addRow(QStringLiteral("Услуга:"), usl);
  cmbBxSex = new QComboBox(this);
  cmbBxSex->addItems({QString(), QStringLiteral("Ж"), QStringLiteral("М")});
  form->addRow(QStringLiteral("Пол:"), cmbBxSex);
  edFreq = new QLineEdit(this);
  form->addRow(QStringLiteral("Частота (мес):"), edFreq);
  chBxAgeGe40 = new QCheckBox(QStringLiteral("40 лет и старше"), this);
  form->addRow(QString(), chBxAgeGe40);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(OkCancelHelpButtons(this, [this] { RunClick([this] { OkClick(); }); }, [] {}));
  layout->addLayout(buttons);
  // The buttons are found by object name among the dialog's children, so this has to follow
  // OkCancelHelpButtons; findChild gives null when no child has the name.
  btnOk = findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnHelp = findChild<QPushButton*>(QStringLiteral("btnHelp"));
}

void TfrmRefWorkEnvUslEdt::SetDataSet(TDataSet* dataSet) {
  FDataSet = dataSet;
  const std::pair<QWidget*, const char*> fields[] = {{dbEdEhUslCdJoin, "USL_CD_JOIN"},
                                                     {lblUslNameJoin, "USL_NAME_JOIN"},
                                                     {cmbBxSex, "WRKENVU_SEX"},
                                                     {edFreq, "WRKENVU_FREQ"},
                                                     {chBxAgeGe40, "WRKENVU_AGE_GE_40"}};
  for (const auto& [editor, field] : fields) {
    // The label only displays the service name, so it gets no binder and is filled by hand from
    // USL_NAME_JOIN.
    if (editor == lblUslNameJoin) continue;
    FBinders.push_back(new TFieldBinder(editor, dataSet, QLatin1String(field), this));
  }
  // The name follows the service code.
  connect(dbEdEhUslCdJoin, &QLineEdit::editingFinished, this, [this] {
    lblUslNameJoin->setText(FDataSet->FieldByName(QStringLiteral("USL_NAME_JOIN"))->AsString());
  });
}

void TfrmRefWorkEnvUslEdt::OkClick() {
  // Storing every editor first brings in a value typed in the one that still has the focus.
  for (TFieldBinder* b : FBinders) b->Store();
  // Storing may have changed the service code, so the name is read again.
  lblUslNameJoin->setText(FDataSet->FieldByName(QStringLiteral("USL_NAME_JOIN"))->AsString());
  FDataSet->Post();  // a refusal raises: the dialog stays open
  SetModalResult(QDialog::Accepted);
}

void TfrmRefWorkEnvUslEdt::done(int result) {
  // Cancel runs before the base closes the dialog; without a dataset, or with the row in another
  // state, there is nothing to cancel.
  if (result != QDialog::Accepted && FDataSet && (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert))
    FDataSet->Cancel();
  TFormBase::done(result);
}
