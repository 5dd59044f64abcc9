#include "editor/Skin.h"

TessaryEditorParts::Skin::Skin() = default;
