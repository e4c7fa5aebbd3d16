/*
 * Lets the user edit a report project in a modal dialog. The constructor loads the project, or
 * builds a plain one, and fills the tabs that suit its kind. While the dialog is open the edits
 * live only in the widgets, and m_project keeps the state as loaded. Saving calls project(), which
 * merges the widget contents into a copy of m_project, and writes the result to the requested
 * path. Widgets of tabs or rows that do not apply stay null, and later code tests for that.
 */
#include "DesignerDialog.h"

#include "dialogs/Dialogs.h"
#include "text/GermanFormat.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Report {

namespace {

QDoubleSpinBox* mmBox(double value, double max = 1000)
{
    auto* b = new QDoubleSpinBox;
    // The range is set before the value, because the default maximum of 99.99 would cut a page
    // width of 210 down.
    b->setRange(0, max);
    // The box also rounds its value to one decimal, so 12.34 is read back as 12.3.
    b->setDecimals(1);
    b->setSuffix(QStringLiteral(" mm"));
    b->setValue(value);
    return b;
}

QString linesText(const QVector<TextLine>& lines)
{
    QStringList out;
    for (const TextLine& t : lines) out << t.text;
    return out.join(QLatin1Char('\n'));
}

// Keeps the size, weight and alignment of lines whose position stays.
QVector<TextLine> linesFrom(const QString& text, const QVector<TextLine>& before)
{
    QVector<TextLine> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Only a blank last line is dropped, while blank lines in between count as lines.
        // "A\n\nB\n" splits into four parts and gives three lines, and an empty editor gives none.
        if (lines[i].trimmed().isEmpty() && i == lines.size() - 1) break;
        // Matched by index. Lines beyond the end of the old list start with the TextLine defaults.
        TextLine t = i < before.size() ? before[i] : TextLine();
        t.text = lines[i];
        out << t;
    }
    return out;
}

// Writes the words that alignFrom() reads back; the two must use the same spelling. Whatever is
// neither right nor centred becomes "links".
QString alignText(Qt::Alignment a)
{
    return a & Qt::AlignRight ? QStringLiteral("rechts") : a & Qt::AlignHCenter ? QStringLiteral("mittig")
                                                                                : QStringLiteral("links");
}

Qt::Alignment alignFrom(const QString& s)
{
    // The cell is free text, so an unknown or empty word means left.
    return s == QLatin1String("rechts") ? Qt::AlignRight : s == QLatin1String("mittig") ? Qt::AlignHCenter
                                                                                        : Qt::AlignLeft;
}

// A cell without an item reads as empty text.
QString cell(const QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

double cellNumber(const QTableWidget* t, int r, int c, double fallback)
{
    // The fallback steps in when the cell's text does not give a number, so a typing error does
    // not stop the saving.
    return German::toNumber(cell(t, r, c)).value_or(fallback);
}

QString mm(double v) { return German::number(v, 6); }

} // namespace

