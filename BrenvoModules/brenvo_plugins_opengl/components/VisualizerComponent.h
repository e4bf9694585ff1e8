#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace BV
{
class VisualizersDSP;

/** The base of every component that shows the results of meter analysers. It ties itself to its
    analysers so that they run only while some component showing them is active, at the rate the
    fastest of those needs.

    Message thread: construction, destruction and the visibility hooks. Whenever its activity may
    have changed, the component publishes its activity and refresh interval as atomics and tells
    its analysers; analysers read only those atomics, from any thread. */
class VisualizerComponent : public juce::Component, public juce::ComponentListener
{
public:
    explicit VisualizerComponent (std::weak_ptr<VisualizersDSP> dsp);
    explicit VisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>> dsps);
    ~VisualizerComponent() override;

    virtual int getRefreshIntervalMs() const = 0;
    virtual bool isActive() const = 0;

    /** Stops or resumes the drawing; the analysers learn of it only at the next visibility change. */
    virtual void setEnabled (bool shouldBeEnabled);
    bool isVisualizerEnabled() const noexcept { return enabled.load(); }

    /** The activity and interval last published on the message thread; any thread. */
    bool isActiveForAnalysis() const noexcept { return publishedActive.load(); }
    int getPublishedRefreshIntervalMs() const noexcept { return publishedIntervalMs.load(); }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void componentVisibilityChanged (juce::Component&) override;

protected:
    /** Publishes the current activity and tells every analyser that still exists. */
    void notifyAnalysers();

    /** Tells the analysers that this component is gone; the destructor does it too. */
    void unlinkFromAnalysers();

    const std::vector<std::weak_ptr<VisualizersDSP>>& getDSPs() const noexcept { return dsps; }

    std::atomic<bool> enabled{ true };

private:
    std::vector<std::weak_ptr<VisualizersDSP>> dsps;
    std::atomic<bool> publishedActive{ false };
    std::atomic<int> publishedIntervalMs{ 1000 };
    bool linked = true;
};
} // namespace BV
