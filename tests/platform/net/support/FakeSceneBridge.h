#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/NetworkClient.h"
#include "platform/net/RemoteOperations.h"
#include "platform/net/SceneBridge.h"

namespace kf::net::test {

struct CallRecord {
    std::string operation;
    std::vector<WireValue> args;
    CallInfo info;
    bool sceneLoading = false;  // the bridge was loading when the call arrived
};

struct StreamRecord {
    std::vector<WireValue> values;
    CallInfo info;
};

// A scene object as the fake engine holds it.
struct FakeObject {
    ObjectHandle handle;
    std::string templateName;  // or the scene object's name
    NetworkIdentity identity;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool persistent = false;  // survives scene loads, as the duel castles do
    RemoteOperations operations;
    std::function<std::vector<WireValue>()> stream;  // what it writes, if it has a stream
    std::vector<WireType> streamLayout;            // what it reads, in order
    std::vector<CallRecord> calls;
    std::vector<StreamRecord> streamReads;
    int streamWrites = 0;
};

struct TemplateDef {
    bool persistent = false;
    std::function<void(FakeObject&)> setup;
};

// The engine side of the client for tests: templates by name, scenes that take
// a set number of frames to load and that register their scene objects with the
// client, and a record of every call and stream packet that arrives.
class FakeSceneBridge final : public SceneBridge {
public:
    void attach(NetworkClient& client) { client_ = &client; }
    void addTemplate(const std::string& name, TemplateDef def) { templates_[name] = std::move(def); }
    // Scene objects with fixed network ids that a scene holds.
    void addSceneObject(const std::string& scene, NetworkId id, const std::string& name,
                        std::function<void(FakeObject&)> setup = {});
    void setLoadFrames(int frames) { loadFrames_ = frames; }
    // Between frames: a load in progress moves on.
    void update();

    const std::string& currentScene() const { return currentScene_; }
    const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
    FakeObject* findByNetworkId(NetworkId id);
    std::vector<FakeObject*> objects();
    const std::vector<std::string>& destroyed() const { return destroyed_; }

    void loadScene(const std::string& name) override;
    bool isLoading() const override { return loading_; }
    ObjectHandle createFromTemplate(const std::string& templateName, const NetworkIdentity& identity,
                                    const glm::vec3& position, const glm::quat& rotation) override;
    void destroyObject(ObjectHandle object) override;
    CallResult deliverCall(ObjectHandle object, const std::string& operation, std::span<const WireValue> args,
                           const CallInfo& info) override;
    bool writeStream(ObjectHandle object, StreamWriter& writer) override;
    void readStream(ObjectHandle object, StreamReader& reader, const CallInfo& info) override;

private:
    struct SceneObjectDef {
        NetworkId id;
        std::string name;
        std::function<void(FakeObject&)> setup;
    };

    FakeObject& make(const std::string& name);
    void finishLoad();
    FakeObject* find(ObjectHandle handle);

    NetworkClient* client_ = nullptr;
    std::map<std::string, TemplateDef> templates_;
    std::map<std::string, std::vector<SceneObjectDef>> sceneObjects_;
    std::map<std::uint64_t, std::unique_ptr<FakeObject>> objects_;
    std::uint64_t nextHandle_ = 1;
    int loadFrames_ = 0;
    int framesLeft_ = 0;
    bool loading_ = false;
    std::string pendingScene_;
    std::string currentScene_;
    std::vector<std::string> scenesLoaded_;
    std::vector<std::string> destroyed_;
};

}  // namespace kf::net::test
