// tessary-snapshot: the real editor of a fresh processor rendered into a PNG, for pictures of the
// window; with --measure, the message-thread cost of the idle editor and of a full repaint.
#include "editor/ControlMenu.h"
#include "editor/TessaryEditor.h"
#include "plugin/TessaryProcessor.h"
#include "files/UserFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// What the command line asked for. With `measure` set, `width` is the only other field that is
// used.
struct Options
{
    int page = 5;
    int width = 0; // 0: the processor's stored width
    bool library = false;
    juce::String search;
    bool about = false;
    bool menu = false; // the right-click menu of the page's first knob, after one edit
    bool measure = false;
    juce::File out;
};

void usage()
{
    std::fprintf (stderr, "usage: tessary-snapshot --page N [--width W] [--library [--search TEXT]] [--about] [--menu] --out FILE.png\n"
                          "       tessary-snapshot --measure [--width W]\n");
}

// Returns false without a message; main then prints the usage text. A value that fails its test
// makes the chain fall through to the last else, so "--page 7" is treated like an unknown option.
bool parse (const juce::StringArray& args, Options& o)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // The length test matters as well as the digits: containsOnly accepts an empty string and
        // would also let "12" through.
        if (a == "--page" && hasValue && args[i + 1].containsOnly ("012345") && args[i + 1].length() == 1)
            o.page = args[++i].getIntValue();
        else if (a == "--width" && hasValue && args[i + 1].containsOnly ("0123456789") && args[i + 1].length() <= 4)
            o.width = args[++i].getIntValue();
        else if (a == "--library")
            o.library = true;
        else if (a == "--search" && hasValue)
            o.search = args[++i];
        else if (a == "--about")
            o.about = true;
        else if (a == "--menu")
            o.menu = true;
        else if (a == "--measure")
            o.measure = true;
        else if (a == "--out" && hasValue)
            o.out = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        else
            return false;
    }
    // Checked after the loop, so --search may precede --library.
    if (o.search.isNotEmpty() && ! o.library)
        return false;
    // Zero means no width was given, so it skips the range check.
    if (o.width != 0 && (o.width < 840 || o.width > 1764))
        return false;
    // Measuring prints its results and needs no output file; a picture does.
    return o.measure || o.out != juce::File();
}

// Takes the value in the parameter's own units and converts it to the 0 to 1 range that the host
// interface expects. An unknown id is ignored.
void setParameter (TessaryProcessor& p, const char* id, float plain)
{
    if (auto* param = p.getParameters().getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// The events in `midi` reach the first block only, because the buffer is emptied after each one;
// otherwise a note-on would be sent again with every block. The 512 samples match the size given
// to prepareToPlay.
void render (TessaryProcessor& processor, int blocks, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < blocks; ++i)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
}

// Milliseconds per call, the best of several runs of many calls.
template <typename Fn>
double bestMs (int calls, Fn&& fn)
{
    // Starts above any real timing, so the first run always replaces it.
    double best = 1e30;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            fn();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // Each run gives a mean over its calls, and the smallest of the five means is kept, since
        // interruptions by other work can only make a run slower.
        best = juce::jmin (best, took.count() / calls);
    }
    return best;
}

