#pragma once
// The search bar of the data grids: find the next record whose visible
// fields hold a term, and show the hit by standing the dataset on it and
// selecting the field's column.

#include "db/Field.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace Db {
class Dataset;
}
namespace Widgets {
class TDBGrid;
}

// Searches the dataset for the term, field by field in field order and record
// by record, in every visible field (feldname empty) or in the named one.
//   vonAnfang: start at the first record; otherwise go on after the last hit
//   (the fields after the grid's selected column in the same record, or the
//   next record when a field is named or the hit was in the last field).
//   teilstring: the term may occur anywhere in a text field; otherwise the
//   whole text must equal it.
// Text and memo fields compare with only a to z upper-cased; a date-time by
// its date in the short date form ("dd.MM.yyyy"); a floating-point field by
// the term read as a German number; an integer field by its decimal text,
// exactly. Other types and invisible fields are never compared. A value or
// term that does not convert makes that field not match.
// A hit leaves the dataset on the record, selects the field's column and
// focuses the grid: true. No hit puts the dataset and the grid's selected
// column back where they were after moving to the start: false.
// Database errors while reading more rows are thrown.
bool UDatensatzSuchen(Db::Dataset* ds, Widgets::TDBGrid* grid, const QString& suchbegriff, const QString& feldname,
                      bool vonAnfang, bool teilstring);

// True when the term occurs in the text at some position (compared as they
// are); an empty term occurs in every text.
bool UTeilstringEnthalten(QStringView suchbegriff, QStringView text);

// The text with only the letters a to z upper-cased (ä, ö, ü and the others
// keep their case), as the search compares texts.
QString UGrossschreibungAZ(QString text);

// Selects the first grid column whose field has the name (exact, case
// sensitive); when no column shows it, the last column.
void UGridSpalteWaehlen(Widgets::TDBGrid* grid, const QString& feldname);

// A filter term as the bound value of its field's type: texts as they are,
// whole and decimal numbers in the German form, a date as that day at 00:00
// (blanks around the term ignored); std::nullopt when the term does not
// convert. Other types give a NULL value.
std::optional<QVariant> UFilterbegriffWert(Db::FieldType typ, const QString& begriff);
