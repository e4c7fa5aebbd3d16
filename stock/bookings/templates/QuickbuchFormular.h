#pragma once
// The template window: the current article's booking templates of one kind,
// copied into their booking page or deleted.

#include "QuickbuchSicht.h"

#include <QDialog>
#include <QString>

#include "ui_QuickbuchFormular.h"

class TQuickbuchFormular : public QDialog, public Ui::QuickbuchFormular {
    Q_OBJECT
public:
    explicit TQuickbuchFormular(QWidget* parent = nullptr);

    // The kind of templates the window was opened for: "WE", "WA" or "WU".
    QString Buchungsart;

    void FormShow();
    void SpeedBtnQuickbuchKopierenClick();
    void SpeedBtnVorgabeLoeschenClick();
    void SpeedBtnQuickbuchCancelClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mitteAufHauptfenster();
};

extern TQuickbuchFormular* QuickbuchFormular;

// The template list for a page kind: Buchungsart, the list's statement of
// that kind (still a detail of the current article) and the caption; then
// the window modally.
void UQuickbuchFormularZeigen(const QString& buchungsart);

// Copies a template row (as the list holds it) into its page, which is
// prepared first; false when its location is no longer offered (message 652,
// nothing copied).
bool UVorlageKopieren(const TQuickbuchSeitenSicht& seiten, QChar art, const QVariantMap& vorlage);

// Registers the window with the start (Startplatz::QuickbuchFormular).
void QuickbuchFormularAnmelden();
