#include "host/HostState.h"
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Saving and restoring through the host: one instance's state, edited the way a session would
// differ (another sound, trim and window width), restored into a second instance.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> createInstance()
{
    juce::String error;
    return HostedPlugin::create (error);
}
} // namespace

TEST (HostedState, SecondInstanceRestoresParametersSoundTrimAndWidth)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);
    auto& params = first->getParameters();
    for (int i = 0; i < std::min (40, params.size()); i += 3)
        params[i]->setValueNotifyingHost (0.25f + 0.01f * (float) i);

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    HostState::Vst3 state;
    ASSERT_TRUE (state.read (saved));
    auto tree = state.own();
    HostState::editSession (tree);
    state.replaceOwn (tree);

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    const auto edited = state.write();
    second->setStateInformation (edited.getData(), (int) edited.getSize());

    juce::MemoryBlock again;
    second->getStateInformation (again);
    HostState::Vst3 restored;
    ASSERT_TRUE (restored.read (again));
    const auto back = restored.own();
    HostState::expectRestored (back, tree);
    // The host's cached values of the first instance are unsnapped; the plug-in keeps values on
    // their step, so the two agree to within a step.
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), params[i]->getValue(), 0.01f) << params[i]->getName (64);
}
