#include "KalenderFormular.h"

#include <QDate>

TKalenderFormular* KalenderFormular = nullptr;

TKalenderFormular::TKalenderFormular(QWidget* parent)
    : QDialog(parent) {
    setupUi(this);
    setFixedSize(size()); // fixed dialog border
    FormCreate();
}

// Set once: the calendar keeps the start date for as long as the program runs.
void TKalenderFormular::FormCreate() {
    MonthCalendar->setSelectedDate(QDate::currentDate());
}
