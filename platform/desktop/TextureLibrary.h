#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kf {

class Texture;

// The material textures by the DrawList's texture index, painted on first
// use. A name no painter knows is reported once and drawn untextured.
class TextureLibrary {
public:
    TextureLibrary();
    ~TextureLibrary();
    const Texture* get(int index, const std::vector<std::string>& names);

private:
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<bool> tried_;
};

}  // namespace kf