// The exit status doubles as a check: 1 if the idle ticks asked for a repaint or no editor could
// be made, otherwise 0.
int measure (int width)
{
    // Declared before the editor so that it is destroyed after it.
    TessaryProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setEditorWidth (width == 0 ? 1120 : width);
    auto editor = std::unique_ptr<TessaryEditor> (dynamic_cast<TessaryEditor*> (processor.createEditor()));
    if (editor == nullptr)
        return 1;
    juce::Image target (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    // These two ticks come before the counter is read, so repaints they request while the editor
    // settles do not count against the idle check.
    editor->tick();
    editor->tick();
    const int before = editor->getRepaintRequestCount();
    const double idleTick = bestMs (2000, [&] { editor->tick(); });
    // Covers all five runs, 10000 ticks in total; a single repaint request makes this false.
    const bool quiet = editor->getRepaintRequestCount() == before;

    // A tick with moving meters: the tick and the repaint of the meter area it asks for.
    juce::MidiBuffer midi;
    // No note-off follows, so the note is still held during the timed ticks below. The 8 blocks
    // are 4096 samples, about 85 ms at 48 kHz.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    render (processor, 8, midi);
    // The rectangle is in the editor's canvas coordinates. The transform brings it to window
    // pixels, and rounding outwards keeps partly covered edge pixels in the area.
    const auto meterArea = juce::Rectangle<float> (750, 546, 230, 114).transformedBy (editor->getCanvasTransform()).getSmallestIntegerContainer();
    double meterTick = 1e30;
    for (int run = 0; run < 5; ++run)
    {
        std::chrono::duration<double, std::milli> spent {};
        for (int i = 0; i < 50; ++i)
        {
            juce::MidiBuffer none;
            render (processor, 1, none); // new peaks for the meters; not timed
            const auto start = std::chrono::steady_clock::now();
            editor->tick();
            juce::Graphics g (target);
            // Limits the painting to the meters, so the figure is not that of a full repaint.
            g.reduceClipRegion (meterArea);
            editor->paintEntireComponent (g, true);
            spent += std::chrono::steady_clock::now() - start;
        }
        meterTick = juce::jmin (meterTick, spent.count() / 50);
    }

    std::printf ("window %d x %d\n", editor->getWidth(), editor->getHeight());
    // The page change stays outside the timed function, which covers painting alone.
    for (int page : { 5, 0, 2 })
    {
        editor->setPage (page);
        const double full = bestMs (10, [&] {
            juce::Graphics g (target);
            editor->paintEntireComponent (g, true);
        });
        std::printf ("full repaint, page %d: %.3f ms\n", page, full);
    }
    std::printf ("idle timer tick: %.2f us, %s\n", idleTick * 1000.0, quiet ? "no repaint requested" : "REPAINTS REQUESTED");
    std::printf ("tick with moving meters and their repaint: %.3f ms\n", meterTick);
    return quiet ? 0 : 1;
}

// The menu as the pop-up draws it, with the skin's own menu drawing, opened at the control's
// centre; `highlighted` is the row under the pointer.
void drawMenu (juce::Image& image, juce::Component& editor, juce::Component& control, const juce::PopupMenu& menu,
               const juce::String& highlighted)
{
    // Two passes are needed: the box cannot be placed or its background drawn until all the rows
    // have been measured. The text is copied into each row because the iterator and its item are
    // gone by the second pass.
    auto& lf = editor.getLookAndFeel();
    struct Row
    {
        bool separator, enabled, ticked;
        juce::String text;
        int height;
    };
    std::vector<Row> rows;
    int width = 0, height = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
        rows.push_back ({ item.isSeparator, item.isEnabled, item.isTicked, item.text, h });
        // The box is as wide as its widest row and as tall as all rows together, with the border
        // added on each side later.
        width = juce::jmax (width, w);
        height += h;
    }
    const int border = lf.getPopupMenuBorderSize();
    const auto at = editor.getLocalArea (&control, control.getLocalBounds()).getCentre();
    // A box that would cross the edge is moved inwards: one 200 wide at x = 1000 in a window of
    // 1120 ends up at x = 920.
    const auto box = juce::Rectangle<int> (at.x, at.y, width + 2 * border, height + 2 * border).constrainedWithin (editor.getLocalBounds());
    juce::Graphics g (image);
    // Must come before setOrigin, since `box` is in image coordinates; afterwards the same
    // rectangle would be shifted by its own position.
    g.reduceClipRegion (box); // the background fills what it may
    g.setOrigin (box.getPosition());
    lf.drawPopupMenuBackground (g, box.getWidth(), box.getHeight());
    int y = border;
    for (const auto& row : rows)
    {
        // The highlight is found by comparing text, so a wording that matches no row leaves the
        // menu without one.
        lf.drawPopupMenuItem (g, { border, y, width, row.height }, row.separator, row.enabled, row.text == highlighted,
                              row.ticked, false, row.text, {}, nullptr, nullptr);
        y += row.height;
    }
}

int snapshot (const Options& o)
{
    TessaryProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    if (o.width != 0)
        processor.setEditorWidth (o.width);
    if (o.page == 5)
    {
        // A pattern playing, so that a step is lit.
        setParameter (processor, "seqClock", 1.0f);
        juce::MidiBuffer none;
        // 40 blocks are 20480 samples, about 0.43 s at 48 kHz.
        render (processor, 40, none);
    }

    auto editor = std::unique_ptr<TessaryEditor> (dynamic_cast<TessaryEditor*> (processor.createEditor()));
    if (editor == nullptr)
        return 1;
    editor->setPage (o.page);
    if (o.page == 3)
        editor->getHarmonyPanel().setTimingPage (true);
    if (o.library)
    {
        editor->openLibrary();
        if (o.search.isNotEmpty())
            editor->getLibraryPanel().setSearchText (o.search);
    }
    if (o.about)
        editor->getAbout().open();
    // Stays null when no menu was asked for or no direct child of the editor has the id, and the
    // menu is then not drawn.
    juce::Component* menuControl = nullptr;
    if (o.menu)
    {
        // One edit first, so that the menu offers to undo it.
        menuControl = editor->findChildWithID ("cutoff");
        if (auto* cutoff = processor.getParameters().getParameter ("cutoff"); cutoff != nullptr && menuControl != nullptr)
        {
            cutoff->beginChangeGesture();
            cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (3400.0f));
            cutoff->endChangeGesture();
        }
    }
    // No message loop runs in this program, so the tick is called by hand to bring the editor up
    // to date before the picture is taken.
    editor->tick();

    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The menu is painted onto the finished picture, not opened as a window, and is built after
    // the edit above so that it reflects it.
    if (menuControl != nullptr)
        drawMenu (image, *editor, *menuControl, ControlMenu::build (processor, "cutoff", editor.get()), "Reset to default");
    if (o.about)
        editor->getAbout().close();

    juce::PNGImageFormat png;
    // The encoder's result is passed on, so a failed write can be reported below.
    const bool ok = UserFiles::replaceThroughTemporary (o.out, [&] (juce::OutputStream& stream) {
        return png.writeImageToStream (image, stream);
    });
    if (! ok)
    {
        std::fprintf (stderr, "could not write %s\n", o.out.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf ("%s: %d x %d\n", o.out.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
    return 0;
}
} // namespace

// Exit codes: 0 for success, 1 when the work itself failed or repaints were requested while idle,
// 2 for a bad command line.
int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    if (! parse (args, options))
    {
        usage();
        return 2;
    }

    // Has to exist before any component is created and outlives them all, as the processor and
    // editor are local to the functions called next.
    juce::ScopedJuceInitialiser_GUI gui;
    const int result = options.measure ? measure (options.width) : snapshot (options);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
