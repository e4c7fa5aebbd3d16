#pragma once
// The data-export form (global ExportFormular): one of eight data sets of the
// stock database into a file of one of seven formats, written by the report
// kit's exporters over the data set's export project, or that project opened
// in the kit's designer. The run itself is core/export (Datenexport.h).

#include "ui_ExportFormular.h"

#include "export/Datenexport.h"
#include "report/ListLabel.h"

#include <QDialog>
#include <QString>

class TExportFormular : public QDialog, public Ui::ExportFormular {
    Q_OBJECT
public:
    explicit TExportFormular(QWidget* parent = nullptr);
    ~TExportFormular() override;

    // The report job of the export.
    Report::ListLabel LL;

    // The save dialog's pattern, the export file, the kit's exporter of the
    // chosen format and the folder the projects and the default files are in
    // (Programmverzeichnis, with a trailing "/").
    QString FileFilter;
    QString FileName;
    QString ExporterName;
    QString CurPath;

    void FormCreate();
    void FormShow();
    void FormClose();
    void CmbBoxFormatChange();
    void SpeedBtnFileSelectClick();
    void RadioGrpDatenClick();
    void RadioGrpArtikelClick() {}
    void SpeedBtnExportierenClick();
    void SpeedBtnExportDesignerClick();
    void LLSetPrintOptions(Report::ListLabel& sender, int userData);
    void LLDefineFields(Report::ListLabel& sender, int userData, bool isDesignMode, int& progressInPerc,
                        bool& isLastRecord, int& eventResult);

    // The chosen data set into ZROQueryExport; false (closed) when it cannot be opened.
    bool ExportDatenVorbereiten();
    void ExportDatenSchliessen();
    // 0 export, 1 designer.
    void ExportStarten(int designer);

    // The project of the chosen data set for the chosen format.
    QString projekt() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int ergebnis) override;

private:
    TGenutzteFelder m_genutzteFelder; // of the running export job
};

extern TExportFormular* ExportFormular;
