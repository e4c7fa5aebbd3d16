#pragma once
// Data-aware controls: each shows one field of its data source's current
// record and writes the user's input back into it.
//
// Every control emits changed() whenever the value it shows changes: by the
// user, by the dataset (another record, a field set by code) and by code
// that sets the control's value directly. Forms rely on that.
//
// In a Designer file (*.ui) a control is a promoted widget with the
// dynamic properties "dataSource" and "dataField"; bindForm() binds it.

#include "DataLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class QButtonGroup;
class QGridLayout;

namespace Widgets {

// Single-line edit of a field.
class TDBEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }
    // The control's own read-only switch; the dataset's and field's read-only
    // states also apply.
    void setReadOnly(bool on);
    bool ownReadOnly() const { return m_readOnly; }

public slots:
    // QLineEdit's own cut and paste change a read-only edit too; these leave
    // it alone (copy works either way).
    void cut();
    void paste();

signals:
    void changed();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void load();
    void updateState();
    void userEdited(const QString& text);
    void commitPending();

    FieldLink m_link;
    bool m_readOnly = false;
    bool m_pending = false; // user text the field could not take yet
};

// Read-only text of a field.
class TDBText : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }

signals:
    void changed();

private:
    void load();
    FieldLink m_link;
};

// Multi-line text of a field (memo).
class TDBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }
    void setReadOnly(bool on);
    // The lines of the memo: its paragraphs, 0 for an empty memo.
    int lineCount() const;

signals:
    void changed();

private:
    void load();
    void updateState();
    FieldLink m_link;
    bool m_readOnly = false;
    bool m_loading = false;
};

// Check box over a flag field: checked when the field holds valueChecked.
// NULL and any other value show unchecked.
class TDBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
    Q_PROPERTY(QString valueChecked READ valueChecked WRITE setValueChecked)
    Q_PROPERTY(QString valueUnchecked READ valueUnchecked WRITE setValueUnchecked)
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }
    QString valueChecked() const { return m_checkedValue; }
    void setValueChecked(const QString& v) {
        m_checkedValue = v;
        load();
    }
    QString valueUnchecked() const { return m_uncheckedValue; }
    void setValueUnchecked(const QString& v) {
        m_uncheckedValue = v;
        load();
    }
    void setReadOnly(bool on) {
        m_readOnly = on;
        updateState();
    }

signals:
    void changed();

protected:
    void nextCheckState() override;

private:
    void load();
    void updateState();
    FieldLink m_link;
    QString m_checkedValue = QStringLiteral("J");
    QString m_uncheckedValue = QStringLiteral("N");
    bool m_readOnly = false;
};

// Drop-down over a text field: editable (free text, DropDown) or a fixed
// list (DropDownList), switchable while the program runs.
class TDBComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    enum Style { DropDown,
                 DropDownList };
    explicit TDBComboBox(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }

    Style style() const { return m_style; }
    void setStyle(Style s);
    void setItems(const QStringList& items);
    QStringList items() const;
    void setSorted(bool on);
    // The shown text; setting it writes the field as the user would.
    QString text() const { return currentText(); }
    void setText(const QString& t);
    void setReadOnly(bool on) {
        m_readOnly = on;
        updateState();
    }
    void showPopup() override;

signals:
    void changed();
    void dropDown(); // before the list opens: the form may refill the items

private:
    void load();
    void updateState();
    void show(const QString& text);
    void userChose(const QString& text);
    FieldLink m_link;
    Style m_style = DropDown;
    bool m_sorted = false;
    bool m_loading = false;
    bool m_readOnly = false;
    QString m_lastText;
};

// Radio buttons over a field: item i stands for values()[i] (or for the
// item's caption when no values are given).
class TDBRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(QStringList values READ values WRITE setValues)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values) {
        m_values = values;
        load();
    }
    int columns() const { return m_columns; }
    void setColumns(int n);
    int itemIndex() const { return m_index; }
    void setItemIndex(int i); // writes the field as a click would
    QString value() const;
    void setReadOnly(bool on) {
        m_readOnly = on;
        updateState();
    }

signals:
    void changed();

private:
    QString valueOf(int i) const;
    void rebuild();
    void load();
    void show(int i);
    void updateState();
    FieldLink m_link;
    QStringList m_items, m_values;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
    QButtonGroup* m_group;
    QGridLayout* m_grid;
};

// A picture: stretched to the control (keeping its proportions, centred) or
// in its own size.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
public:
    explicit TImage(QWidget* parent = nullptr);
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& image);
    void clear() { setPicture(QImage()); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    // The rectangle the picture is drawn into.
    QRect pictureRect() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

// A picture stored in a blob field.
class TDBImage : public TImage, public DataControl {
    Q_OBJECT
public:
    explicit TDBImage(QWidget* parent = nullptr);
    FieldLink& link() override { return m_link; }

private:
    void load();
    FieldLink m_link;
};

} // namespace Widgets
