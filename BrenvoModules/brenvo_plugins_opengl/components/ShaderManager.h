#pragma once

#include "parameters/signals/Signal.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>

namespace BV
{
/** A development aid: a window of tabbed GLSL editors, each compiled as it is edited, with the
    compiler's log shown under it. Every entry keeps the last text that compiled, for other
    threads to read.

    Compiling needs a current OpenGL context. The editor attaches its own context to itself while
    it is on the screen and runs each compile test on that context's thread; the result comes back
    to the message thread. A text that was set while no context existed counts as failed until the
    context comes, and is compiled then. Everything else runs on the message thread. */
class ShaderManager
{
public:
    /** Emitted on the message thread after an entry compiled. */
    Signal<> shadersChanged;

    class ShaderEditorEntry : public juce::Component
    {
    public:
        ShaderEditorEntry (juce::StringRef name, bool isVertexShader);
        ~ShaderEditorEntry() override;

        /** The last text that compiled; any thread. */
        juce::String getSource() const;
        bool isCompiled() const noexcept { return compiled; }
        bool isVertexShader() const noexcept { return vertex; }

        /** The last compile step found no context; the editor runs it again when one comes. */
        bool isWaitingForContext() const noexcept { return waitingForContext; }

        juce::TextEditor codeEditor, lineNumbers, errorBox;
        std::function<void (bool)> onCompiled;

        /** Runs the compile step on the text now in the code editor, with the context given by
            the editor; without one the text cannot be tested and counts as failed. Runs by
            itself on every edit. */
        void compile();

        /** Where compile tests run; set by the editor that holds the entry. */
        std::function<juce::OpenGLContext*()> getContext;

        void resized() override;

    private:
        void applyResult (const juce::String& text, bool ok, const juce::String& log);

        const bool vertex;
        bool compiled = false;
        bool waitingForContext = false;
        mutable juce::SpinLock sourceLock;
        juce::String source;
        std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    };

    class ShaderEditor : public juce::Component, private juce::OpenGLRenderer, private juce::AsyncUpdater
    {
    public:
        explicit ShaderEditor (ShaderManager& manager);
        ~ShaderEditor() override;

        ShaderEditorEntry& addTextEditor (int index, juce::StringRef name, juce::StringRef source, bool isVertexShader);
        void updateStatus();

        int getNumEntries() const noexcept { return entries.size(); }
        ShaderEditorEntry& getEntry (int index) { return *entries[index]; }
        juce::Label& getStatusLabel() noexcept { return status; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        // Render thread: a new context is only announced here; the entries that found none
        // compile again on the message thread.
        void newOpenGLContextCreated() override { triggerAsyncUpdate(); }
        void renderOpenGL() override {}
        void openGLContextClosing() override {}

        void handleAsyncUpdate() override;

        ShaderManager& manager;
        juce::TabbedComponent tabs{ juce::TabbedButtonBar::TabsAtTop };
        juce::OwnedArray<ShaderEditorEntry> entries;
        juce::Label status;
        juce::OpenGLContext context;
    };

    /** Whether the text compiles as the given stage, on the calling thread's current context;
        the compiler's log goes to `log`. Render thread of a context only. */
    static bool compileTest (const juce::String& text, bool isVertexShader, juce::String& log);
};
} // namespace BV
