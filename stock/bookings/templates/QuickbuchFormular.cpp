/*
 * Shows the stored booking templates of one kind in a modal dialog and copies the chosen one into
 * the matching booking page. The list lives in the shared query ZQueryQuickBuch, which is loaded
 * before the dialog opens and then serves the grid, the choice of columns, the copying and the
 * deletion. The kind must be stored in the form before it is shown, because the show event picks
 * the columns by it. Copying passes a snapshot of the current row to a free function that reaches
 * the page through a registered view.
 */
#include "QuickbuchFormular.h"

#include "datamodule/DataModuleMain.h"
#include "events/Registrierung.h"
#include "routines/Meldungen.h"
#include "routines/UtilityListen.h"
#include "routines/UtilityZahlen.h"
#include "db/Query.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ErrorDisplay.h"
#include "text/GermanFormat.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

TQuickbuchFormular* QuickbuchFormular = nullptr;

namespace {

QString katalogtext(int nummer) { return UMeldungstext(SpracheDeutsch, nummer); }

// The first field has no number and the second starts at 2: 0 gives BEMERKUNG, 1 gives BEMERKUNG2,
// 9 gives BEMERKUNG10.
QString bemerkungsfeld(int i) { return i == 0 ? QStringLiteral("BEMERKUNG") : QStringLiteral("BEMERKUNG%1").arg(i + 1); }

Db::Query* liste() { return DataModuleMain->ZQueryQuickBuch; }

// A query that is not open counts as empty, and isEmpty is not asked in that case.
bool listeLeer() { return !liste()->active() || liste()->isEmpty(); }

void feldZeigen(const QString& name, bool an) {
    if (Db::Field* f = liste()->findField(name)) f->setVisible(an);
}

// Whatever is neither "WA" nor "WU", an empty text included, is treated as a receipt.
QChar artVon(const QString& buchungsart) {
    if (buchungsart == QLatin1String("WA")) return u'A';
    if (buchungsart == QLatin1String("WU")) return u'U';
    return u'E';
}

QString ortText(const QVariant& lager, const QVariant& lagerort) {
    QString text;
    ULagerortText(lager.toString(), lagerort.toString(), text);
    return text;
}

// A listed text is selected. An unlisted one is still entered in an editable box, while a box with
// a fixed list keeps its selection.
void textSetzen(QComboBox* box, const QString& text) {
    if (!box) return;
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) box->setCurrentIndex(i);
    if (box->isEditable()) box->setEditText(text);
}

} // namespace

TQuickbuchFormular::TQuickbuchFormular(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    resize(784, 664);
    setModal(true);
    // Without the data module the form can still be built; its grid then has no source.
    if (DataModuleMain) DBGridQuickBuch->setDataSource(DataModuleMain->DataSrcQuickBuch);
    DBGridQuickBuch->setReadOnly(true);
    DBGridQuickBuch->setRowSelect(true);
    const auto verbinden = [this](QToolButton* knopf, void (TQuickbuchFormular::*handler)()) {
        // The handler pointer is captured by value, because the click comes long after this local
        // function has ended.
        connect(knopf, &QToolButton::clicked, this, [this, handler] { Dlg::guarded([this, handler] { (this->*handler)(); }); });
    };
    verbinden(SpeedBtnQuickbuchKopieren, &TQuickbuchFormular::SpeedBtnQuickbuchKopierenClick);
    verbinden(SpeedBtnVorgabeLoeschen, &TQuickbuchFormular::SpeedBtnVorgabeLoeschenClick);
    verbinden(SpeedBtnQuickbuchCancel, &TQuickbuchFormular::SpeedBtnQuickbuchCancelClick);
}

// Runs each time the dialog is shown, so position and columns follow the current main window and
// kind.
void TQuickbuchFormular::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mitteAufHauptfenster();
    Dlg::guarded([this] { FormShow(); });
}

void TQuickbuchFormular::mitteAufHauptfenster() {
    const QWidget* haupt = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect bezug = haupt ? haupt->frameGeometry() : screen()->availableGeometry();
    // Subtracting half the form's own size turns the centre into a top left corner: centre (959,
    // 539) less (391, 331) for 784 by 664 pixels gives (568, 208).
    move(bezug.center() - rect().center());
}

// The location columns of the kind; the remark columns as the page shows
// its remarks, titled with the page's names for them.
void TQuickbuchFormular::FormShow() {
    const QChar art = artVon(Buchungsart);
    // A transfer passes both tests and shows both pairs of columns; a receipt hides the outgoing
    // pair and an issue the incoming one.
    feldZeigen(QStringLiteral("EINGANGSLAGER"), art != u'A');
    feldZeigen(QStringLiteral("EINGANGSLAGERORT"), art != u'A');
    feldZeigen(QStringLiteral("AUSGANGSLAGER"), art != u'E');
    feldZeigen(QStringLiteral("AUSGANGSLAGERORT"), art != u'E');
    const TQuickbuchSeitenSicht* seiten = TEreignisse::instanz().sicht<TQuickbuchSeitenSicht>();
    // Without a registered view the page is empty, and the remark columns are hidden.
    const TQuickbuchSeite seite = seiten ? seiten->quickbuchSeite(art) : TQuickbuchSeite{};
    for (int i = 0; i < 10; ++i) {
        Db::Field* f = liste()->findField(bemerkungsfeld(i));
        if (!f) continue;
        const QComboBox* box = seite.bemerkungen[size_t(i)];
        // isHidden asks about the box itself. isVisible would also be false when merely the page
        // around it is not showing.
        const bool gezeigt = box && !box->isHidden();
        f->setVisible(gezeigt);
        if (gezeigt && seite.bemerkungsTitel[size_t(i)]) f->setDisplayLabel(seite.bemerkungsTitel[size_t(i)]->text());
    }
    DBGridQuickBuch->setFocus();
}

