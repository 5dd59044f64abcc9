#pragma once

// The editor's nested parts, declared ahead of the editor so that each lives in a file of its
// own and is still held by value: TessaryEditor derives from this, so TessaryEditor::Skin and
// TessaryEditor::Flight name these classes.
struct TessaryEditorParts
{
    class Skin;
    class Flight;
};
