/*
 * Holds plain pointers to its members and stays connected to each one's signals, so that a release
 * runs checkMembers and a destruction removes the pointer before the component is gone.
 */
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponentGroup.h"

namespace BV
{
OpenGLVisualizerComponent::Group::~Group()
{
    // The handlers capture this, so none may stay connected once the group is gone.
    const juce::ScopedLock sl (lock);
    for (auto& m : members)
    {
        m.component->getReleasedSignal().disconnect (m.releasedConnection);
        m.component->getDestroyedSignal().disconnect (m.destroyedConnection);
    }
}

void OpenGLVisualizerComponent::Group::addMember (OpenGLVisualizerComponent* component)
{
    if (component == nullptr)
        return;

    const auto released =
        component->getReleasedSignal().connect ([this] (OpenGLVisualizerComponent*) { checkMembers(); });
    const auto destroyed =
        component->getDestroyedSignal().connect ([this] (OpenGLVisualizerComponent* c) { removeMember (c); });
    const juce::ScopedLock sl (lock);
    members.push_back ({ component, released, destroyed });
}

void OpenGLVisualizerComponent::Group::removeMember (OpenGLVisualizerComponent* component)
{
    const juce::ScopedLock sl (lock);
    for (auto it = members.begin(); it != members.end(); ++it)
        if (it->component == component)
        {
            component->getReleasedSignal().disconnect (it->releasedConnection);
            component->getDestroyedSignal().disconnect (it->destroyedConnection);
            members.erase (it);
            return;
        }
}

bool OpenGLVisualizerComponent::Group::areAllDisabled() const
{
    const juce::ScopedLock sl (lock);
    // With no members the loop finds nothing enabled and the answer is true.
    for (const auto& m : members)
        if (m.component->isVisualizerEnabled())
            return false;

    return true;
}

void OpenGLVisualizerComponent::Group::checkMembers()
{
    // areAllDisabled gives the lock back before the emit, so listeners do not run under it.
    if (areAllDisabled())
        signal.emit();
}
} // namespace BV
