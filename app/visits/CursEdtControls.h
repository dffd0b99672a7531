#pragma once
// Fields the course windows build alike: a code edit that names its look-up
// kind, and the name label beside it.
class QLineEdit;
class QWidget;
class TDBTextExt;

// The widget property that holds a control's look-up kind.
extern const char* const cLookupKindProp;

// A line edit named for tests; a kind other than 0 is stored in cLookupKindProp.
QLineEdit* NewKindEdit(QWidget* owner, const char* name, int kind = 0, bool readOnly = false);

// The name label beside a code: cut with an ellipsis, full text as its hint,
// in the name colour; minWidth 0 leaves the width to the layout.
TDBTextExt* NewNameText(QWidget* owner, const char* name, int minWidth = 0);
