/*
 * Carries settings from a producer thread to the audio side and decides how much has to be
 * rebuilt. A batch taken from the ring is reduced, applied to info and then judged by changeLevel,
 * the highest level its commands raised: 3 rebuilds on the calling thread, 1 and 2 start the
 * worker. While the worker runs or mustInterpolate is set, commands wait in the queue, so they
 * cannot alter info during that time.
 */
#include "dsp/convolution/ConvolutionImpl.h"

// The command queue: posting, draining, keeping the newest command of each kind and applying it.
namespace juce::vexa
{
namespace
{
// Has to exceed the highest CommandType code, 11; repeated commands with a code left out would all
// be applied.
constexpr int numCommandTypes = 12;
}

void Convolution::Impl::queueCommands (const int* types, const var* parameters, int count)
{
    // A batch that does not fit loses its last commands. The scope publishes the entries when it
    // is destroyed, after the copy. The free space may wrap round the ring's end, hence two
    // ranges, with read running on across both.
    const auto scope = queue.write (jmin (count, queue.getFreeSpace()));
    int read = 0;

    for (const auto& [start, size] :
         { std::pair{ scope.startIndex1, scope.blockSize1 }, std::pair{ scope.startIndex2, scope.blockSize2 } })
    {
        for (int i = 0; i < size; ++i, ++read)
        {
            queuedTypes[(size_t) (start + i)] = types[read];
            queuedParameters[(size_t) (start + i)] = parameters[read];
        }
    }
}

void Convolution::Impl::processFifo()
{
    if (queue.getNumReady() == 0 || isThreadRunning() || mustInterpolate.load())
        return;

    int numRead = 0;
    {
        // The inner block ends this scope early, which gives the slots back to the producer before
        // the slower work below.
        const auto scope = queue.read (jmin (queue.getNumReady(), maximumCommandsPerPass));

        for (const auto& [start, size] :
             { std::pair{ scope.startIndex1, scope.blockSize1 }, std::pair{ scope.startIndex2, scope.blockSize2 } })
        {
            for (int i = 0; i < size; ++i, ++numRead)
            {
                workingTypes[(size_t) numRead] = queuedTypes[(size_t) (start + i)];
                // Swapping avoids copying the var on this thread; the old working value stays in
                // the slot until the producer overwrites it.
                std::swap (workingParameters[(size_t) numRead], queuedParameters[(size_t) (start + i)]);
            }
        }
    }

    // The newest command of each kind wins; the survivors keep their arrival order.
    for (int type = 0; type < numCommandTypes; ++type)
    {
        bool seen = false;

        // Runs from newest to oldest: for rate 44100, block 512, rate 48000, the first entry
        // becomes ignore and the other two are applied in that order. Entries keep their places so
        // that types and parameters still match by index.
        for (int i = numRead; --i >= 0;)
        {
            if (workingTypes[(size_t) i] != type)
                continue;

            if (seen)
                workingTypes[(size_t) i] = (int) CommandType::ignore;

            seen = true;
        }
    }

    changeLevel = 0;

    for (int i = 0; i < numRead; ++i)
        applyCommand ((CommandType) workingTypes[(size_t) i], workingParameters[(size_t) i]);

    // Without a source the engines get a single unit sample, the identity of convolution, and a
    // default format where none has arrived.
    if (info.sourceType == SourceType::none)
    {
        info.sourceType = SourceType::audioBuffer;

        if (info.sampleRate == 0.0)
            info.sampleRate = 44100.0;

        if (info.maximumBlockSize == 0)
            info.maximumBlockSize = 128;

        info.loadedSampleRate = info.sampleRate;
        info.wantedSize = 1;
        info.sourceFile = File();
        info.sourceData = nullptr;
        info.sourceDataSize = 0;
        info.startOffset = 0;

        float unit = 1.0f;
        float* channels[]{ &unit };
        stageImpulseResponse (dsp::AudioBlock<float> (channels, 1, 1));
    }

    if (changeLevel == 3)
    {
        readSource();
        prepareImpulseResponse();
        initialiseEngines();
    }
    else if (changeLevel > 0)
    {
        startThread();
    }
}

void Convolution::Impl::raiseChangeLevel (int level) noexcept { changeLevel = jmax (changeLevel, level); }

template <typename Value>
void Convolution::Impl::change (Value& field, Value value, int level)
{
    // An equal value raises nothing, so preparing again with the same rate and block size causes
    // no rebuild.
    if (value != field)
    {
        field = value;
        raiseChangeLevel (level);
    }
}

void Convolution::Impl::applyCommand (CommandType type, const var& parameter)
{
    switch (type)
    {
        case CommandType::rebuildEngines:
            raiseChangeLevel (3);
            break;
        case CommandType::sampleRate:
            change (info.sampleRate, (double) parameter, 3);
            break;
        case CommandType::maximumBlockSize:
            change (info.maximumBlockSize, (int64) (int) parameter, 3);
            break;
        case CommandType::zeroLatency:
            change (zeroLatency, (bool) parameter, 3);
            break;
        case CommandType::headSize:
            change (headSize, (int) parameter, 3);
            nonUniform = headSize > 0;
            break;
        case CommandType::source:
            applySource (parameter);
            break;
        case CommandType::impulseResponseSize:
            change (info.wantedSize, (int64) parameter, 2);
            break;
        case CommandType::stereo:
            info.stereo = (bool) parameter;
            break;
        case CommandType::trimming:
            change (info.trimming, (bool) parameter, 1);
            break;
        case CommandType::normalisation:
            change (info.normalisation, (bool) parameter, 1);
            break;
        case CommandType::minimumPhase:
            change (info.minimumPhase, (bool) parameter, 1);
            break;
        case CommandType::ignore:
        default:
            break;
    }
}

void Convolution::Impl::applySource (const var& parameter)
{
    const auto type = (SourceType) (int) parameter[0];
    change (info.sourceType, type, 2);

    if (type == SourceType::memoryBlock)
    {
        const auto* block = parameter[1].getBinaryData();
        const void* data = block != nullptr ? block->getData() : nullptr;
        const auto size = block != nullptr ? (int64) block->getSize() : 0;

        // Compares address and length, not contents. The previous block is still held by
        // sourceHolder here, so a different block cannot have its address.
        if (data != info.sourceData || size != info.sourceDataSize)
            raiseChangeLevel (2);

        // Sharing ownership of the parameter keeps the raw pointer in info valid.
        sourceHolder = parameter;
        info.sourceData = data;
        info.sourceDataSize = size;
        info.sourceFile = File();
    }
    else if (type == SourceType::audioFile)
    {
        change (info.sourceFile, File (parameter[1].toString()), 2);
        info.sourceData = nullptr;
        info.sourceDataSize = 0;
        sourceHolder = var();
    }
    else if (type == SourceType::audioBuffer)
    {
        info.loadedSampleRate = (double) parameter[1];
        // Raised each time, since the parameter holds only a rate and cannot tell whether the
        // staged samples have changed.
        raiseChangeLevel (2);
        info.sourceFile = File();
        info.sourceData = nullptr;
        info.sourceDataSize = 0;
        sourceHolder = var();
    }
}
} // namespace juce::vexa
