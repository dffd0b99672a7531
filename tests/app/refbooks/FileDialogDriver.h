#pragma once
// Chooses a file in the next file dialog shown modally: its folder, its
// name typed, then Save or Open.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ModalDriver.h"

inline void ChooseFileInNextDialog(const QString& path) {
  OnModal<QFileDialog>([path](QFileDialog* d) {
    d->setDirectory(QFileInfo(path).absolutePath());
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QFileInfo(path).fileName());
    auto* box = d->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* b = box->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    ASSERT_NE(b, nullptr);
    b->click();
  });
}
