#include "PasswordDlg.h"

#include <QShowEvent>

TPasswordDlg* PasswordDlg = nullptr;

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent) {
    setupUi(this);
    setFixedSize(size()); // fixed dialog border
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// No password is kept from one showing to the next.
void TPasswordDlg::FormActivate() {
    Password->clear();
    Password->setFocus();
}

void TPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}
