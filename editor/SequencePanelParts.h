#pragma once

// The sequence panel's nested parts, declared ahead of the panel so that each lives in a file of
// its own and is still held by value: SequencePanel derives from this, so SequencePanel::Cell and
// SequencePanel::DragButton name these classes.
struct SequencePanelParts
{
    class Cell;
    class DragButton;
};
