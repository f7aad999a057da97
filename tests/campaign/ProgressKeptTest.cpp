// Progress on a store file that fails a write: a purchase and a won battle are kept
// whole or not at all, and the player is told, once, that progress is not being saved.
// On a file another program holds locked the run goes on and its writes are kept once the
// file is free; on one that can only be read they hold for the run only.
#include <string>

#include <sys/stat.h>

#include "battle/Castle.h"
#include "campaign/MenuLevelLock.h"
#include "campaign/Shop.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreNotice.h"
#include "platform/ui/Text.h"
#include "tests/battle/BattleFixture.h"
#include "tests/platform/store/AsUnprivilegedUser.h"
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
    int noticesShown(const std::string& words = "Progress is not being saved") const {
        int n = 0;
        for (const kf::Overlay::Box& box : engine->overlay().boxes())
            if (box.text.find(words) != std::string::npos) ++n;
        return n;
    }
    int waitingShown() const { return noticesShown("Progress is waiting to be saved"); }
    void buyAxeman() {
        press("Units button");
        frames(1);  // the entries take their places in the panel's grid
        kf::Object* entry = scene().findObjectOfType<Shop>()->buttonPanel->findChild("3");
        click(entry->get<kf::ui::RectTransform>()->screenRect().center());
        press("Unlock button");
    }
    std::string text(const std::string& name) { return object(name)->getInChildren<kf::ui::Text>()->text; }
    Shop& shop() { return *scene().findObjectOfType<Shop>(); }
    void winBattle() {
        startBattle();
        for (kf::Object* part : scene().findWithTag("Enemy Castle")) part->get<Castle>()->lives = 0.0f;
        frames(3);
    }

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
        winBattle();
        ASSERT_TRUE(Manager::victory(*engine));
        const int gemsVictory = shop().gemsVictory;
        EXPECT_EQ(onDisk("SavedLevel4"), c.kept ? 1 : 0);
        EXPECT_EQ(onDisk("gems"), c.kept ? 3 + gemsVictory : 3);
        EXPECT_EQ(noticesShown(), c.kept ? 0 : 1);
    }
}

// Nothing releases the lock while the game runs, so a write that waited for it on the
// frame's path would have waited out the store's busy timeout and been lost.
TEST_F(ProgressKept, WhileAnotherProgramHoldsTheSaveFileThePlayGoesOnAndEveryWriteIsKeptOnceItIsFree) {
    disk->setInt("gems", 100);
    kf::SqliteDatabase holder(file(), kf::SqliteDatabase::Access::ReadWrite, 0);
    holder.execute("BEGIN IMMEDIATE");
    open(4);
    EXPECT_EQ(waitingShown(), 1);
    buyAxeman();
    const int price = shop().gemCounts[3];
    EXPECT_EQ(text("Unlock button"), "Unlocked");
    EXPECT_EQ(disk->getInt("gems"), 100 - price) << "shown as bought and paid for";
    press("Close shop");
    winBattle();
    ASSERT_TRUE(Manager::victory(*engine));
    const int balance = 100 - price + shop().gemsVictory;
    EXPECT_EQ(disk->getInt("gems"), balance);
    EXPECT_EQ(disk->getInt("SavedLevel4"), 1);
    EXPECT_EQ(onDisk("gems"), 100);
    for (const char* key : {"unit1", "unit3", "unit4", "SavedLevel4", "CurrentLevell"}) EXPECT_EQ(onDisk(key), 0) << key;
    EXPECT_EQ(waitingShown(), 1);
    EXPECT_EQ(noticesShown(), 0);
    EXPECT_EQ(disk->unsavedReason(), "");

    holder.execute("COMMIT");
    int framesToKeep = 0;
    for (; disk->waiting() && framesToKeep < 10; ++framesToKeep) frames(1);
    EXPECT_LE(framesToKeep, 3) << "kept within a few frames, a slice a frame";
    EXPECT_EQ(waitingShown(), 0);
    EXPECT_EQ(noticesShown(), 0) << "nothing was lost";
    EXPECT_EQ(onDisk("gems"), balance);
    // The two free unit types' flags, the purchase and the win.
    for (const char* key : {"unit1", "unit4", "unit3", "SavedLevel4"}) EXPECT_EQ(onDisk(key), 1) << key;
    EXPECT_EQ(onDisk("CurrentLevell"), 4);
}

// The store file is made read-only before the run opens it, so the engine is made there.
class ReadOnlyRun : public ProgressKept {
protected:
    void SetUp() override {}
};

TEST_F(ReadOnlyRun, AWinOpensTheNextLevelForTheRunAndThePlayerIsToldItWillNotBeKept) {
    {
        kf::SqliteStore prepared(file());
        prepared.setInt("SavedLevel1", 1);
    }  // closing folds the write-ahead log into the file
    chmod(file().c_str(), 0444);
    chmod(dir.path().c_str(), 0555);
    const int status = kf::test::asUnprivilegedUser([&] {
        ProgressKept::SetUp();
        open(2);
        EXPECT_TRUE(disk->readOnly());
        EXPECT_EQ(noticesShown("this run's progress will not be kept"), 1);
        winBattle();
        EXPECT_EQ(disk->getInt("SavedLevel2"), 1);
        if (!engine->loadSceneNow("levelselect")) return false;
        frames(1);
        auto* locks = scene().findObjectOfType<MenuLevelLock>();
        EXPECT_FALSE(locks->cover(3)->activeInHierarchy()) << "level 3 opens for the run";
        EXPECT_TRUE(locks->cover(4)->activeInHierarchy());
        return !HasFailure();
    });
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(onDisk("SavedLevel1"), 1);
    EXPECT_EQ(onDisk("SavedLevel2"), 0);
}

}  // namespace
}  // namespace keepfall::test
