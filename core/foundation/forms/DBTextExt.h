#pragma once
// A label that shows the text of a field, may cut it with an ellipsis at
// the end and may give the field's text as its hint.
#include <QLabel>
#include <functional>

class TDBTextExt : public QLabel {
  Q_OBJECT
public:
  explicit TDBTextExt(QWidget* parent = nullptr) : QLabel(parent) {}

  // The field behind the label: gives its current text; empty = no field.
  using TFieldText = std::function<QString()>;
  void SetField(TFieldText field) {
    FField = std::move(field);
    update();
  }

  bool EndEllipsis() const { return FEndEllipsis; }
  void SetEndEllipsis(bool value) { FEndEllipsis = value; }
  bool CreateHint() const { return FCreateHint; }
  void SetCreateHint(bool value) { FCreateHint = value; }

  // The text as drawn in the given width.
  QString DrawnText(int width) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString Current() const { return FField ? FField() : text(); }
  TFieldText FField;
  bool FEndEllipsis = false;
  bool FCreateHint = false;
};
