#pragma once

#include <QColor>

// A colour stored as a Windows colour integer: blue-green-red in the low
// three bytes, or a system colour (top bit set, COLOR_* index in the low
// byte) taken from the matching role of the application's palette. An
// unassigned system colour gives an invalid QColor.
QColor windowsColor(qint64 value);
