#pragma once
// The articles area at start: the controller's grid keys and openers of the
// article pages, the rules of the article datasets and the filter dialog.
void ArtikelBereichAnmelden();
