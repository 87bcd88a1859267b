#pragma once
// Test seam of the decoder module, for tests that build its source in: the
// call that offers a packet to a decoder, so a test can stand in a decoder
// that refuses packets while it still holds frames.
struct AVCodecContext;
struct AVPacket;

namespace platform::media {

using SendPacketCall = int (*)(AVCodecContext*, const AVPacket*);
// Returns the call it replaces.
SendPacketCall SetSendPacketForTesting(SendPacketCall call);

} // namespace platform::media
