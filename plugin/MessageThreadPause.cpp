#include "plugin/MessageThreadPause.h"

namespace
{
// A parked message thread goes on by itself after this long, whatever the holder does.
constexpr int longestPauseMs = 5000;
} // namespace

MessageThreadPause::~MessageThreadPause()
{
    if (gate != nullptr)
        gate->released.signal();
}

void MessageThreadPause::hold (int waitMs)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (gate != nullptr || messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    auto parking = std::make_shared<Gate>();
    const bool posted = juce::MessageManager::callAsync ([parking] {
        parking->parked.signal();
        parking->released.wait (longestPauseMs);
    });
    if (! posted)
        return;

    gate = parking;
    gate->parked.wait (waitMs);
}
