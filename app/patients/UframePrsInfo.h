#pragma once
// TframePrsInfo: the first page of the patient card, a read-only text that
// lists what is recorded about the patient in ten sections under their
// headings: document, both addresses, cards, policies, social statuses,
// privileges, districts, disabilities and the additional data. It is
// rebuilt from the patient data module each time the page is shown, so
// pending changes of the edit row and of the dated records are in it.
//
// Headings are bold navy, section texts regular black. Inside a section
// each entry is four blanks, the entry and a carriage return; a section
// ends with one more carriage return, so a blank line follows it.
#include <QString>
#include <QWidget>

class QTextEdit;
class TDataSet;
class TDtMdPers;

class TframePrsInfo : public QWidget {
  Q_OBJECT
public:
  explicit TframePrsInfo(QWidget* parent = nullptr);

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  // Writes the ten sections into the text, caret at the start.
  void BuildInfo();

  // The section texts, in the order of the headings (CR-separated entries).
  static const QStringList& Headings();
  QStringList SectionTexts() const;

  QTextEdit* rEdPrsInfo;

private:
  QString DocumentText() const;
  QString AdditionalText() const;
  TDtMdPers* FDtMdPers = nullptr;
};
