#pragma once

#include <cstddef>
#include <vector>

namespace sound {

using Buffer = std::vector<float>;

std::size_t secondsToSamples(double seconds);

// dst[offset + i] += src[i] * gain, growing nothing: samples past dst's end are dropped.
void mixInto(Buffer& dst, const Buffer& src, float gain, std::size_t offset = 0);

float peakOf(const Buffer& b);

// Scales so the loudest sample is `target` (silence stays silence).
void normalize(Buffer& b, float target);

// Leaves samples below `threshold` alone and bends louder ones smoothly towards `ceiling` (a
// tanh knee) which they never reach, so a loud hit rounds off instead of clipping.
void softLimit(Buffer& b, float threshold, float ceiling = 1.0f);

float rmsOf(const Buffer& b);

// Linear fades over the first and last samples.
void fadeEdges(Buffer& b, double fadeInSeconds, double fadeOutSeconds);

void removeDc(Buffer& b);

// Folds everything from `loopLength` on back onto the start (again and again if the tail is
// longer than the loop) and cuts the buffer to `loopLength`: a note still ringing when the loop
// ends then keeps ringing as the loop begins again.
void wrapTail(Buffer& b, std::size_t loopLength);

} // namespace sound
