#pragma once
// The calendar window: a month calendar that marks the day the program started.

#include <QDialog>

#include "ui_KalenderFormular.h"

class TKalenderFormular : public QDialog, public Ui::KalenderFormular {
    Q_OBJECT

public:
    // Creates the window (shown modeless, centred on `parent`) on today's date.
    explicit TKalenderFormular(QWidget* parent = nullptr);

    void FormCreate();
};

extern TKalenderFormular* KalenderFormular;