DesignerDialog::DesignerDialog(const DesignRequest& request) : QDialog(request.parent), m_request(request)
{
    setWindowTitle(QStringLiteral("Designer - %1 (%2)").arg(request.title, QFileInfo(request.projectPath).fileName()));
    resize(1000, 640);
    // Must come before the tabs are built: the project's kind decides which tab follows, and the
    // widgets take their first values from it.
    load();

    auto* tabs = new QTabWidget;
    tabs->addTab(pageTab(), QStringLiteral("Seite und Texte"));
    if (m_project.kind == ProjectKind::List) tabs->addTab(columnsTab(), QStringLiteral("Spalten"));
    else tabs->addTab(itemsTab(), m_project.kind == ProjectKind::Card ? QStringLiteral("Karte") : QStringLiteral("Etikett"));

    m_names = new QListWidget;
    for (const QString& v : request.variables) m_names->addItem(v);
    for (const QString& f : request.fields)
        if (!request.variables.contains(f, Qt::CaseInsensitive)) m_names->addItem(f);
    for (const char* builtin : {"Page", "Date", "Time", "Title"}) m_names->addItem(QLatin1String(builtin));
    m_names->setToolTip(QStringLiteral("Doppelklick fügt den Namen ein"));
    connect(m_names, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { insertName(i->text()); });
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->addWidget(new QLabel(QStringLiteral("Variablen und Felder")));
    sideLayout->addWidget(m_names);

    auto* split = new QSplitter;
    split->addWidget(tabs);
    split->addWidget(side);
    split->setStretchFactor(0, 3);

    auto* buttons = new QDialogButtonBox;
    auto* saveButton = buttons->addButton(QStringLiteral("&Speichern"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("S&chließen"), QDialogButtonBox::RejectRole);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a successful save. If writing fails, it stays open with the
        // edits still in the widgets.
        if (save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
}

void DesignerDialog::load()
{
    QString error;
    // A project that cannot be loaded, or that is of another kind than requested, is replaced in
    // memory by a plain one. The file itself is not touched before the user saves.
    if (!m_project.load(m_request.projectPath, &error) || m_project.kind != m_request.kind) {
        // A list is built from the fields alone; the other kinds get the variables first and then
        // the fields.
        const QStringList names = m_request.kind == ProjectKind::List ? m_request.fields : m_request.variables + m_request.fields;
        m_project = Project::plain(m_request.kind, m_request.title, names);
    }
}

QWidget* DesignerDialog::pageTab()
{
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    m_title = new QLineEdit(m_project.title);
    form->addRow(QStringLiteral("Titel"), m_title);
    m_width = mmBox(m_project.pageWidth);
    m_height = mmBox(m_project.pageHeight);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("×")));
    size->addWidget(m_height);
    auto* landscape = new QPushButton(QStringLiteral("Hoch/Quer"));
    connect(landscape, &QPushButton::clicked, this, [this] {
        // The old width is kept aside because the next line overwrites it: 210 × 297 becomes 297 ×
        // 210.
        const double w = m_width->value();
        m_width->setValue(m_height->value());
        m_height->setValue(w);
    });
    size->addWidget(landscape);
    form->addRow(QStringLiteral("Seitengröße"), size);
    m_left = mmBox(m_project.marginLeft, 200);
    m_top = mmBox(m_project.marginTop, 200);
    m_right = mmBox(m_project.marginRight, 200);
    m_bottom = mmBox(m_project.marginBottom, 200);
    auto* margins = new QHBoxLayout;
    // The order must match the row's label, as the four boxes carry no captions of their own.
    for (auto* b : {m_left, m_top, m_right, m_bottom}) margins->addWidget(b);
    form->addRow(QStringLiteral("Ränder (links, oben, rechts, unten)"), margins);
    m_font = new QDoubleSpinBox;
    m_font->setRange(4, 72);
    m_font->setSuffix(QStringLiteral(" pt"));
    m_font->setValue(m_project.fontSize);
    form->addRow(QStringLiteral("Schriftgröße"), m_font);
    m_header = new QPlainTextEdit(linesText(m_project.header));
    m_footer = new QPlainTextEdit(linesText(m_project.footer));
    form->addRow(QStringLiteral("Kopfzeilen"), m_header);
    form->addRow(QStringLiteral("Fußzeilen"), m_footer);
    // These four boxes exist for labels only. project() tests m_labelWidth for null before it
    // reads any of them, so they must be created together.
    if (m_project.kind == ProjectKind::Label) {
        m_labelWidth = mmBox(m_project.label.width);
        m_labelHeight = mmBox(m_project.label.height);
        m_labelColumns = new QSpinBox;
        m_labelColumns->setRange(1, 20);
        m_labelColumns->setValue(m_project.label.columns);
        m_labelRows = new QSpinBox;
        m_labelRows->setRange(1, 50);
        m_labelRows->setValue(m_project.label.rows);
        auto* grid = new QHBoxLayout;
        // The casts give the list one common element type, since it mixes two kinds of spin box.
        for (QWidget* b : {static_cast<QWidget*>(m_labelWidth), static_cast<QWidget*>(m_labelHeight),
                           static_cast<QWidget*>(m_labelColumns), static_cast<QWidget*>(m_labelRows)})
            grid->addWidget(b);
        form->addRow(QStringLiteral("Etikett (Breite, Höhe, Spalten, Zeilen)"), grid);
    }
    return w;
}

