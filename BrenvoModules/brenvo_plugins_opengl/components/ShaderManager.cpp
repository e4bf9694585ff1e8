/*
 * Compiles edited shader text and reports the outcome. An edit runs compile on the message thread,
 * which sends the text to the GL thread for compileTest; the result is posted back to applyResult,
 * which stores the text if it compiled and calls onCompiled. The editor then updates its status
 * line and, on success, emits shadersChanged. An entry that finds no attached context is marked as
 * waiting, and handleAsyncUpdate compiles it once newOpenGLContextCreated has announced a context.
 */
#include "brenvo_plugins_opengl/components/ShaderManager.h"

namespace BV
{
using namespace juce::gl;

bool ShaderManager::compileTest (const juce::String& text, bool isVertexShader, juce::String& log)
{
    auto* context = juce::OpenGLContext::getCurrentContext();
    if (context == nullptr)
    {
        log = "No OpenGL context to compile on";
        return false;
    }

    // A throwaway program that is never linked: it finds errors within one stage, not mismatches
    // between a vertex and a fragment shader.
    juce::OpenGLShaderProgram program (*context);
    const auto ok = program.addShader (text, isVertexShader ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    log = ok ? juce::String() : program.getLastError();
    return ok;
}

ShaderManager::ShaderEditorEntry::ShaderEditorEntry (juce::StringRef name, bool isVertexShader)
    : vertex (isVertexShader)
{
    setName (name);

    codeEditor.setMultiLine (true);
    codeEditor.setReturnKeyStartsNewLine (true);
    codeEditor.setTabKeyUsedAsCharacter (true);
    codeEditor.onTextChange = [this] { compile(); };

    for (auto* box : { &lineNumbers, &errorBox })
    {
        box->setMultiLine (true);
        box->setReadOnly (true);
    }

    for (auto* box : { &codeEditor, &lineNumbers, &errorBox })
        addAndMakeVisible (box);
}

ShaderManager::ShaderEditorEntry::~ShaderEditorEntry() { *alive = false; }

juce::String ShaderManager::ShaderEditorEntry::getSource() const
{
    const juce::SpinLock::ScopedLockType sl (sourceLock);
    return source;
}

void ShaderManager::ShaderEditorEntry::compile()
{
    const auto text = codeEditor.getText();

    juce::String numbers;
    // A final line break ends the last line; it does not start another.
    auto lines = juce::StringArray::fromLines (text).size();
    // Two lines, each closed by a break, split into three pieces with an empty last one; this
    // brings the count back to 2.
    if (text.endsWithChar ('\n') && lines > 0)
        --lines;

    for (int i = 1; i <= lines; ++i)
        numbers << i << "\n";
    lineNumbers.setText (numbers, juce::sendNotification);

    auto* context = getContext ? getContext() : nullptr;
    // Set on each run, so a later compile with an attached context clears it.
    waitingForContext = context == nullptr || !context->isAttached();

    if (waitingForContext)
    {
        applyResult (text, false, "No OpenGL context to compile on");
        return;
    }

    // The test runs on the context's thread; its answer comes back here, unless the entry went.
    context->executeOnGLThread (
        [text, stage = vertex, weak = std::weak_ptr<bool> (alive), self = this] (juce::OpenGLContext&)
        {
            // The entry may be destroyed meanwhile, so this thread works on the captured copies
            // and does not touch self.
            juce::String log;
            const auto ok = compileTest (text, stage, log);
            juce::MessageManager::callAsync (
                [=]
                {
                    // The destructor clears the flag on this same message thread, so the entry
                    // cannot go between the test and the call.
                    if (const auto live = weak.lock(); live != nullptr && *live)
                        self->applyResult (text, ok, log);
                });
        },
        false);
}

void ShaderManager::ShaderEditorEntry::applyResult (const juce::String& text, bool ok, const juce::String& log)
{
    if (ok)
    {
        {
            const juce::SpinLock::ScopedLockType sl (sourceLock);
            // The tested text is stored, which may be older than what the code editor now holds.
            // On failure source keeps the last text that compiled.
            source = text;
        }
        compiled = true;
        errorBox.setText ({}, juce::dontSendNotification);
    }
    else
    {
        compiled = false;
        errorBox.setText (log, juce::dontSendNotification);
    }

    // Comes after compiled is set, because updateStatus reads it.
    if (onCompiled)
        onCompiled (ok);
}

void ShaderManager::ShaderEditorEntry::resized()
{
    auto area = getLocalBounds();
    // The clamp gives a component 40 high entirely to the error box and leaves no height for the
    // others.
    errorBox.setBounds (area.removeFromBottom (std::min (area.getHeight(), 60)));
    lineNumbers.setBounds (area.removeFromLeft (std::min (area.getWidth(), 60)));
    codeEditor.setBounds (area);
}

ShaderManager::ShaderEditor::ShaderEditor (ShaderManager& m) : manager (m)
{
    addAndMakeVisible (tabs);
    addAndMakeVisible (status);
    context.setRenderer (this);
    context.setComponentPaintingEnabled (true);
    context.attachTo (*this);
}

ShaderManager::ShaderEditor::~ShaderEditor()
{
    // Detached first, so the render thread can post no new update after cancelPendingUpdate.
    context.detach();
    cancelPendingUpdate();
    // The tabs do not own the entries, so they let go of them before the array deletes them.
    tabs.clearTabs();
}

void ShaderManager::ShaderEditor::handleAsyncUpdate()
{
    for (auto* entry : entries)
        if (entry->isWaitingForContext())
            entry->compile();
}

ShaderManager::ShaderEditorEntry& ShaderManager::ShaderEditor::addTextEditor (int index, juce::StringRef name,
                                                                              juce::StringRef source,
                                                                              bool isVertexShader)
{
    auto* entry = entries.insert (index, new ShaderEditorEntry (name, isVertexShader));
    entry->getContext = [this] { return &context; };
    entry->onCompiled = [this] (bool ok)
    {
        updateStatus();
        if (ok)
            manager.shadersChanged.emit();
    };

    tabs.addTab (juce::String (name), juce::Colours::white, entry, false, index);
    // Set last: the change notice leads to compile, which uses getContext and onCompiled, and
    // updateStatus finds an entry by its tab.
    entry->codeEditor.setText (juce::String (source), true);
    return *entry;
}

void ShaderManager::ShaderEditor::updateStatus()
{
    juce::StringArray failed;
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (auto* entry = dynamic_cast<ShaderEditorEntry*> (tabs.getTabContentComponent (i));
            entry != nullptr && !entry->isCompiled())
            failed.add (tabs.getTabNames()[i]);

    if (!failed.isEmpty())
    {
        status.setText ("Error in the following shaders : " + failed.joinIntoString (", "), juce::dontSendNotification);
        status.setColour (juce::Label::textColourId, juce::Colour (0xff8b0000));
    }
    else
    {
        status.setText ("Compiled Successfuly", juce::dontSendNotification);
        status.setColour (juce::Label::textColourId, juce::Colour (0xff008000));
    }
}

void ShaderManager::ShaderEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xfffffafa)); }

void ShaderManager::ShaderEditor::resized()
{
    auto area = getLocalBounds();
    status.setBounds (area.removeFromBottom (std::min (area.getHeight(), 30)));
    tabs.setBounds (area);
}
} // namespace BV
