#pragma once

#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"

namespace BV
{
/** Watches a set of OpenGL visualisers and emits its signal whenever, after one of them was
    released, none of them is enabled any more. A member that is destroyed leaves the group.
    Message thread for membership; the check runs on the thread that releases a member. */
class OpenGLVisualizerComponent::Group
{
public:
    Group() = default;
    virtual ~Group();

    Group (const Group&) = delete;
    Group& operator= (const Group&) = delete;

    void addMember (OpenGLVisualizerComponent* component);
    void removeMember (OpenGLVisualizerComponent* component);

    bool areAllDisabled() const;

    /** Emits the signal when no member is enabled. */
    virtual void checkMembers();

    Signal<>& getSignal() noexcept { return signal; }

private:
    struct Member
    {
        OpenGLVisualizerComponent* component;
        int releasedConnection, destroyedConnection;
    };

    mutable juce::CriticalSection lock;
    std::vector<Member> members;
    Signal<> signal;
};
} // namespace BV
