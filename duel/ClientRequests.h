#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace keepfall::duel {

class CastleMultiplayer;
class RequestBudget;
class Unit;

// The client's requests as its castle's copy on the master takes them: each
// checked against what a person could do (the rate, the point, the half, the
// gold and the bomb charge the master counts for the client) before the
// master acts on it. A view of the castle, made where it is needed; the
// castle keeps the accounts.
class ClientRequests {
public:
    explicit ClientRequests(CastleMultiplayer& castle) : castle_(castle) {}

    // The client's gold and bomb accounts start counting from these, on the master's copy of its castle.
    void openAccounts(float gold, float bombCharge) const;

    void clientSpawn(const glm::vec3& position, std::int32_t selected) const;
    void moveSelected(const glm::vec3& targetPosition, const std::vector<std::int32_t>& ids) const;
    void bomb(const glm::vec3& position) const;

private:
    bool requestHere(const char* call) const;
    bool withinBudget(RequestBudget& budget, const char* call) const;
    bool acceptableDeploy(const glm::vec3& position, std::int32_t selected) const;
    bool overBattleGround(const glm::vec3& point) const;
    std::vector<Unit*> clientUnitsOf(const std::vector<std::int32_t>& ids) const;

    CastleMultiplayer& castle_;
};

}  // namespace keepfall::duel
