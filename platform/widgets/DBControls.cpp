/*
 * Connects Qt widgets to dataset fields, each bound control through its own FieldLink. The link's
 * dataChanged runs load(), which copies the field into the widget; in the controls that take
 * input, stateChanged runs updateState(), which turns the right to modify into a read-only flag or
 * focus policy. Input travels back through link.write(), and a refused value is mostly replaced by
 * what the field holds. Loading guards and value comparisons keep a load from being written back
 * as if it were input.
 */
#include "DBControls.h"

#include "dialogs/Dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>
#include <QTextBlock>

namespace Widgets {
namespace {

// A value the field cannot take is the user's mistake: tell, keep the text.
bool writeOrTell(FieldLink& link, const QVariant& value) {
    // False means either that write() declined or that it threw; a message appears only for the
    // exception.
    try {
        return link.write(value);
    } catch (const Db::DatabaseError& e) {
        Dlg::showError(e.message());
        return false;
    }
}

} // namespace

// --- TDBEdit --------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBEdit::load);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBEdit::updateState);
    connect(this, &QLineEdit::textChanged, this, &TDBEdit::changed);
    // textEdited is not emitted by setText(), so load() cannot write its own text back.
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
    connect(this, &QLineEdit::editingFinished, this, &TDBEdit::commitPending);
    updateState();
}

void TDBEdit::setReadOnly(bool on) {
    m_readOnly = on;
    updateState();
}

void TDBEdit::cut() {
    if (!isReadOnly()) QLineEdit::cut();
}

void TDBEdit::paste() {
    if (!isReadOnly()) QLineEdit::paste();
}

void TDBEdit::load() {
    // A reload discards typed text the field has not taken.
    m_pending = false;
    const Db::Field* f = m_link.field();
    // A string field of size 30 limits the edit to 30 characters; other fields, and no field, get
    // 32767. The limit is set before setText(), which would cut the new text to the previous
    // record's limit.
    setMaxLength(f && f->dataType() == Db::FieldType::String && f->size() > 0 ? f->size() : 32767);
    const QString text = m_link.displayText();
    // setText() moves the cursor and clears the undo history, so equal text is left alone.
    if (text != QLineEdit::text()) setText(text);
    updateState();
}

void TDBEdit::updateState() {
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    // An unbound edit obeys only its own switch, so it can be used as a plain line edit.
    QLineEdit::setReadOnly(m_readOnly || (bound && !m_link.canModify()));
}

// Text goes into the field at once, so that a post from any button sees it;
// a number or date still being typed waits until the edit is left.
void TDBEdit::userEdited(const QString& text) {
    if (!m_link.field()) return;
    try {
        // A refusal here shows no message, since the text may be half typed; commitPending() tries
        // again and reports it.
        m_pending = !m_link.write(text);
    } catch (const Db::DatabaseError&) {
        m_pending = true;
    }
}

void TDBEdit::commitPending() {
    if (!m_pending) return;
    // Cleared before writing, because an error dialog can take the focus and bring focusOutEvent()
    // back in here.
    m_pending = false;
    if (!writeOrTell(m_link, text())) load();
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
    // editingFinished is not emitted for text a validator or mask rejects, so leaving the edit
    // commits by itself. If the signal does follow, nothing is pending any more.
    commitPending();
    QLineEdit::focusOutEvent(e);
}

// --- TDBText --------------------------------------------------------------------

TDBText::TDBText(QWidget* parent) : QLabel(parent) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBText::load);
}

void TDBText::load() {
    const QString t = m_link.displayText();
    if (t == text()) return;
    setText(t);
    emit changed();
}

// --- TDBMemo --------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBMemo::load);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBMemo::updateState);
    // textChanged also fires for setPlainText(). changed() is emitted in both cases, but m_loading
    // keeps loaded text from being written back.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        emit changed();
        if (m_loading || !m_link.field()) return;
        if (!writeOrTell(m_link, toPlainText())) load();
    });
}

void TDBMemo::setReadOnly(bool on) {
    m_readOnly = on;
    updateState();
}

// An empty document still has one block, hence the separate 0. "a" followed by a line break counts
// as 2.
int TDBMemo::lineCount() const { return toPlainText().isEmpty() ? 0 : document()->blockCount(); }