// Finds the locations first and writes afterwards, so a template whose location is missing gives
// message 652 and false before any field is filled. For 'U' both locations must be found.
bool UVorlageKopieren(const TQuickbuchSeitenSicht& seiten, QChar art, const QVariantMap& v) {
    auto& sicht = const_cast<TQuickbuchSeitenSicht&>(seiten);
    // Comes before the searches, because the indexes found must fit the lists as the preparation
    // leaves them.
    sicht.quickbuchSeiteVorbereiten(art);
    const TQuickbuchSeite s = seiten.quickbuchSeite(art);
    int quelle = -1, ziel = -1;
    const QString eingang = ortText(v.value(QStringLiteral("EINGANGSLAGER")), v.value(QStringLiteral("EINGANGSLAGERORT")));
    const QString ausgang = ortText(v.value(QStringLiteral("AUSGANGSLAGER")), v.value(QStringLiteral("AUSGANGSLAGERORT")));
    if (art == u'E') {
        // A receipt has one location list, so its incoming location is kept in quelle and set
        // through the same line as an outgoing one.
        quelle = s.lagerort ? s.lagerort->findText(eingang, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    } else {
        // Issue and source entries carry the stock behind the location text.
        quelle = UComboEintragSuchen(s.lagerort, ausgang);
        if (art == u'U')
            ziel = s.lagerortEingang ? s.lagerortEingang->findText(eingang, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    }
    if (quelle < 0 || (art == u'U' && ziel < 0)) {
        Dlg::showInformation(katalogtext(652));
        return false;
    }
    if (s.menge) s.menge->setText(German::number(v.value(QStringLiteral("MENGE")).toDouble()));
    textSetzen(s.sachbearbeiter, v.value(QStringLiteral("SACHBEARBEITER")).toString());
    s.lagerort->setCurrentIndex(quelle);
    if (art == u'U') s.lagerortEingang->setCurrentIndex(ziel);
    for (int i = 0; i < 10; ++i) {
        QComboBox* box = s.bemerkungen[size_t(i)];
        // Hidden remark boxes keep their content; the template's text for them is not copied.
        if (box && !box->isHidden()) textSetzen(box, v.value(bemerkungsfeld(i)).toString());
    }
    return true;
}

void TQuickbuchFormular::SpeedBtnQuickbuchKopierenClick() {
    if (listeLeer()) {
        Dlg::showInformation(katalogtext(653));
        accept();
        return;
    }
    // The row is read before the page's preparation moves the lists.
    QVariantMap vorlage;
    for (int i = 0; i < liste()->fieldCount(); ++i) {
        const Db::Field* f = liste()->field(i);
        vorlage.insert(f->fieldName(), f->value());
    }
    const QString art = vorlage.value(QStringLiteral("EINGANG_AUSGANG_UMBUCH")).toString();
    TQuickbuchSeitenSicht* seiten = TEreignisse::instanz().sicht<TQuickbuchSeitenSicht>();
    // The kind comes from the row itself. The comparisons also ensure that the text has exactly
    // one character for at(0); with another value nothing is copied.
    if (seiten && (art == QLatin1String("E") || art == QLatin1String("A") || art == QLatin1String("U")))
        UVorlageKopieren(*seiten, art.at(0), vorlage);
    // Closes the dialog even when the copy was refused, since its result is not used.
    accept();
}

void TQuickbuchFormular::SpeedBtnVorgabeLoeschenClick() {
    if (listeLeer()) {
        Dlg::showInformation(katalogtext(651));
        return;
    }
    // Deletes the row the grid stands on; the dialog stays open for further choices.
    if (Dlg::askYesNo(katalogtext(650))) liste()->deleteRecord();
}

void TQuickbuchFormular::SpeedBtnQuickbuchCancelClick() { reject(); }

void UQuickbuchFormularZeigen(const QString& buchungsart) {
    if (!QuickbuchFormular) return;
    QuickbuchFormular->Buchungsart = buchungsart;
    Db::Query* q = liste();
    // The query is shared and may still be open from the last call, so it is closed before its
    // text changes.
    q->close();
    q->setSql(QStringLiteral("SELECT * FROM Quikbuch WHERE EINGANG_AUSGANG_UMBUCH = :P1"));
    q->setParam(QStringLiteral("P1"), QString(artVon(buchungsart)));
    q->open();
    const QString titel = buchungsart == QLatin1String("WA")   ? QStringLiteral("Warenausgänge")
                          : buchungsart == QLatin1String("WU") ? QStringLiteral("Warenumbuchungen")
                                                               : QStringLiteral("Wareneingänge");
    QuickbuchFormular->setWindowTitle(QStringLiteral("MORVEL Lager 2 - Buchungsvorlagen f. ") + titel);
    Dlg::execModal(*QuickbuchFormular);
}

void QuickbuchFormularAnmelden() {
    TStartfenster fenster;
    fenster.name = QStringLiteral("QuickbuchFormular");
    fenster.platz = Startplatz::QuickbuchFormular;
    fenster.erzeugen = [](QWidget* hauptfenster) { QuickbuchFormular = new TQuickbuchFormular(hauptfenster); };
    fenster.freigeben = [] {
        delete QuickbuchFormular;
        // Cleared so that a later call to show the form returns at once instead of using the
        // deleted one.
        QuickbuchFormular = nullptr;
    };
    UStartfensterAnmelden(fenster);
}
