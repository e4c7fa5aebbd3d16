// The article pages' handlers, forwarded to their controller.
#include "HauptFormular.h"

void THauptFormular::PageCtrlStammdatenChange() { m_artikelSeiten->PageCtrlStammdatenChange(); }
void THauptFormular::PageCtrlArtikelWeitereSeitenChange() { m_artikelSeiten->PageCtrlArtikelWeitereSeitenChange(); }
void THauptFormular::DBGridStammdatenDblClick() { m_artikelSeiten->DBGridStammdatenDblClick(); }
void THauptFormular::TabSheetArtikelVorgabenShow() { m_artikelSeiten->TabSheetArtikelVorgabenShow(); }
void THauptFormular::SpeedBtnVorgabeSpeichernClick() { m_artikelSeiten->SpeedBtnVorgabeSpeichernClick(); }
void THauptFormular::DBMemoArtikelChange() { m_artikelSeiten->DBMemoArtikelChange(); }
void THauptFormular::DBGridStammdatenMouseDown() { m_artikelSeiten->DBGridStammdatenMouseDown(); }
