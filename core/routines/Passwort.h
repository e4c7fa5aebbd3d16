#pragma once
// Passwords are never stored in clear: every table column that keeps one
// holds the protected form made here, a salted, iterated SHA-256 hash in a
// text of exactly UPasswortHashLaenge characters:
//
//   "$S$" + 8 characters of salt + "$" + 18 characters of hash
//
// (salt and hash in URL-safe base64 without padding, so the text never
// contains a second "$" and fits a 30-character column).
//
// Values of older data that are not in this form are plain passwords; they
// are compared as they stand, so those installations keep working until the
// password is set again.

#include <QString>

inline constexpr int UPasswortHashLaenge = 30;

// The protected form of a password, with a fresh random salt: two calls for
// the same password give different texts.
QString UPasswortSchuetzen(const QString& klartext);

// True when the stored value has the protected form.
bool UIstPasswortHash(const QString& gespeichert);

// True when the entry matches the stored value: hashed with the stored salt
// for a protected value, compared as plain text for an older value. An empty
// (or NULL) stored value matches only an empty entry.
bool UPasswortPasst(const QString& eingabe, const QString& gespeichert);
