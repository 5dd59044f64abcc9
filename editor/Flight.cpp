#include "editor/Flight.h"

#include "plugin/TessaryProcessor.h"

TessaryEditorParts::Flight::Flight (TessaryProcessor& p) : processor (p) { setName ("Flight path"); }

void TessaryEditorParts::Flight::refresh() {}
