#pragma once
// The articles area at start: the controller's grid keys and openers of the
// article pages, and the rules of the article datasets.
void ArtikelBereichAnmelden();
