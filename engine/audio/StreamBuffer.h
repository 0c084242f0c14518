// StreamBuffer: the ring of decoded stereo frames between a streamed clip's decoder (game thread)
// and the mixer (audio thread): one producer, one consumer, no locks, allocated once.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

class StreamBuffer {
public:
    /// Room for `capacityFrames` stereo frames.
    explicit StreamBuffer(size_t capacityFrames) : samples((capacityFrames + 1) * 2), frameSlots(capacityFrames + 1) {}

    /// Producer: empties the ring for a new stream. Only while no consumer reads it.
    void Reset() {
        writeFrame.store(0, std::memory_order_relaxed);
        readFrame.store(0, std::memory_order_relaxed);
        ended.store(false, std::memory_order_relaxed);
    }

    /// Producer: frames that fit now.
    size_t FreeFrames() const {
        const size_t w = writeFrame.load(std::memory_order_relaxed);
        const size_t r = readFrame.load(std::memory_order_acquire);
        return (r + frameSlots - w - 1) % frameSlots;
    }
    /// Producer: appends up to `frames` interleaved stereo frames; returns how many fitted.
    size_t Write(const float* stereo, size_t frames) {
        frames = std::min(frames, FreeFrames());
        size_t w = writeFrame.load(std::memory_order_relaxed);
        for (size_t done = 0; done < frames;) {
            const size_t run = std::min(frames - done, frameSlots - w);
            std::copy_n(stereo + done * 2, run * 2, samples.begin() + static_cast<std::ptrdiff_t>(w * 2));
            done += run;
            w = (w + run) % frameSlots;
        }
        writeFrame.store(w, std::memory_order_release);
        return frames;
    }
    /// Producer: no more frames will come.
    void MarkEnded() { ended.store(true, std::memory_order_release); }

    /// Consumer: takes up to `frames` frames into `stereo`; returns how many it took.
    size_t Read(float* stereo, size_t frames) {
        const size_t w = writeFrame.load(std::memory_order_acquire);
        size_t r = readFrame.load(std::memory_order_relaxed);
        frames = std::min(frames, (w + frameSlots - r) % frameSlots);
        for (size_t done = 0; done < frames;) {
            const size_t run = std::min(frames - done, frameSlots - r);
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(r * 2), run * 2, stereo + done * 2);
            done += run;
            r = (r + run) % frameSlots;
        }
        readFrame.store(r, std::memory_order_release);
        return frames;
    }
    /// Consumer: the producer has finished and everything it wrote was read. Checked after a
    /// short Read, so the end flag is read after the frames it follows.
    bool IsDrained() const {
        return ended.load(std::memory_order_acquire) &&
               readFrame.load(std::memory_order_relaxed) == writeFrame.load(std::memory_order_acquire);
    }

private:
    std::vector<float> samples;
    size_t frameSlots;
    alignas(64) std::atomic<size_t> writeFrame{0};
    alignas(64) std::atomic<size_t> readFrame{0};
    std::atomic<bool> ended{false};
};

} // namespace quill
