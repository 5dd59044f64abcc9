#include "editor/HarmonyPanel.h"

#include "plugin/TessaryProcessor.h"

HarmonyPanel::HarmonyPanel (TessaryProcessor& p) : processor (p) {}
HarmonyPanel::~HarmonyPanel() { releasePads(); }
void HarmonyPanel::refresh() {}
void HarmonyPanel::releasePads() {}
void HarmonyPanel::setTimingPage (bool) {}
