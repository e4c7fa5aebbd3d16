#pragma once
// The filter dialog of the article list: up to three conditions (field,
// operator, term) joined by "and" or "or", optionally as case-insensitive
// substring matches and negated as a whole. "&Filter ein" checks the input
// and copies it into Filterdaten (routines/HauptfensterWerte.h); the article
// list's controller builds the statement from that record. The dialog lives
// for the whole run and keeps its settings between uses.

#include "ui_FilterFormular.h"

#include <QDialog>
#include <QString>

class TFilterFormular : public QDialog, public Ui::FilterFormular {
    Q_OBJECT
public:
    // Builds the dialog; FormCreate runs inside.
    explicit TFilterFormular(QWidget* parent = nullptr);

    // Shows the dialog modally (FormActivate first); QDialog::Accepted when
    // it closed with "&Filter ein".
    int Ausfuehren();

    void FormCreate();
    void FormActivate();
    void CheckBoxFilter2AktivClick();
    void CheckBoxFilter3AktivClick();
    void CmbBoxVerknuepfung1Change();
    void CheckBoxFilterTeilstringClick();
    void CmbBoxFilterbegriff1Change();
    void BitBtnOkClick();
    void BitBtnCancelClick();
    void BitBtnFilterSpeichernClick();
    void BitBtnFilterLadenClick();

    // The three operators to "=".
    void OperatorenGrundstellung();
    // Operator 1 enabled, operators 2 and 3 while their condition is active.
    void OperatorenFreigeben();
    void OperatorenSperren();
    // Messages 1601/1602 for an active condition 2/3 without a term; true
    // when neither applies.
    bool EingabePruefen();
    // The dialog's settings into Filterdaten, texts cut to their lengths.
    void FilterdatenUebernehmen();
    // Filterdaten: the four flags false, field names and terms empty.
    void FilterdatenLeeren();

    // The folder both file dialogs start in: the common documents folder + "Morvel".
    QString Dateiordner() const { return m_dateiordner; }

private:
    void verbinden();
    void felderFuellen();

    QString m_dateiordner;
};

extern TFilterFormular* FilterFormular;

// Registers the dialog with the windows of the start, last in the order.
void FilterFormularAnmelden();
