/*
 * Convolves one channel with a response by partitioned overlap-add in the frequency domain. The
 * response is cut into spectra once; each input block's spectrum enters a ring and is multiplied
 * with the partitions, and the part of the result that reaches past the block is kept in
 * bufferOverlap. The zero-latency and the delayed process methods leave different contents in
 * bufferOutput, so an engine has to stay with one of them between resets. Until initialise or
 * copyStateFrom has run, both leave the output untouched.
 */
#include "dsp/convolution/ConvolutionEngine.h"

#include "dsp/convolution/PackedSpectrum.h"
#include "dsp/convolution/Partitions.h"

namespace juce::vexa
{
namespace
{
void copyBuffer (AudioBuffer<float>& target, const AudioBuffer<float>& source)
{
    target.setSize (1, source.getNumSamples(), false, false, true);
    FloatVectorOperations::copy (target.getWritePointer (0), source.getReadPointer (0), source.getNumSamples());
}
} // namespace

ConvolutionEngine::ConvolutionEngine() = default;
ConvolutionEngine::~ConvolutionEngine() = default;

void ConvolutionEngine::initialise (const Convolution::ImpulseInfo& info, int channel)
{
    const auto maximumBlock = (size_t) (uint32) (int) info.maximumBlockSize;
    blockSize = (size_t) Partitions::nextPowerOfTwo ((int64) maximumBlock);
    // Blocks of 512 give transforms of 1024 and partitions of 512; blocks of 128 give 512 and 384,
    // so small blocks need fewer partitions. Block and partition together fill the transform,
    // which keeps the circular convolution from wrapping round.
    const auto wantedFFTSize = blockSize > 128 ? 2 * blockSize : 4 * blockSize;

    if (wantedFFTSize != fftSize || fft == nullptr)
    {
        fftSize = wantedFFTSize;
        fft = std::make_unique<FFT> (roundToInt (std::log2 ((double) fftSize)));
    }

    const auto partitionLength = fftSize - blockSize;
    const auto finalSize = (size_t) jmax ((int64) 0, info.finalSize);
    // Clamped so that the unsigned subtraction below cannot wrap.
    const auto startOffset = (size_t) jlimit ((int64) 0, (int64) finalSize, info.startOffset);
    // A span of 1000 in partitions of 512 needs 2; the added 1 also leaves one partition for an
    // empty span.
    numSegments = (finalSize - startOffset) / partitionLength + 1;
    // The ring holds one spectrum per input block. With small blocks a partition covers three of
    // them, so it needs three slots per partition.
    numInputSegments = blockSize > 128 ? numSegments : 3 * numSegments;

    const auto n = (int) fftSize;
    bufferInput.setSize (1, n, false, false, true);
    bufferOutput.setSize (1, 2 * n, false, false, true);
    bufferOutput.clear();
    bufferTempOutput.setSize (1, 2 * n, false, false, true);
    bufferOverlap.setSize (1, n, false, false, true);

    Partitions::ensureSegments (inputSegments, numInputSegments, 2 * fftSize);
    Partitions::ensureSegments (impulseSegments, numSegments, 2 * fftSize);

    // An empty span gives a near-silent impulse rather than exact silence.
    Partitions::packResponse (impulseSegments, *fft, fftSize, info.buffer->getReadPointer (channel), startOffset,
                              finalSize, partitionLength, 1.0e-9f);

    reset();
    ready = true;
}

void ConvolutionEngine::reset() noexcept
{
    bufferInput.clear();
    bufferOverlap.clear();
    bufferOutput.clear();
    bufferTempOutput.clear();

    for (auto& segment : inputSegments)
        segment.clear();

    inputDataPos = 0;
    currentSegment = 0;
}

// Takes over response and signal state alike, so this engine carries on where the other stands.
// The other must have been initialised, because its fftSize sets the transform's order.
void ConvolutionEngine::copyStateFrom (const ConvolutionEngine& other)
{
    if (other.fftSize != fftSize || fft == nullptr)
    {
        fft = std::make_unique<FFT> (roundToInt (std::log2 ((double) other.fftSize)));
        fftSize = other.fftSize;
    }

    inputDataPos = other.inputDataPos;
    copyBuffer (bufferInput, other.bufferInput);
    copyBuffer (bufferOutput, other.bufferOutput);
    copyBuffer (bufferTempOutput, other.bufferTempOutput);
    copyBuffer (bufferOverlap, other.bufferOverlap);
    blockSize = other.blockSize;
    currentSegment = other.currentSegment;
    numInputSegments = other.numInputSegments;
    numSegments = other.numSegments;

    const auto copyList = [] (Array<AudioBuffer<float>>& target, const Array<AudioBuffer<float>>& source)
    {
        if (target.size() != source.size())
        {
            target.clear();
            for (auto& segment : source)
                target.add (segment);
            return;
        }

        for (int i = 0; i < source.size(); ++i)
            copyBuffer (target.getReference (i), source.getReference (i));
    };

    copyList (inputSegments, other.inputSegments);
    copyList (impulseSegments, other.impulseSegments);
    ready = true;
}

void ConvolutionEngine::accumulateOlderPartitions() noexcept
{
    auto* temp = bufferTempOutput.getWritePointer (0);
    FloatVectorOperations::clear (temp, (int) fftSize + 1);

    // Older spectra sit at higher indices, 1 or 3 slots apart per partition. With 12 slots, 4
    // partitions and currentSegment 10, partitions 1, 2 and 3 read slots 1, 4 and 7.
    const auto indexStep = numInputSegments / numSegments;
    auto index = currentSegment;

    for (size_t p = 1; p < numSegments; ++p)
    {
        index += indexStep;

        if (index >= numInputSegments)
            index -= numInputSegments;

        multiplyAccumulate (inputSegments.getReference ((int) index).getReadPointer (0),
                            impulseSegments.getReference ((int) p).getReadPointer (0), temp, fftSize);
    }
}

void ConvolutionEngine::transformBlockAndAddNewestPartition() noexcept
{
    auto* output = bufferOutput.getWritePointer (0);
    // Works on a copy: the inverse transform overwrites its data, while processZeroLatency needs
    // the older partitions' sum again for later calls in the same block.
    FloatVectorOperations::copy (output, bufferTempOutput.getReadPointer (0), (int) fftSize + 1);
    multiplyAccumulate (inputSegments.getReference ((int) currentSegment).getReadPointer (0),
                        impulseSegments.getReference (0).getReadPointer (0), output, fftSize);

    unpackSpectrum (output, fftSize);
    fft->performRealOnlyInverseTransform (output);
}

void ConvolutionEngine::finishBlock() noexcept
{
    auto* output = bufferOutput.getWritePointer (0);
    auto* overlap = bufferOverlap.getWritePointer (0);

    // Samples not yet received must read as zero, since the whole buffer of fftSize is
    // transformed.
    bufferInput.clear();

    // With small blocks the partitions span three blocks, so the tail reaches past the next block.
    const auto extra = (int) (fftSize - 2 * blockSize);

    // For blocks of 128, overlap samples 128 to 383 belong to later blocks and are added to the
    // new tail before the copy replaces them; output samples 128 to 511 then become overlap 0 to
    // 383. With larger blocks extra is 0.
    if (extra > 0)
        FloatVectorOperations::add (output + blockSize, overlap + blockSize, extra);

    FloatVectorOperations::copy (overlap, output + blockSize, (int) (fftSize - blockSize));
    currentSegment = currentSegment > 0 ? currentSegment - 1 : numInputSegments - 1;
}

void ConvolutionEngine::processZeroLatency (const float* input, float* output, size_t numSamples) noexcept
{
    if (!ready)
        return;

    for (size_t processed = 0; processed < numSamples;)
    {
        const bool blockStarts = inputDataPos == 0;
        const auto n = jmin (numSamples - processed, blockSize - inputDataPos);

        FloatVectorOperations::copy (bufferInput.getWritePointer (0, (int) inputDataPos), input + processed, (int) n);

        auto* segment = inputSegments.getReference ((int) currentSegment).getWritePointer (0);
        // The block so far is transformed again for each piece. Calls of 48 samples fill a block
        // of 128 with 48, 48 and 32, and the other 16 of the third call open the next block.
        FloatVectorOperations::copy (segment, bufferInput.getReadPointer (0), (int) fftSize);
        fft->performRealOnlyForwardTransform (segment, false);
        packSpectrum (segment, fftSize);

        // The older partitions' sum is the same for every call within one block.
        if (blockStarts)
            accumulateOlderPartitions();

        transformBlockAndAddNewestPartition();

        const auto* result = bufferOutput.getReadPointer (0, (int) inputDataPos);
        const auto* overlap = bufferOverlap.getReadPointer (0, (int) inputDataPos);
        FloatVectorOperations::add (output + processed, result, overlap, (int) n);

        inputDataPos += n;

        if (inputDataPos == blockSize)
        {
            inputDataPos = 0;
            finishBlock();
        }

        processed += n;
    }
}

void ConvolutionEngine::processWithLatency (const float* input, float* output, size_t numSamples) noexcept
{
    if (!ready)
        return;

    for (size_t processed = 0; processed < numSamples;)
    {
        const auto n = jmin (numSamples - processed, blockSize - inputDataPos);

        // Input first: in place, output and input are the same array.
        FloatVectorOperations::copy (bufferInput.getWritePointer (0, (int) inputDataPos), input + processed, (int) n);
        // Plays the result of the previous full block, which delays the signal by blockSize
        // samples; after a reset the first block is silent.
        FloatVectorOperations::copy (output + processed, bufferOutput.getReadPointer (0, (int) inputDataPos), (int) n);

        inputDataPos += n;
        processed += n;

        if (inputDataPos == blockSize)
        {
            auto* segment = inputSegments.getReference ((int) currentSegment).getWritePointer (0);
            FloatVectorOperations::copy (segment, bufferInput.getReadPointer (0), (int) fftSize);
            fft->performRealOnlyForwardTransform (segment, false);
            packSpectrum (segment, fftSize);

            accumulateOlderPartitions();
            transformBlockAndAddNewestPartition();

            // The overlap must be added before finishBlock replaces it. The first blockSize output
            // samples are left alone there and are played during the next block.
            FloatVectorOperations::add (bufferOutput.getWritePointer (0), bufferOverlap.getReadPointer (0),
                                        (int) blockSize);
            finishBlock();
            inputDataPos = 0;
        }
    }
}
} // namespace juce::vexa
