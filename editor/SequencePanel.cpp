#include "editor/SequencePanel.h"

#include "plugin/TessaryProcessor.h"

SequencePanel::SequencePanel (TessaryProcessor& p) : processor (p) {}
SequencePanel::~SequencePanel() = default;
void SequencePanel::refresh() {}
