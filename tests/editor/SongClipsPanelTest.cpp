// The panels' controls for clips as played, the pad progression clip and per-step chance.
#include "editor/HarmonyPanel.h"
#include "editor/SequencePanel.h"
#include "harmony/HarmonyParameters.h"
#include "plugin/TessaryProcessor.h"
#include "sequencer/Sequence.h"
#include "sequencer/SequencerFolders.h"
#include "sequencer/SequencerParameters.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryUserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// Builds a left-button event by hand, so the tests can call a component's handlers without a real
// pointer. The position at is the current one and down is where the press began, both relative to
// c; dragged marks a gesture that has moved since its press.
juce::MouseEvent mouse (juce::Component& c, juce::Point<float> at, juce::Point<float> down, bool dragged)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, dragged);
}

void click (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    // Press and release share one spot inside the component, which a button takes as a click.
    c.mouseDown (mouse (c, at, at, false));
    c.mouseUp (mouse (c, at, at, false));
}

template <typename Type>
Type& childOf (juce::Component& parent, const juce::String& name)
{
    for (auto* c : parent.getChildren())
        if (c->getName() == name)
            if (auto* typed = dynamic_cast<Type*> (c))
                return *typed;
    // The function returns a reference, so a missing child cannot be handed back as null: the
    // failure is recorded and then the whole test process stops.
    ADD_FAILURE() << "no child named " << name;
    std::abort();
}

int noteOnsIn (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    // -1 stands for a file that cannot be opened or parsed or has other than one track, which
    // keeps it apart from a valid clip without notes, 0.
    if (! in.openedOk() || ! midi.readFrom (in) || midi.getNumTracks() != 1)
        return -1;
    int count = 0;
    // isNoteOn() leaves out note-ons of velocity 0, which MIDI treats as note-offs, so each
    // sounding note counts once.
    for (const auto* e : *midi.getTrack (0))
        count += e->message.isNoteOn() ? 1 : 0;
    return count;
}

struct SongClipsPanels : testing::Test
{
    // Declaration order matters: the folder is constructed before the harness and destroyed after
    // it, and the two references below need host to exist already.
    TemporaryUserFolder user { "tessary-song-clips" };
    ProcessorHarness host;
    TessaryProcessor& processor = *host.processor;
    tessary::Sequence& sequence = processor.getSequence();

    // Reads the atomic behind the parameter. The ID must exist, since JUCE gives a null pointer
    // for an unknown one.
    float raw (const juce::String& id) { return processor.getParameters().getRawParameterValue (id)->load(); }
};

TEST_F (SongClipsPanels, ChanceSliderSetsTheSelectedStepAndTheCellShowsIt)
{
    SequencePanel panel (processor);
    panel.setVisible (true);
    auto& chance = childOf<juce::Slider> (panel, "Chance");
    EXPECT_EQ (chance.getTextFromValue (40.0), "40%");
    EXPECT_EQ (chance.getValue(), 100.0);

    // Steps are selected from 0, while parameter IDs and cell names count from 1, so 2 here means
    // step3chance and "Step 3".
    panel.selectStep (2);
    // The synchronous notification runs the slider's listeners inside this call, so the parameter
    // can be read on the next line.
    chance.setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (raw ("step3chance"), 40.0f);
    EXPECT_EQ (raw ("step1chance"), 100.0f);

    panel.refresh();
    auto& cell = childOf<SequencePanel::Cell> (panel, "Step 3");
    EXPECT_EQ (cell.getShown().chance, 40);
    EXPECT_EQ (childOf<SequencePanel::Cell> (panel, "Step 1").getShown().chance, 100);

    panel.selectStep (0);
    EXPECT_EQ (chance.getValue(), 100.0) << "the slider follows the selection";

    // The cell of a step below 100 % draws its chance; at 100 % it draws as before.
    auto picture = [&cell] {
        juce::Image image (juce::Image::ARGB, cell.getWidth() * 4, cell.getHeight() * 4, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (4.0f));
        cell.paint (g);
        return image;
    };
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    // The cell is captured by reference and each call to picture() draws its present state, so
    // this image has to be taken before the chance goes back to 100.
    const auto withChance = picture();
    panel.selectStep (2);
    chance.setValue (100.0, juce::sendNotificationSync);
    panel.refresh();
    EXPECT_EQ (cell.getShown().chance, 100);
    EXPECT_FALSE (same (withChance, picture()));
}

