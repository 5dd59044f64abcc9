// Factory sounds applied to the parameters, and the user's own sound files.
#include "plugin/TessaryProcessor.h"

#include "files/UserFolders.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"
#include "plugin/ParameterGesture.h"
#include "files/UserFiles.h"
#include "plugin/SoundParameterTable.h"

void TessaryProcessor::applyFactorySound (int index)
{
    if (index < 0 || index >= numFactorySounds)
        return;
    const FactorySound& sound = getFactorySounds()[(size_t) index];
    for (int i = 0; i < SoundParam::count; ++i)
        if (i != SoundParam::master)
            if (auto* p = parameters.getParameter (soundParameterTable[i].id))
                setPlainValueWithGesture (*p, sound.values[i]);

    // The sound's own echo time applies.
    if (auto* sync = parameters.getParameter ("echoSync"); sync != nullptr && (int) echoSyncValue->load() != 0)
        setPlainValueWithGesture (*sync, 0.0f);

    setCurrentSound (sound.name, index, sound.trimDb);
}

bool TessaryProcessor::saveSoundFile (const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    auto tree = makeStateTree();
    const auto name = file.getFileNameWithoutExtension();
    tree.setProperty ("sound", name, nullptr);
    tree.setProperty ("factory", -1, nullptr);
    auto xml = tree.createXml();
    if (xml == nullptr || ! UserFiles::replaceWithText (file, xml->toString()))
        return false;

    setCurrentSound (name, -1, currentTrimDb.load());
    return true;
}

bool TessaryProcessor::loadSoundFile (const juce::File& file)
{
    juce::String text;
    if (! SoundFiles::readBounded (file, SoundFiles::maxSoundFileBytes, text))
        return false;
    auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return false;
    return restoreStateTree (juce::ValueTree::fromXml (*xml), false, file.getFileNameWithoutExtension());
}

juce::File TessaryProcessor::getUserSoundsFolder()
{
    return UserFolders::soundsFolder();
}