QWidget* DesignerDialog::columnsTab()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    // Columns of all tables share this one grid, and the first cell of a row names the table it
    // belongs to. project() groups the rows again by that name.
    m_columns = new QTableWidget(0, 6);
    m_columns->setHorizontalHeaderLabels({QStringLiteral("Tabelle"), QStringLiteral("Überschrift"), QStringLiteral("Feld"),
                                          QStringLiteral("Breite (mm)"), QStringLiteral("Ausrichtung"), QStringLiteral("Summe")});
    m_columns->horizontalHeader()->setStretchLastSection(true);
    for (const Table& t : m_project.tables)
        for (const Column& c : t.columns) {
            addColumn(c);
            // addColumn() leaves the first cell empty, so the table name is filled in here, on the
            // row just appended.
            m_columns->item(m_columns->rowCount() - 1, 0)->setText(t.name);
        }
    auto* bar = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Spalte hinzufügen"));
    auto* remove = new QPushButton(QStringLiteral("Spalte entfernen"));
    auto* up = new QPushButton(QStringLiteral("Nach oben"));
    connect(add, &QPushButton::clicked, this, [this] {
        // The name selected in the side list serves as both heading and field; without a selection
        // both start empty. The list is created after this tab, which works because it is read
        // only on a click.
        const QString name = m_names->currentItem() ? m_names->currentItem()->text() : QString();
        addColumn(Column{name, name, 30, Qt::AlignLeft, false, {}});
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_columns->currentRow() >= 0) m_columns->removeRow(m_columns->currentRow());
    });
    connect(up, &QPushButton::clicked, this, [this] {
        const int r = m_columns->currentRow();
        // Covers the top row as well as -1, which means that no row is current.
        if (r <= 0) return;
        for (int c = 0; c < m_columns->columnCount(); ++c) {
            // Both items are taken out before either is put back, because setItem() deletes the
            // item it replaces.
            QTableWidgetItem* a = m_columns->takeItem(r, c);
            QTableWidgetItem* b = m_columns->takeItem(r - 1, c);
            m_columns->setItem(r - 1, c, a);
            m_columns->setItem(r, c, b);
        }
        // The selection moves along with the row, so repeated clicks carry the same column further
        // up.
        m_columns->setCurrentCell(r - 1, 1);
    });
    for (auto* b : {add, remove, up}) bar->addWidget(b);
    bar->addStretch();
    layout->addWidget(m_columns);
    layout->addLayout(bar);
    return w;
}

void DesignerDialog::addColumn(const Column& c)
{
    const int r = m_columns->rowCount();
    m_columns->insertRow(r);
    // The order of the values is the order of the grid's headings, and project() reads the cells
    // by these same positions: table, heading, field, width, alignment, sum.
    const QStringList values{QString(), c.title, c.field, mm(c.width), alignText(c.align),
                             c.sum ? QStringLiteral("ja") : QStringLiteral("nein")};
    for (int i = 0; i < values.size(); ++i) m_columns->setItem(r, i, new QTableWidgetItem(values[i]));
}

QWidget* DesignerDialog::itemsTab()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    m_items = new QTableWidget(0, 6);
    m_items->setHorizontalHeaderLabels({QStringLiteral("Text"), QStringLiteral("X (mm)"), QStringLiteral("Y (mm)"),
                                        QStringLiteral("Breite"), QStringLiteral("Höhe"), QStringLiteral("Fett")});
    m_items->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const Item& i : m_project.items) addItem(i);
    auto* bar = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Text hinzufügen"));
    auto* remove = new QPushButton(QStringLiteral("Text entfernen"));
    connect(add, &QPushButton::clicked, this, [this] {
        const QString name = m_names->currentItem() ? m_names->currentItem()->text() : QString();
        // The name goes into the text as a placeholder in braces, so "Ort" becomes "{Ort}".
        // Position and size start at 0, 0, 50 and 6 mm.
        addItem(Item{0, 0, 50, 6, name.isEmpty() ? QString() : QLatin1Char('{') + name + QLatin1Char('}'), 0, false,
                     Qt::AlignLeft});
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_items->currentRow() >= 0) m_items->removeRow(m_items->currentRow());
    });
    bar->addWidget(add);
    bar->addWidget(remove);
    bar->addStretch();
    layout->addWidget(m_items);
    layout->addLayout(bar);
    return w;
}

void DesignerDialog::addItem(const Item& i)
{
    const int r = m_items->rowCount();
    m_items->insertRow(r);
    // The positions must agree with the headings in itemsTab() and with the indexes project()
    // reads: text, X, Y, width, height, bold.
    const QStringList values{i.text, mm(i.x), mm(i.y), mm(i.width), mm(i.height),
                             i.bold ? QStringLiteral("ja") : QStringLiteral("nein")};
    for (int c = 0; c < values.size(); ++c) m_items->setItem(r, c, new QTableWidgetItem(values[c]));
}

