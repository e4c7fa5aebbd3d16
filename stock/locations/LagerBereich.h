#pragma once
// The registration of the locations area: the rules of the location list,
// the location form and the location-definition form as windows of the
// start, and their openers (the main window's "Lagerorte", the settings
// form's "Lager/Lagerorte definieren").

// app/ calls it at start.
void LagerBereichAnmelden();