void TDBMemo::load() {
    const QString t = m_link.value().toString();
    if (t == toPlainText()) return;
    m_loading = true;
    setPlainText(t);
    m_loading = false;
    updateState();
}

void TDBMemo::updateState() {
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    QPlainTextEdit::setReadOnly(m_readOnly || (bound && !m_link.canModify()));
}

// --- TDBCheckBox ----------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBCheckBox::load);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBCheckBox::updateState);
    // toggled also fires when load() sets the tick. If the field holds "J", the comparison finds
    // "J" and nothing is written again.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        emit changed();
        // A tick set by code writes the field as a click does, when the
        // dataset is being edited already.
        if (m_link.field() && m_link.editing() && m_link.value().toString() != (on ? m_checkedValue : m_uncheckedValue))
            writeOrTell(m_link, on ? m_checkedValue : m_uncheckedValue);
    });
}

void TDBCheckBox::load() {
    const QVariant v = m_link.value();
    // NULL is tested separately because its string is empty and would match an empty checked
    // value.
    const bool on = !v.isNull() && v.toString() == m_checkedValue;
    if (on != isChecked()) setChecked(on);
}

void TDBCheckBox::nextCheckState() {
    if (m_readOnly) return;
    if (!m_link.field()) return QCheckBox::nextCheckState();
    // A click writes the field first and load() then sets the tick from it, so a refused write
    // leaves the box as it was. Unbound boxes toggle the usual Qt way.
    if (!writeOrTell(m_link, isChecked() ? m_uncheckedValue : m_checkedValue)) return;
    load();
}

void TDBCheckBox::updateState() {
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    // This only takes the keyboard focus away; a mouse click still reaches nextCheckState().
    setFocusPolicy(m_readOnly || (bound && !m_link.canModify()) ? Qt::NoFocus : Qt::StrongFocus);
}

// --- TDBComboBox ----------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    setStyle(DropDown);
    // Return in the edit field must not add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(&m_link, &FieldLink::dataChanged, this, &TDBComboBox::load);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBComboBox::updateState);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // m_lastText is shared with show(), so a text is announced once, whichever of the two sees
        // it first.
        if (t == m_lastText) return;
        m_lastText = t;
        emit changed();
        if (!m_loading) userChose(t);
    });
}

void TDBComboBox::setStyle(Style s) {
    const QString keep = currentText();
    m_style = s;
    m_loading = true;
    setEditable(s == DropDown);
    m_loading = false;
    show(keep);
}

void TDBComboBox::setItems(const QStringList& items) {
    // The field's text is preferred to the shown one: a value missing from the old fixed list
    // appears once the new list contains it.
    const QString keep = m_link.field() ? m_link.displayText() : currentText();
    m_loading = true;
    clear();
    addItems(items);
    if (m_sorted) model()->sort(0);
    m_loading = false;
    show(keep);
}

QStringList TDBComboBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void TDBComboBox::setSorted(bool on) {
    m_sorted = on;
    // Switching sorting off keeps the present order, as the unsorted one is not stored.
    if (on) setItems(items());
}

void TDBComboBox::setText(const QString& t) {
    show(t);
    // What is shown gets written, not t: in a fixed list a text that is not found shows, and is
    // stored, as empty.
    if (m_link.field()) userChose(currentText());
}

void TDBComboBox::show(const QString& text) {
    m_loading = true;
    const int i = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (m_style == DropDown) {
        // Selects the matching entry too, since setEditText() alone would leave the old index
        // current.
        if (i >= 0) setCurrentIndex(i);
        setEditText(text);
    } else {
        setCurrentIndex(i); // a value outside the list shows nothing
    }
    m_loading = false;
    if (currentText() != m_lastText) {
        m_lastText = currentText();
        emit changed();
    }
}

void TDBComboBox::load() {
    if (m_link.field() || !m_link.fieldName().isEmpty()) show(m_link.displayText());
    updateState();
}

void TDBComboBox::userChose(const QString& text) {
    if (!m_link.field() || text == m_link.displayText()) return;
    if (!writeOrTell(m_link, text)) load();
}

void TDBComboBox::updateState() {
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    const bool ro = m_readOnly || (bound && !m_link.canModify());
    if (lineEdit()) lineEdit()->setReadOnly(ro);
    // An editable box stays focusable when read-only, so its text can still be selected and
    // copied.
    setFocusPolicy(ro && !lineEdit() ? Qt::NoFocus : Qt::StrongFocus);
}

