#include "library/SoundVariation.h"

#include "files/UntrustedXml.h"
#include "library/FactorySound.h"
#include "library/SoundApplication.h"
#include "library/SoundFiles.h"
#include "plugin/ParameterGesture.h"
#include "plugin/SoundParameterTable.h"

#include <cmath>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

} // namespace

namespace SoundVariation
{
bool applySoundSnapshot (SoundTarget& target, const juce::MemoryBlock& blob)
{
    if (blob.isEmpty())
        return false;
    std::unique_ptr<juce::XmlElement> xml;
    if (! UntrustedXml::parseStateBlob (blob.getData(), blob.getSize(), { SoundFiles::maxStateBytes }, xml))
        return false;
    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.hasType ("Tessary10"))
        return false;

    const double trimDb = tree.getProperty ("trimDb", 0.0);
    if (! std::isfinite (trimDb) || trimDb < -30.0 || trimDb > 30.0)
        return false;

    // Every check first; then only what differs changes.
    auto& parameters = target.getParameters();
    float values[SoundParam::count];
    for (int i = 0; i < SoundParam::count; ++i)
    {
        const SoundParameterRow& row = soundParameterTable[i];
        bool found = false;
        for (const auto& child : tree)
        {
            if (child.getProperty (idProperty).toString() != row.id)
                continue;
            if (! child.hasProperty (valueProperty))
                return false;
            const double v = child.getProperty (valueProperty);
            if (! std::isfinite (v) || v < (double) row.minimum - 0.0001 || v > (double) row.maximum + 0.0001)
                return false;
            if (! found)
                values[i] = (float) v;
            found = true;
        }
        if (! found)
            return false;
    }

    for (int i = 0; i < SoundParam::count; ++i)
        if (i != SoundParam::master && values[i] != parameters.getRawParameterValue (soundParameterTable[i].id)->load())
            if (auto* p = parameters.getParameter (soundParameterTable[i].id))
                setPlainValueWithGesture (*p, values[i]);

    const int division = tree.getChildWithProperty (idProperty, "echoSync").getProperty (valueProperty, 0);
    if (division >= 0 && division < 18 && division != (int) parameters.getRawParameterValue ("echoSync")->load())
        if (auto* sync = parameters.getParameter ("echoSync"))
            setPlainValueWithGesture (*sync, (float) division);

    int factory = tree.getProperty ("factory", -1);
    if (factory < 0 || factory >= numFactorySounds)
        factory = -1;
    target.setCurrentSound (tree.getProperty ("sound", "User sound").toString(), factory, (float) trimDb);
    return true;
}

void inspire (SoundTarget& target)
{
    auto& random = juce::Random::getSystemRandom();
    const int current = target.getCurrentFactoryIndex();
    if (current < 0)
        SoundApplication::applyFactorySound (target, random.nextInt (numFactorySounds));
    else
        SoundApplication::applyFactorySound (target, (random.nextInt (numFactorySounds - 1) + current + 1) % numFactorySounds);
}

void evolve (SoundTarget& target)
{
    auto& random = juce::Random::getSystemRandom();
    auto delta = [&random] (float base, float spread) {
        const float sign = random.nextBool() ? 1.0f : -1.0f;
        return sign * (base + spread * random.nextFloat());
    };
    const float colour = delta (0.09f, 0.1f);
    const float motion = delta (0.1f, 0.12f);
    const float space = delta (0.06f, 0.08f);

    const struct
    {
        const char* id;
        float change;
    } moves[] = { { "spectrum", colour },       { "cutoff", 0.65f * colour }, { "drift", motion },
                  { "wander", 0.75f * motion }, { "period", -0.45f * motion }, { "space", space },
                  { "bloom", 0.75f * space } };

    auto& parameters = target.getParameters();
    for (const auto& move : moves)
        if (auto* p = parameters.getParameter (move.id))
            setNormalisedValueWithGesture (*p, foldIntoUnit (p->getValue() + move.change));

    auto name = target.getCurrentSoundName();
    if (! name.endsWith (" / Evolved"))
        name += " / Evolved";
    target.setCurrentSound (name, -1, target.getCurrentTrimDb());
}
} // namespace SoundVariation
