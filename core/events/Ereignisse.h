#pragma once
// Typed change signals that one part of the program sends and others follow.

#include <QObject>

class TEreignisse : public QObject {
    Q_OBJECT
public:
    // The one object of the program.
    static TEreignisse& instanz();
};