void TDBComboBox::showPopup() {
    // Emitted before the read-only test, so it also arrives when the list then stays closed.
    emit dropDown();
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    if (m_readOnly || (bound && !m_link.canModify())) return;
    QComboBox::showPopup();
}

// --- TDBRadioGroup --------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this)) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBRadioGroup::load);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBRadioGroup::updateState);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // Qt has already moved the mark when idClicked arrives; show() puts it back.
        if (m_readOnly || (m_link.field() && !m_link.canModify())) return show(m_index);
        setItemIndex(id);
    });
}

void TDBRadioGroup::setItems(const QStringList& items) {
    m_items = items;
    rebuild();
}

void TDBRadioGroup::setColumns(int n) {
    // At least one column, as rebuild() divides by this number.
    m_columns = std::max(1, n);
    rebuild();
}

void TDBRadioGroup::rebuild() {
    for (QAbstractButton* b : m_group->buttons()) delete b;
    // Rounded up, and filled column by column: 5 items in 2 columns give 3 rows, and item 3 lands
    // in row 0, column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        m_grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    const int keep = m_index;
    // No index equals -2, so show() always stores the index and emits changed(). An index past the
    // new items becomes -1.
    m_index = -2;
    show(keep < int(m_items.size()) ? keep : -1);
    load();
}

QString TDBRadioGroup::valueOf(int i) const {
    if (i < 0) return QString();
    // The fallback works per item: with one value and two items, the second item stands for its
    // caption.
    return i < m_values.size() ? m_values[i] : m_items.value(i);
}

QString TDBRadioGroup::value() const { return valueOf(m_index); }

void TDBRadioGroup::show(int i) {
    // An exclusive group will not uncheck its checked button, so "none selected" needs this
    // switched off.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons()) b->setChecked(m_group->id(b) == i);
    m_group->setExclusive(true);
    // Tested after the buttons are set, because a click may have moved the mark while m_index
    // stayed the same.
    if (i == m_index) return;
    m_index = i;
    emit changed();
}

void TDBRadioGroup::setItemIndex(int i) {
    if (i < -1 || i >= m_items.size()) i = -1;
    if (m_link.field() && valueOf(i) != m_link.value().toString()) {
        // m_index still holds the old choice here, so a refused write restores its mark.
        if (!writeOrTell(m_link, valueOf(i))) return show(m_index);
    }
    show(i);
}

void TDBRadioGroup::load() {
    if (!m_link.dataSource() || m_link.fieldName().isEmpty()) return;
    const QVariant v = m_link.value();
    int found = -1;
    // NULL selects nothing, even if an item's value is empty. With duplicate values the first item
    // wins.
    for (int i = 0; i < m_items.size() && !v.isNull(); ++i)
        if (valueOf(i) == v.toString()) {
            found = i;
            break;
        }
    show(found);
}

void TDBRadioGroup::updateState() {
    const bool bound = !m_link.fieldName().isEmpty() && m_link.dataSource();
    for (QAbstractButton* b : m_group->buttons())
        b->setFocusPolicy(m_readOnly || (bound && !m_link.canModify()) ? Qt::NoFocus : Qt::StrongFocus);
}

// --- TImage / TDBImage ------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QImage& image) {
    m_picture = image;
    update();
    emit changed();
}

void TImage::setStretch(bool on) {
    m_stretch = on;
    update();
}

QRect TImage::pictureRect() const {
    if (m_picture.isNull()) return {};
    QSize size = m_picture.size();
    // A 400x200 picture in a 100x100 control becomes 100x50 and starts at y = 25. Unstretched, a
    // larger picture is centred and its edges are clipped.
    if (m_stretch) size.scale(this->size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(rect().center());
    return r;
}

void TImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_picture);
}

TDBImage::TDBImage(QWidget* parent) : TImage(parent) {
    connect(&m_link, &FieldLink::dataChanged, this, &TDBImage::load);
}

void TDBImage::load() {
    const QVariant v = m_link.value();
    QImage image;
    // Bytes that cannot be decoded leave the image null, so they show as empty, just like NULL.
    if (!v.isNull()) image.loadFromData(v.toByteArray());
    setPicture(image);
}

} // namespace Widgets
