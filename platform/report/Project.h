#pragma once
// A report project: the layout of a list (".lst"), card (".crd") or label
// (".lbl") in a small XML file of our own (docs/report-format.md).
//
// Texts may hold placeholders "{NAME}" that the print fills from the job's
// variables and fields; "{Page}", "{Date}", "{Time}" and "{Title}" are built in.

#include <QString>
#include <QStringList>
#include <QVector>

namespace Report {

enum class ProjectKind { List,
                         Card,
                         Label };

// The kit's numeric project types, as callers pass them.
enum ProjectType { ProjectLabel = 1,
                   ProjectList = 2,
                   ProjectCard = 3,
                   ProjectFixedName = 0x8000 };
ProjectKind kindOfType(int projectType);
QString extensionOf(ProjectKind kind);

struct TextLine {
    QString text;
    double fontSize = 0; // 0: the project's font size
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
};

struct Column {
    QString title;
    QString field;     // a field name, or a text with placeholders
    double width = 30; // mm
    Qt::Alignment align = Qt::AlignLeft;
    bool sum = false;
    QString format; // number format such as "0.00"; empty: the value as declared
};

// One table of a list project. Several tables print one after the other;
// a table with a parent is printed below each row of its parent.
struct Table {
    QString name;
    QString parent;
    QVector<Column> columns;
};

// A positioned text of a card page or a label, in mm from its top left.
struct Item {
    double x = 0, y = 0, width = 50, height = 6;
    QString text;
    double fontSize = 0;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
};

struct LabelGrid {
    double width = 70, height = 37; // one label, mm
    int columns = 3, rows = 8;
    double hGap = 0, vGap = 0;
};

struct Project {
    ProjectKind kind = ProjectKind::List;
    QString title;
    double pageWidth = 210, pageHeight = 297;
    double marginLeft = 15, marginTop = 15, marginRight = 15, marginBottom = 15;
    double fontSize = 9;
    QVector<TextLine> header; // every page
    QVector<TextLine> footer; // every page
    QVector<Table> tables;    // list
    QVector<Item> items;      // card page or one label
    LabelGrid label;

    bool landscape() const { return pageWidth > pageHeight; }
    const Table* table(const QString& name) const;
    QStringList rootTables() const;
    QStringList childTables(const QString& name) const;

    // Reads a project file; false with *error set when it is missing or not a project.
    bool load(const QString& path, QString* error);
    bool save(const QString& path, QString* error) const;
    QByteArray toXml() const;
    bool fromXml(const QByteArray& xml, QString* error);

    // A plain project over the given names: one column (list) or one line
    // (card, label) per name. Used when the designer opens a missing project.
    static Project plain(ProjectKind kind, const QString& title, const QStringList& names);
};

// Finds a project by its plain file name in a folder (default: the working
// directory): the exact name first, then a name that differs only in case.
// Empty when there is none.
QString findProjectFile(const QString& name, const QString& folder = QString());

} // namespace Report
