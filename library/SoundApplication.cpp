#include "library/SoundApplication.h"

#include "files/UntrustedXml.h"
#include "files/UserFiles.h"
#include "library/FactorySound.h"
#include "library/SoundFiles.h"
#include "plugin/ParameterGesture.h"
#include "plugin/SoundParameterTable.h"

namespace SoundApplication
{
void applyFactorySound (SoundTarget& target, int index)
{
    if (index < 0 || index >= numFactorySounds)
        return;
    const FactorySound& sound = getFactorySounds()[(size_t) index];
    auto& parameters = target.getParameters();
    for (int i = 0; i < SoundParam::count; ++i)
        if (i != SoundParam::master)
            if (auto* p = parameters.getParameter (soundParameterTable[i].id))
                setPlainValueWithGesture (*p, sound.values[i]);

    // The sound's own echo time applies.
    if (auto* sync = parameters.getParameter ("echoSync"); sync != nullptr && (int) parameters.getRawParameterValue ("echoSync")->load() != 0)
        setPlainValueWithGesture (*sync, 0.0f);

    target.setCurrentSound (sound.name, index, sound.trimDb);
}

bool saveSoundFile (SoundTarget& target, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    auto tree = target.makeSoundTree();
    const auto name = file.getFileNameWithoutExtension();
    tree.setProperty ("sound", name, nullptr);
    tree.setProperty ("factory", -1, nullptr);
    auto xml = tree.createXml();
    if (xml == nullptr || ! UserFiles::replaceWithText (file, xml->toString()))
        return false;

    target.setCurrentSound (name, -1, target.getCurrentTrimDb());
    return true;
}

bool loadSoundFile (SoundTarget& target, const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (! UntrustedXml::parseFile (file, { (size_t) SoundFiles::maxSoundFileBytes }, xml))
        return false;
    return target.restoreStateTree (juce::ValueTree::fromXml (*xml), false, file.getFileNameWithoutExtension());
}
} // namespace SoundApplication
