// Progress on a store file that fails a write: a purchase and a won battle are kept
// whole or not at all, and the player is told, once, that progress is not being saved.
#include <string>

#include "battle/Castle.h"
#include "campaign/Shop.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreNotice.h"
#include "platform/ui/Text.h"
#include "tests/battle/BattleFixture.h"
#include "tests/platform/store/TempDir.h"

namespace keepfall::test {
namespace {

class ProgressKept : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        disk = std::make_shared<kf::SqliteStore>(file());
        engine->provide<kf::KeyValueStore>(disk);
    }
    // A file of its own for each battle a test plays.
    std::filesystem::path file() const { return dir / ("keepfall-" + std::to_string(battle) + ".db"); }
    // From now on every write of `key` fails, as on a full disk.
    void refuseWritesOf(const std::string& key) {
        kf::SqliteDatabase other(file(), kf::SqliteDatabase::Access::ReadWrite, 0);
        other.execute("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = '" + key +
                      "' BEGIN SELECT RAISE(ABORT, 'no room left'); END");
    }
    void open(int level) {
        disk->setString("CurrentLevel", std::to_string(level));
        disk->setInt("CurrentLevell", level);
        load();
        frames(1);
    }
    // What the store file holds, read afresh.
    std::int32_t onDisk(const std::string& key) const { return kf::SqliteStore(file()).getInt(key); }
    int noticesShown() const {
        int n = 0;
        for (const kf::Overlay::Box& box : engine->overlay().boxes())
            if (box.text.find("Progress is not being saved") != std::string::npos) ++n;
        return n;
    }
    void buyAxeman() {
        press("Units button");
        frames(1);  // the entries take their places in the panel's grid
        kf::Object* entry = scene().findObjectOfType<Shop>()->buttonPanel->findChild("3");
        click(entry->get<kf::ui::RectTransform>()->screenRect().center());
        press("Unlock button");
    }
    std::string text(const std::string& name) { return object(name)->getInChildren<kf::ui::Text>()->text; }

    kf::test::TempDir dir;
    int battle = 0;
    std::shared_ptr<kf::SqliteStore> disk;
};

TEST_F(ProgressKept, APurchaseWhoseUnitCannotBeStoredSpendsNoGemsAndThePlayerIsToldOnce) {
    disk->setInt("gems", 100);
    refuseWritesOf("unit3");
    open(1);
    buyAxeman();
    EXPECT_EQ(disk->getInt("gems"), 100);
    EXPECT_EQ(onDisk("gems"), 100);
    EXPECT_EQ(onDisk("unit3"), 0);
    EXPECT_EQ(text("Unlock button"), "Unlock unit") << "the panel shows the purchase as not made";
    EXPECT_EQ(noticesShown(), 1);
    EXPECT_NE(disk->unsavedReason().find("no room left"), std::string::npos);

    simulate(0.0);  // paused behind the start panel: the notice keeps to real time
    frames(int(kf::StoreNotice::kShownSeconds / kStep) + 1);
    EXPECT_EQ(noticesShown(), 0);
    press("Unlock button");
    EXPECT_EQ(noticesShown(), 0) << "shown once, not for every failed write";
    EXPECT_EQ(onDisk("gems"), 100);
}

TEST_F(ProgressKept, AWinIsRecordedWholeOrNotAtAll) {
    struct Case {
        const char* refusedKey;  // empty: every write is kept
        bool kept;
    };
    for (const Case& c : {Case{"", true}, Case{"gems", false}, Case{"SavedLevel4", false}}) {
        SCOPED_TRACE(c.refusedKey);
        ++battle;
        SetUp();
        disk->setInt("gems", 3);
        if (c.refusedKey[0] != '\0') refuseWritesOf(c.refusedKey);
        open(4);
        startBattle();
        for (kf::Object* part : scene().findWithTag("Enemy Castle")) part->get<Castle>()->lives = 0.0f;
        frames(3);
        ASSERT_TRUE(Manager::victory);
        const int gemsVictory = scene().findObjectOfType<Shop>()->gemsVictory;
        EXPECT_EQ(onDisk("SavedLevel4"), c.kept ? 1 : 0);
        EXPECT_EQ(onDisk("gems"), c.kept ? 3 + gemsVictory : 3);
        EXPECT_EQ(noticesShown(), c.kept ? 0 : 1);
    }
}

}  // namespace
}  // namespace keepfall::test
