#pragma once
// Test seam of the decoder module, for tests that build its source in: the
// module's open with the call that offers a packet to a decoder named, so a
// test can stand in a decoder that refuses packets while it still holds
// frames. The clip keeps the call for its life.
#include "platform/video/MediaPlugin.h"

struct AVCodecContext;
struct AVPacket;

namespace platform::video {

using SendPacketCall = int (*)(AVCodecContext*, const AVPacket*);
int OpenClipWith(const char* path, ChromaliaMediaClip** clip, ChromaliaMediaInfo* info, SendPacketCall send);

} // namespace platform::video
