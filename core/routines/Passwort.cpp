/*
 * Turns a password into a salted, iterated hash text and checks entries against such a text.
 * UPasswortSchuetzen and UPasswortPasst both go through hashVon, so changing its rounds, input
 * order or truncation makes stored values stop matching. UIstPasswortHash decides whether a stored
 * value is recomputed or compared as it stands.
 */
#include "Passwort.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

const QLatin1String Kennung("$S$");
constexpr int SaltBytes = 6;  // 8 characters in base64
constexpr int HashBytes = 13; // 18 characters in base64
constexpr int SaltZeichen = 8;
constexpr int HashZeichen = 18;
// Iterations make guessing a password from a copied table expensive.
constexpr int Runden = 20000;

constexpr auto Base64Art = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The salt goes in as its 8 base64 characters, not as the 6 raw bytes; both callers must pass that
// text form.
QByteArray hashVon(const QByteArray& salt, const QString& klartext) {
    const QByteArray text = klartext.toUtf8();
    QByteArray h = QCryptographicHash::hash(salt + text, QCryptographicHash::Sha256);
    for (int i = 1; i < Runden; ++i) h = QCryptographicHash::hash(h + salt + text, QCryptographicHash::Sha256);
    // 13 bytes are 104 bits, which at 6 bits per character need 18 characters without padding.
    return h.left(HashBytes).toBase64(Base64Art);
}

bool istBase64Url(QStringView s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                        u == '_';
        if (!ok) return false;
    }
    return true;
}

// Compares without stopping at the first difference.
bool gleich(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    // Differing bits collect in d, so one unequal byte anywhere leaves it nonzero.
    for (int i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

QString UPasswortSchuetzen(const QString& klartext) {
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray saltText = salt.toBase64(Base64Art);
    // 3 + 8 + 1 + 18 characters give the 30 of UPasswortHashLaenge.
    return Kennung + QString::fromLatin1(saltText) + u'$' + QString::fromLatin1(hashVon(saltText, klartext));
}

bool UIstPasswortHash(const QString& gespeichert) {
    // The length test comes first because at(trenner) below reads index 3 + 8 = 11 and needs the
    // text to be long enough.
    if (gespeichert.size() != UPasswortHashLaenge || !gespeichert.startsWith(Kennung)) return false;
    const int trenner = Kennung.size() + SaltZeichen;
    return gespeichert.at(trenner) == u'$' && istBase64Url(QStringView(gespeichert).mid(Kennung.size(), SaltZeichen)) &&
           istBase64Url(QStringView(gespeichert).mid(trenner + 1, HashZeichen));
}

bool UPasswortPasst(const QString& eingabe, const QString& gespeichert) {
    if (!UIstPasswortHash(gespeichert)) return gleich(eingabe.toUtf8(), gespeichert.toUtf8());
    const int trenner = Kennung.size() + SaltZeichen;
    const QByteArray salt = gespeichert.mid(Kennung.size(), SaltZeichen).toLatin1();
    return gleich(hashVon(salt, eingabe), gespeichert.mid(trenner + 1).toLatin1());
}
