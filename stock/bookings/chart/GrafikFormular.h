#pragma once
// The location chart window: the bars that the location proposals and the
// location form put on the chart model, a picked location and a quantity,
// handed back by OK to the page named by the caption.

#include "GrafikSicht.h"

#include <QDialog>

#include "ui_GrafikFormular.h"

class TLagerortChartModell;

class TGrafikFormular : public QDialog, public Ui::GrafikFormular, public TGrafikSicht {
    Q_OBJECT
public:
    // Creates the window over the main window, its chart model announced to
    // the chart routines, and announces its view.
    explicit TGrafikFormular(QWidget* parent = nullptr);
    ~TGrafikFormular() override;

    int grafikZeigen(const TGrafikOeffnung& oeffnung) override;

    void FormShow();
    void FormClose();
    void FormMouseWheel() {}
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void ChartWareneingangClickSeries(int serie, int index);
    void ChartWareneingangMouseDown(Qt::MouseButton taste, int position);
    void SpeedBtnGrafikOkClick();
    void SpeedBtnGrafikCancelClick();

    TLagerortChartModell* modell() const { return m_modell; }

protected:
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void done(int ergebnis) override;

private:
    void mengeSetzen(double menge);
    void mitteAufHauptfenster();

    TLagerortChartModell* m_modell;
};

// The label without its part in parentheses: up to the character before " ("
// when it holds "(", otherwise whole.
QString Grafik_LagerortAusBeschriftung(const QString& beschriftung);

extern TGrafikFormular* GrafikFormular;

// Registers the window with the start (Startplatz::GrafikFormular).
void GrafikFormularAnmelden();
