#pragma once

#include "KeyFilter.h"

class QLineEdit;

// The key filters of the custom text fields on a line edit: a typed
// character the rule refuses never reaches the field; shortcuts, arrows and
// editing keys pass.
namespace keyfilter {
void install(QLineEdit *edit, Rule rule);
} // namespace keyfilter