TEST_F (SongClipsPanels, ClipSwitchChoosesNotesOrAsPlayedForDragAndExport)
{
    SequencePanel panel (processor);
    panel.setVisible (true);
    // In this play mode the stored single notes sound as chords, which lets the count of note-ons
    // tell the two kinds of clip apart.
    host.setParameter ("playMode", (float) playScaleChords);

    auto& kind = childOf<juce::Button> (panel, "MIDI clip kind");
    EXPECT_EQ (kind.getButtonText(), "Notes");
    EXPECT_FALSE (panel.isClipAsPlayed());
    const auto notes = panel.writeDragClip();
    EXPECT_FALSE (notes.getFileName().contains ("as played")) << notes.getFileName();

    click (kind);
    EXPECT_EQ (kind.getButtonText(), "As played");
    EXPECT_TRUE (panel.isClipAsPlayed());
    const auto played = panel.writeDragClip();
    EXPECT_TRUE (played.getFileName().contains (" as played ")) << played.getFileName();
    EXPECT_GT (noteOnsIn (played), noteOnsIn (notes)) << "chords, not the single notes";
    EXPECT_EQ (panel.writeDragClip(), played);

    const auto exported = tessary::midiClipsFolder().getChildFile ("Song");
    panel.exportMidiFile (exported);
    EXPECT_EQ (noteOnsIn (exported.withFileExtension (".mid")), noteOnsIn (played));
    EXPECT_EQ (panel.getStatusLine(), "Song.mid");

    click (kind);
    EXPECT_EQ (kind.getButtonText(), "Notes");
    // Writes to the same name as the export before it, so the count below also shows that the old
    // contents were replaced.
    panel.exportMidiFile (exported);
    EXPECT_EQ (noteOnsIn (exported.withFileExtension (".mid")), noteOnsIn (notes));
}

TEST_F (SongClipsPanels, HarmonyPanelExportsAndDragsThePadProgression)
{
    HarmonyPanel panel (processor);
    panel.setVisible (true);
    auto& dragButton = childOf<juce::Button> (panel, "Drag chords");
    EXPECT_EQ (dragButton.getButtonText(), "Drag chords");
    // Button keeps its mouse handlers protected while Component has them public, so the events go
    // through this base reference.
    juce::Component& drag = dragButton;
    EXPECT_EQ (childOf<juce::Button> (panel, juce::String::fromUTF8 ("Export chords\xe2\x80\xa6")).getButtonText(),
               juce::String::fromUTF8 ("Export chords\xe2\x80\xa6"));

    // The .txt extension has to be replaced, not added to: the result is Progression.mid.
    const auto target = tessary::midiClipsFolder().getChildFile ("Progression.txt");
    ASSERT_TRUE (panel.exportChordsFile (target));
    const auto written = target.withFileExtension (".mid");
    EXPECT_GE (noteOnsIn (written), 8 * 3) << "eight chords";
    EXPECT_EQ (childOf<juce::Label> (panel, "Status").getText(), "Progression.mid");

    const auto clip = panel.writeChordsClip();
    ASSERT_TRUE (clip.existsAsFile());
    EXPECT_TRUE (clip.getFileName().startsWith ("Tessary chords "));
    EXPECT_EQ (panel.writeChordsClip(), clip) << "reused for an unchanged bank";

    // Off any screen the system drag cannot start: the clip is written and the panel says so.
    clip.deleteFile();
    const auto from = drag.getLocalBounds().getCentre().toFloat();
    drag.mouseDown (mouse (drag, from, from, false));
    // The clip was deleted above, so it can only reappear if this gesture, 6 pixels down from the
    // press, writes it anew.
    drag.mouseDrag (mouse (drag, from.translated (0.0f, 6.0f), from, true));
    drag.mouseUp (mouse (drag, from.translated (0.0f, 6.0f), from, true));
    EXPECT_TRUE (clip.existsAsFile());
    EXPECT_EQ (childOf<juce::Label> (panel, "Status").getText(), "Could not start the chords drag.");

    // The clip is an ordinary file, so a path that uses it as a folder cannot be created and the
    // write has to fail.
    EXPECT_FALSE (panel.exportChordsFile (tessary::midiClipsFolder().getChildFile (juce::String (clip.getFileName()))
                                              .getChildFile ("inside a file.mid")));
    EXPECT_EQ (childOf<juce::Label> (panel, "Status").getText(), "Could not write the chords clip.");
}
} // namespace
