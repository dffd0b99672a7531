#pragma once
// A one-line edit with the alignment of its text as a property.
#include <QLineEdit>
#include <QString>

enum class TEditAlign { eaLeft, eaCenter, eaRight };

class TEditExt : public QLineEdit {
  Q_OBJECT
public:
  explicit TEditExt(QWidget* parent = nullptr);
  TEditAlign Alignment() const { return FAlignment; }
  void SetAlignment(TEditAlign value);

private:
  TEditAlign FAlignment = TEditAlign::eaLeft;
};

// An edit mask of the system ("!99/99/0000;1;_": 0 and 9 digits, "/" the
// date separator, "\\" an escaped literal) as a Qt input mask whose blank
// is "_"; empty for none. The system's mask cannot be given to Qt as it is:
// Qt takes the character after the first ';' as its blank.
QString InputMaskOf(const QString& mask);
