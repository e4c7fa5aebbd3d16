#pragma once
// The first-steps help window: shows "Hilfe.rtf" from the working directory,
// read once when the window is created.

#include <QWidget>

#include "ui_HilfeFormular.h"

class THilfeFormular : public QWidget, public Ui::HilfeFormular {
    Q_OBJECT

public:
    // Creates the window (a top-level window over `parent`) and loads the help text.
    explicit THilfeFormular(QWidget* parent = nullptr);

    // The help text shows at most this many characters.
    static constexpr int kMaxZeichen = 50000;

    void FormCreate();
    void BtnSpeichernClick();
    void BitBtnSchliessenClick();

    // The help file in `ordner`: the exact name first, then one that differs
    // only in case. Empty when there is none.
    static QString HilfeDateiFinden(const QString& ordner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_zentriert = false;
};

extern THilfeFormular* HilfeFormular;