void DesignerDialog::insertName(const QString& name)
{
    // Running text takes the name in braces, whereas the field cell of a column takes it bare.
    const QString token = QLatin1Char('{') + name + QLatin1Char('}');
    if (m_header->hasFocus()) m_header->insertPlainText(token);
    else if (m_footer->hasFocus()) m_footer->insertPlainText(token);
    else if (m_columns && m_columns->currentRow() >= 0) {
        const int r = m_columns->currentRow();
        // The item exists because addColumn() fills every cell of a new row, and moving a row only
        // exchanges items.
        m_columns->item(r, 2)->setText(name);
        // A heading the user has already typed is kept.
        if (cell(m_columns, r, 1).isEmpty()) m_columns->item(r, 1)->setText(name);
    } else if (m_items && m_items->currentRow() >= 0) {
        QTableWidgetItem* it = m_items->item(m_items->currentRow(), 0);
        // The placeholder is appended to the end of the item's text.
        it->setText(it->text() + token);
    }
}

Project DesignerDialog::project() const
{
    // Starts from the loaded project, so settings without a widget here are carried over unless a
    // rebuilt list replaces them.
    Project p = m_project;
    p.title = m_title->text();
    p.pageWidth = m_width->value();
    p.pageHeight = m_height->value();
    p.marginLeft = m_left->value();
    p.marginTop = m_top->value();
    p.marginRight = m_right->value();
    p.marginBottom = m_bottom->value();
    p.fontSize = m_font->value();
    // Compared with the loaded lines, which hold the formatting that plain text cannot carry.
    p.header = linesFrom(m_header->toPlainText(), m_project.header);
    p.footer = linesFrom(m_footer->toPlainText(), m_project.footer);
    if (m_labelWidth) {
        p.label.width = m_labelWidth->value();
        p.label.height = m_labelHeight->value();
        p.label.columns = m_labelColumns->value();
        p.label.rows = m_labelRows->value();
    }
    if (m_columns) {
        QVector<Table> tables;
        for (int r = 0; r < m_columns->rowCount(); ++r) {
            const QString name = cell(m_columns, r, 0);
            // Rows of a table need not stand together. The names A, B, A give table A with the
            // first and third row, followed by table B, in order of first appearance.
            auto it = std::find_if(tables.begin(), tables.end(), [&](const Table& t) { return t.name == name; });
            if (it == tables.end()) {
                // The parent is not shown in the grid, so it is looked up in the loaded project by
                // table name. A new or renamed table finds none and gets an empty parent.
                const Table* old = m_project.table(name);
                tables << Table{name, old ? old->parent : QString(), {}};
                // Appending may move the vector's storage, so the iterator is taken anew before it
                // is used.
                it = tables.end() - 1;
            }
            // A width that cannot be read becomes 30 mm, the same as for a newly added column.
            // Only the exact word "ja" switches the sum on.
            Column c{cell(m_columns, r, 1), cell(m_columns, r, 2), cellNumber(m_columns, r, 3, 30), alignFrom(cell(m_columns, r, 4)), cell(m_columns, r, 5) == QLatin1String("ja"), {}};
            // The grid has no cell for the format, so it is carried over from a loaded column with
            // the same field.
            for (const Table& t : m_project.tables)
                for (const Column& old : t.columns)
                    if (old.field == c.field) c.format = old.format;
            it->columns << c;
        }
        // With every row removed, one default table remains, so the list of tables is never empty.
        if (tables.isEmpty()) tables << Table();
        p.tables = tables;
    }
    if (m_items) {
        // The copy still holds the loaded items, which would otherwise appear a second time.
        p.items.clear();
        // Unreadable numbers fall back to 0, 0, 50 and 6, the values a newly added text starts
        // with.
        for (int r = 0; r < m_items->rowCount(); ++r)
            p.items << Item{cellNumber(m_items, r, 1, 0), cellNumber(m_items, r, 2, 0), cellNumber(m_items, r, 3, 50),
                            cellNumber(m_items, r, 4, 6), cell(m_items, r, 0), 0,
                            cell(m_items, r, 5) == QLatin1String("ja"), Qt::AlignLeft};
    }
    return p;
}

bool DesignerDialog::save()
{
    QString error;
    // The project is assembled from the widgets at this moment, and m_project stays as loaded. On
    // failure the reason is shown and m_saved keeps its value.
    if (!project().save(m_request.projectPath, &error)) {
        Dlg::showError(error);
        return false;
    }
    m_saved = true;
    return true;
}

} // namespace Report
