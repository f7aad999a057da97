/*
 * These are two hooks a Detour tile cache calls while it builds tiles: a codec that stores layers
 * by plain copy, and a step that derives query flags from polygon areas.
 */
#include "platform/nav/TileCacheParts.h"

#include <cstring>

#include <DetourNavMeshBuilder.h>

namespace kf {

int PlainLayerCodec::maxCompressedSize(const int bufferSize) { return bufferSize; }

dtStatus PlainLayerCodec::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                   const int maxCompressedSize, int* compressedSize) {
    // Refusing before the copy keeps a short destination from being overrun; *compressedSize is
    // then left untouched.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, std::size_t(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus PlainLayerCodec::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                     const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, std::size_t(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void WalkableMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    // A null-area polygon gets no flags, so a query filter that includes only kNavWalkable passes
    // over it.
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : kNavWalkable;
}

}  // namespace kf
