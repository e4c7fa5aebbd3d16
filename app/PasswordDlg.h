#pragma once
// The password dialog: the user types the settings password; the caller
// compares the text of `Password` itself when the dialog returns OK.

#include <QDialog>

#include "ui_PasswordDlg.h"

class TPasswordDlg : public QDialog, public Ui::PasswordDlg {
    Q_OBJECT

public:
    // Creates the dialog (shown modally, centred on `parent`).
    explicit TPasswordDlg(QWidget* parent = nullptr);

    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TPasswordDlg* PasswordDlg;
