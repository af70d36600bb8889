#pragma once

#include <QLineEdit>

// Turns every character typed into `box` into upper case as it is typed.
void makeUpperCaseInput(QLineEdit* box);
