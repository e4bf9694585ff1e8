#include "dsp/convolution/StagedConvolutionEngine.h"

#include "dsp/convolution/PackedSpectrum.h"
#include "dsp/convolution/Partitions.h"

namespace juce::vexa
{
StagedConvolutionEngine::StagedConvolutionEngine (const float* samples, int length, int maximumBlock, bool staged)
{
    blockSize = (int) nextPowerOfTwo (jmax (1, maximumBlock));

    // Short responses keep the cheaper doubled transform even with small blocks.
    const bool small = blockSize <= 128 && length >= 8192;
    fftSize = small ? 4 * blockSize : 2 * blockSize;
    const auto order = roundToInt (std::log2 ((double) fftSize));
    fft = std::make_unique<FFT> (order);

    const int partitionLength = fftSize - blockSize;
    numSegments = jmax (0, length) / partitionLength + 1;
    numInputSegments = small ? 3 * numSegments : numSegments;

    currentSegment = inputDataPos = 0;
    bufferInput.setSize (1, fftSize);
    bufferOutput.setSize (1, 2 * fftSize);
    bufferTempOutput.setSize (1, 2 * fftSize);
    bufferOverlap.setSize (1, fftSize);
    stagedInputA.setSize (1, staged ? blockSize / 2 : 0);
    stagedInputB.setSize (1, staged ? blockSize / 2 : 0);
    stagedOutput.setSize (1, staged ? blockSize : 0);
    outputCursor = 0;
    bufferOutput.clear();

    ensureSegments (numInputSegments, inputSegments);
    ensureSegments (numSegments, impulseSegments);

    const FFT partitionFFT (order);
    Partitions::packResponse (impulseSegments, partitionFFT, (size_t) fftSize, samples, 0, (size_t) jmax (0, length),
                              (size_t) partitionLength, 1.0f);

    reset();
}

StagedConvolutionEngine::~StagedConvolutionEngine() = default;

void StagedConvolutionEngine::ensureSegments (int count, Array<AudioBuffer<float>>& list)
{
    Partitions::ensureSegments (list, (size_t) jmax (0, count), 2 * (size_t) fftSize);
}

void StagedConvolutionEngine::reset() noexcept
{
    bufferInput.clear();
    bufferOverlap.clear();
    bufferTempOutput.clear();
    bufferOutput.clear();

    for (auto& segment : inputSegments)
        segment.clear();

    currentSegment = inputDataPos = 0;
    stageBudget = 0;

    if (isStaged())
    {
        stagedInputA.clear();
        stagedInputB.clear();
        stagedOutput.clear();
        outputCursor = 0;
        stageCursor = 0;
        stageBudget = blockSize / 2;
        partitionsPerCall = 1;
        stage = 0;
        firstPartition = 1;

        // A staged engine leaves here with the first stage of a silent block already done.
        auto* silence = stagedInputB.getWritePointer (0);
        processStage (silence, silence, jmin (blockSize - inputDataPos, blockSize / 2));
        stage = 1;
    }
}

void StagedConvolutionEngine::setPartitionRange (int first, int perCall) noexcept
{
    firstPartition = first;
    partitionsPerCall = perCall;
}

void StagedConvolutionEngine::moveToNextBlock() noexcept
{
    inputDataPos = 0;
    currentSegment = currentSegment > 0 ? currentSegment - 1 : numInputSegments - 1;
}

void StagedConvolutionEngine::processStage (const float* input, float* output, int numSamples) noexcept
{
    const auto n = (size_t) fftSize;

    switch (stage)
    {
        case 0:
        {
            FloatVectorOperations::copy (bufferInput.getWritePointer (0, inputDataPos), input, numSamples);
            auto* segment = inputSegments.getReference (currentSegment).getWritePointer (0);
            FloatVectorOperations::copy (segment, bufferInput.getReadPointer (0), fftSize);
            fft->performRealOnlyForwardTransform (segment, false);
            packSpectrum (segment, n);
            break;
        }

        case 1:
        {
            if (inputDataPos != 0 || numSegments < 2)
                break;

            auto* temp = bufferTempOutput.getWritePointer (0);

            if (firstPartition == 1)
                FloatVectorOperations::clear (temp, fftSize + 1);

            const int indexStep = numInputSegments / numSegments;
            const int last = firstPartition + jmin (partitionsPerCall, numSegments - firstPartition);
            int index = currentSegment;

            for (int p = 1; p < last; ++p)
            {
                index += indexStep;

                if (index >= numInputSegments)
                    index -= numInputSegments;

                if (p >= firstPartition)
                    multiplyAccumulate (inputSegments.getReference (index).getReadPointer (0),
                                        impulseSegments.getReference (p).getReadPointer (0), temp, n);
            }
            break;
        }

        case 2:
        {
            auto* out = bufferOutput.getWritePointer (0);
            FloatVectorOperations::copy (out, bufferTempOutput.getReadPointer (0), fftSize + 1);
            multiplyAccumulate (inputSegments.getReference (currentSegment).getReadPointer (0),
                                impulseSegments.getReference (0).getReadPointer (0), out, n);
            break;
        }

        case 3:
        {
            auto* out = bufferOutput.getWritePointer (0);
            unpackSpectrum (out, n);
            fft->performRealOnlyInverseTransform (out);
            break;
        }

        case 4:
        {
            auto* out = bufferOutput.getWritePointer (0);
            auto* overlap = bufferOverlap.getWritePointer (0);
            FloatVectorOperations::add (out + inputDataPos, overlap + inputDataPos, numSamples);
            FloatVectorOperations::copy (output, out + inputDataPos, numSamples);

            if (inputDataPos + numSamples == blockSize)
            {
                bufferInput.clear();

                if (fftSize > 2 * blockSize)
                    FloatVectorOperations::add (out + blockSize, overlap + blockSize, fftSize - 2 * blockSize);

                FloatVectorOperations::copy (overlap, out + blockSize, fftSize - blockSize);
            }
            break;
        }

        default:
            break;
    }
}
} // namespace juce::vexa
