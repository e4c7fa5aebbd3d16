#include "DBNavigator.h"

#include "dialogs/Dialogs.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace Widgets {
namespace {

struct ButtonLook {
    const char* glyph;
    const char* hint;
    const char* name;
};
const ButtonLook kLook[TDBNavigator::kButtonCount] = {
    {"⏮", "Erster Datensatz", "First"},        {"◀", "Vorheriger Datensatz", "Prior"},
    {"▶", "Nächster Datensatz", "Next"},        {"⏭", "Letzter Datensatz", "Last"},
    {"+", "Datensatz einfügen", "Insert"},      {"−", "Datensatz löschen", "Delete"},
    {"▲", "Datensatz bearbeiten", "Edit"},      {"✔", "Daten übernehmen", "Post"},
    {"✖", "Bearbeitung abbrechen", "Cancel"},  {"↻", "Daten aktualisieren", "Refresh"},
};

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLook[i].name));
        b->setText(QString::fromUtf8(kLook[i].glyph));
        b->setToolTip(QString::fromUtf8(kLook[i].hint));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, [this, i] { btnClick(Button(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

void TDBNavigator::setDataSource(Db::DataSource* source) {
    for (const auto& c : m_links) disconnect(c);
    m_links.clear();
    m_source = source;
    if (source) {
        m_links << connect(source, &Db::DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::recordChanged, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::rowsReset, this, &TDBNavigator::updateButtons);
        m_links << connect(source, &Db::DataSource::dataSetChanged, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::setVisibleButtons(int buttons) {
    m_visible = buttons;
    for (int i = 0; i < kButtonCount; ++i) m_buttons[i]->setVisible(m_visible & (1 << i));
}

void TDBNavigator::setHints(const QStringList& hints) {
    m_hints = hints;
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i]->setToolTip(i < hints.size() ? hints[i] : QString::fromUtf8(kLook[i].hint));
}

void TDBNavigator::btnClick(Button b) {
    if (BeforeAction) {
        try {
            BeforeAction(b);
        } catch (const Db::Abort&) {
            return;
        }
    }
    try {
        if (!runAction(b)) return;
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return;
    }
    emit clicked(b);
}

bool TDBNavigator::runAction(Button b) {
    Db::Dataset* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !ds->active()) return false;
    switch (b) {
    case First: ds->first(); break;
    case Prior: ds->prior(); break;
    case Next: ds->next(); break;
    case Last: ds->last(); break;
    case Insert: ds->insert(); break;
    case Delete:
        if (m_confirmDelete && !Dlg::askOkCancel(QStringLiteral("Datensatz löschen?"))) return false;
        ds->deleteRecord();
        break;
    case Edit: ds->edit(); break;
    case Post: ds->post(); break;
    case Cancel: ds->cancel(); break;
    case Refresh: ds->refresh(); break;
    }
    return true;
}

void TDBNavigator::updateButtons() {
    Db::Dataset* ds = m_source ? m_source->dataSet() : nullptr;
    const bool active = ds && m_source->state() != Db::State::Inactive;
    const bool editing = active && (ds->state() == Db::State::Edit || ds->state() == Db::State::Insert);
    const bool writable = active && !ds->readOnly();
    const bool browse = active && !editing;
    // By position: the Bof/Eof flags may lag behind a move when the record signal comes.
    const bool atStart = !active || ds->recNo() <= 1;
    const bool atEnd = !active || (!ds->canFetchMore() && ds->recNo() >= ds->bufferedCount());
    m_buttons[First]->setEnabled(browse && !atStart);
    m_buttons[Prior]->setEnabled(browse && !atStart);
    m_buttons[Next]->setEnabled(browse && !atEnd);
    m_buttons[Last]->setEnabled(browse && !atEnd);
    m_buttons[Insert]->setEnabled(writable);
    m_buttons[Delete]->setEnabled(writable && !ds->isEmpty());
    m_buttons[Edit]->setEnabled(writable && browse);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(active);
}

} // namespace Widgets
