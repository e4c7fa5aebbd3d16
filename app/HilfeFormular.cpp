#include "HilfeFormular.h"

#include "text/RtfReader.h"
#include "dialogs/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

THilfeFormular* HilfeFormular = nullptr;

namespace {

const QString kHilfeDatei = QStringLiteral("Hilfe.rtf");

// Cuts the document after `max` characters, as the control holds no more.
void AufLaengeKuerzen(QTextDocument& dokument, int max) {
    if (dokument.characterCount() - 1 <= max) // characterCount counts the closing paragraph mark
        return;
    QTextCursor c(&dokument);
    c.setPosition(max);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

} // namespace

THilfeFormular::THilfeFormular(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setupUi(this);
    connect(BtnSpeichern, &QPushButton::clicked, this, &THilfeFormular::BtnSpeichernClick);
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &THilfeFormular::BitBtnSchliessenClick);
    FormCreate();
}

QString THilfeFormular::HilfeDateiFinden(const QString& ordner) {
    const QDir dir(ordner.isEmpty() ? QDir::currentPath() : ordner);
    if (QFileInfo(dir.filePath(kHilfeDatei)).isFile())
        return dir.filePath(kHilfeDatei);
    const QStringList namen = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : namen)
        if (name.compare(kHilfeDatei, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

void THilfeFormular::FormCreate() {
    // Read into a document of its own so that a broken file leaves the
    // placeholder text in place.
    const QString pfad = HilfeDateiFinden(QString());
    if (pfad.isEmpty()) {
        Dlg::showError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(kHilfeDatei));
        return;
    }
    RtfReader reader;
    QTextDocument gelesen;
    if (!reader.dateiLesen(pfad, gelesen)) {
        Dlg::showError(QStringLiteral("Datei %1 kann nicht gelesen werden.\n%2").arg(kHilfeDatei, reader.fehler()));
        return;
    }
    AufLaengeKuerzen(gelesen, kMaxZeichen);
    // The clone belongs to the editor, which frees its former document.
    REditHilfe->setDocument(gelesen.clone(REditHilfe));
    REditHilfe->moveCursor(QTextCursor::Start);
}

// The program keeps no RTF writer: the button is hidden and the help text is
// read-only, so there is nothing to write back.
void THilfeFormular::BtnSpeichernClick() {}

void THilfeFormular::BitBtnSchliessenClick() {
    close();
}

void THilfeFormular::showEvent(QShowEvent* event) {
    // Centred on the window it belongs to, the first time it appears.
    if (!m_zentriert && parentWidget()) {
        const QRect ueber = parentWidget()->window()->frameGeometry();
        move(ueber.center() - rect().center());
    }
    m_zentriert = true;
    QWidget::showEvent(event);
}
