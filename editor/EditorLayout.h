#pragma once

#include <juce_graphics/juce_graphics.h>

// Every rectangle of the editor window, in design units of the 980 x 660 canvas.
namespace EditorLayout
{
using R = juce::Rectangle<int>;

constexpr int canvasWidth = 980;
constexpr int canvasHeight = 660;
constexpr double aspect = 980.0 / 660.0;
constexpr int minWidth = 840, minHeight = 566, maxWidth = 1764, maxHeight = 1188;

// Header row.
inline const R browse { 177, 10, 89, 32 };
inline const R previous { 272, 10, 30, 32 };
inline const R soundBox { 307, 10, 232, 32 };
inline const R next { 544, 10, 30, 32 };
inline const R favourite { 579, 10, 33, 32 };
inline const R slotA { 632, 10, 31, 32 };
inline const R slotB { 666, 10, 31, 32 };
inline const R copy { 701, 10, 54, 32 };
inline const R open { 761, 10, 56, 32 };
inline const R saveAs { 822, 10, 66, 32 };
inline const R aboutButton { 893, 10, 76, 32 };
inline const R aboutOverlay { 0, 0, 980, 660 };

// Sound area and page area.
inline const R library { 0, 52, 980, 487 };
inline const R flight { 675, 67, 288, 154 };
inline const R orbitLabel { 784, 73, 42, 24 };
inline const R orbitDepth { 828, 73, 125, 24 };
inline const R inspire { 704, 243, 86, 30 };
inline const R evolve { 797, 243, 86, 30 };
inline const R undo { 890, 243, 74, 30 };
inline R tab (int i) { return { 9 + 112 * i, 236, 109, 44 }; }
inline const R panels { 18, 284, 944, 248 };
inline const R spaceBox { 164, 285, 250, 28 };
inline const R echoTiming { 435, 285, 516, 28 };
inline R presetBox (int i) { return { 252 + 478 * i, 328, 216, 28 }; }

// Page knobs: eight in two groups of four; the Space page sits lower to make room for its boxes.
constexpr int knobWidth = 108, knobHeight = 149, spaceKnobHeight = 126, knobLabelHeight = 24;
inline int knobX (int slot) { return 25 + 478 * (slot / 4) + 114 * (slot % 4); }
inline int knobLabelY (bool spacePage) { return spacePage ? 372 : 349; }
inline int knobY (bool spacePage) { return spacePage ? 394 : 371; }
// Echo pair: the first four knobs narrow to leave the second column for "Clock division".
constexpr int echoKnobWidth = 92;
inline int echoKnobX (int slot) { return 21 + 92 * (slot + (slot > 1 ? 1 : 0)); }
constexpr int clockDivisionX = 205;

// Footer.
inline const R keyboardSize { 508, 551, 113, 26 };
inline const R keyboardOctave { 629, 551, 109, 26 };
inline const R tuningButton { 184, 551, 76, 26 };
inline const R mpeButton { 112, 551, 66, 26 };
inline const R keyboard { 20, 584, 718, 62 };
inline const R output { 758, 577, 204, 32 };

// Painted areas.
inline const R headerBand { 0, 0, 980, 52 };
inline const R soundCaption { 28, 157, 345, 20 };
inline const R soundText { 28, 181, 359, 44 };
inline const R soundTextArea { 28, 157, 359, 68 }; // caption and text: what a sound change repaints
inline const R wordmark { 28, 72, 295, 68 };
inline const R tabBand { 0, 236, 980, 44 };
inline const R cardStrip { 16, 293, 948, 49 }; // the card graphs, repainted when their knobs move
inline const R footerBand { 0, 543, 980, 117 };
inline const R harmonyNames { 265, 547, 230, 34 };
inline const R meters { 750, 546, 230, 114 };
constexpr float cardWidth = 470.0f, cardHeight = 239.0f, spaceCardHeight = 214.0f;
inline float cardX (int i) { return 16.0f + 478.0f * (float) i; }
inline juce::Rectangle<float> graphBox (int card) { return { cardX (card) + 284.0f, 301.0f, 171.0f, 33.0f }; }
// Footer meters: 36 segments a channel.
constexpr int meterSegments = 36;
constexpr float meterX = 781.0f, meterStep = 4.93f, meterSegmentWidth = 3.9f, meterSegmentHeight = 5.0f;
constexpr float meterY[2] = { 618.0f, 631.0f };
// Captions: left-aligned in a 345 x 20 box from these points.
inline const juce::Point<float> makerCaption { 61, 16 }, effectCaption { 22, 289 }, keyboardCaption { 20, 553 },
    outputCaption { 765, 553 };
inline const juce::Rectangle<float> voiceCount { 839, 553, 130, 20 };

constexpr int textBoxWidth = 79, textBoxHeight = 24, outputTextWidth = 61, orbitTextWidth = 43;
} // namespace EditorLayout
