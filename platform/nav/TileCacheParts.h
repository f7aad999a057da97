#pragma once
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

namespace kf {

// Polygon flags of the baked mesh.
constexpr unsigned short kNavWalkable = 1;

// The tile cache keeps its layers as they are: a battlefield's few dozen
// tiles are small, and plain copies cost nothing to unpack when an obstacle
// changes.
struct PlainLayerCodec : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Marks every polygon the tile cache builds as walkable ground.
struct WalkableMeshProcess : dtTileCacheMeshProcess {
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace kf
