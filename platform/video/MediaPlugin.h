#ifndef CHROMALIA_PLATFORM_VIDEO_MEDIAPLUGIN_H
#define CHROMALIA_PLATFORM_VIDEO_MEDIAPLUGIN_H
/* The interface of the video decoder module, loaded on demand so that its
 * codec libraries cost nothing until a clip is opened. Plain C, no library
 * types: the module decodes, the program presents. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CHROMALIA_MEDIA_ABI_VERSION 1u
#define CHROMALIA_MEDIA_ENTRY "chromalia_media_api"

/* Results; the program turns them into the device's error texts. */
enum ChromaliaMediaResult {
    CHROMALIA_MEDIA_OK = 0,
    CHROMALIA_MEDIA_END = 1, /* next(): nothing more to decode */
    CHROMALIA_MEDIA_FILE_NOT_FOUND = 10,
    CHROMALIA_MEDIA_ACCESS_DENIED = 11,
    CHROMALIA_MEDIA_NOT_AVI = 12,    /* not a readable AVI file */
    CHROMALIA_MEDIA_NO_STREAMS = 13, /* neither picture nor sound */
    CHROMALIA_MEDIA_UNSUPPORTED_CODEC = 14,
    CHROMALIA_MEDIA_FRAME_TOO_LARGE = 15,
    CHROMALIA_MEDIA_OUT_OF_MEMORY = 16,
    CHROMALIA_MEDIA_DECODE_FAILED = 17,
    CHROMALIA_MEDIA_INTERNAL = 99
};

/* Frame size limits the module enforces on every decoded picture. */
#define CHROMALIA_MEDIA_MAX_SIDE 4096
#define CHROMALIA_MEDIA_MAX_PIXELS (2048 * 2048)

typedef struct ChromaliaMediaClip ChromaliaMediaClip;

typedef struct ChromaliaMediaInfo {
    int32_t width; /* 0 when the clip has no picture */
    int32_t height;
    int32_t audio_rate;     /* 0 when the clip has no sound */
    int32_t audio_channels; /* 1 or 2 */
    int64_t duration_us;    /* -1 when unknown */
} ChromaliaMediaInfo;

enum ChromaliaMediaUnitKind { CHROMALIA_MEDIA_VIDEO = 1, CHROMALIA_MEDIA_AUDIO = 2 };

/* One decoded unit. The bytes belong to the clip and stay valid until the
 * next call on it. */
typedef struct ChromaliaMediaUnit {
    int32_t kind;
    int64_t pts_us; /* presentation time, or -1 when the file has none */
    const uint8_t* data;
    /* video: 32-bit pixels, bytes B,G,R,x, rows `stride` bytes apart */
    int32_t width;
    int32_t height;
    int32_t stride;
    /* audio: signed 16-bit interleaved samples at the info's rate and channels */
    int32_t audio_frames;
} ChromaliaMediaUnit;

typedef struct ChromaliaMediaApi {
    uint32_t abi_version;
    /* Opens an AVI file; on success *clip is set and *info filled in. */
    int (*open)(const char* path, ChromaliaMediaClip** clip, ChromaliaMediaInfo* info);
    /* Decodes the next unit in file order: OK, END or an error. */
    int (*next)(ChromaliaMediaClip* clip, ChromaliaMediaUnit* unit);
    void (*close)(ChromaliaMediaClip* clip);
} ChromaliaMediaApi;

typedef const ChromaliaMediaApi* (*ChromaliaMediaEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
