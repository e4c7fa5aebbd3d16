#pragma once
// The failure of one step of a booking transaction ("Fehler beim Buchen der
// Stammdaten" and the like). The transaction that raises it catches every
// exception, rolls back and reports the failure; no handler selects this
// class by type, it only carries the step's message.

#include <QString>
#include <exception>
#include <string>

class Buchungsfehler : public std::exception {
public:
    explicit Buchungsfehler(const QString& meldung) : m_meldung(meldung), m_utf8(meldung.toStdString()) {}
    const char* what() const noexcept override { return m_utf8.c_str(); }
    const QString& meldung() const noexcept { return m_meldung; }

private:
    QString m_meldung;
    std::string m_utf8;
};
