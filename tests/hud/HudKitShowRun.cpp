// The HUD kit fixture level (tests/fixtures/assets/Levels/HudKit, made by
// tools/levelgen) played by the real program: a script on the level opens
// the selection window, the shop window, or animates the gauge, the number
// and a damage pop-up over the enemy. Checks that each piece did its work in
// the game; with ZARVIK_SHOWCASE_SHOTS naming a folder it also writes the
// last frame of each run there (hud_kit.png, select_window.png,
// shop_window.png).
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameProgram.h"
#include "game/app/ManualCoroutine.h"
#include "game/app/Registries.h"
#include "game/battle/LevelScript.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikUnit.h"
#include "game/ui/ShopWindow.h"
#include "game/ui/UiDamage.h"
#include "game/ui/UiHp.h"
#include "game/ui/UiNumber.h"
#include "game/ui/UiSelectItem.h"
#include "game/ui/UiSelectWindow.h"
#include "game/ui/WorldPosToCanvasOverlayPos.h"
#include "tests/support/TempDir.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// The script fills this while the program runs and the test reads it after the run returns. The
// defaults are values no working run leaves behind, so a script that never found its window or
// gauge fails the expectations.
struct Seen {
    int selectItems = -1;
    int shopRows = -1;
    float green = -1;
    int number = -1;
    bool damageShown = false;
    bool damageGone = false;
};
Seen seen;

class HudKitDemo : public LevelScript {
    ZK_COMPONENT(HudKitDemo, LevelScript)
public:
    std::string show;  // "select", "shop" or "hud"
    template <class V>
    void Fields(V& v) {
        // The base's fields stay readable from the level data; the name "show" below has to match
        // the key RunKit writes into the level's JSON.
        Super::Fields(v);
        v("show", show);
    }
    // Gives null both when the path leads nowhere and when the object lacks the component, so
    // callers test one pointer and skip the frame.
    template <class T>
    T* Find(const char* path) {
        zk::Transform* t = transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    void ManualLateUpdate() override {
        // Counted before the dispatch, so the first update is frame 1. The steps below compare for
        // equality and thus happen once per run.
        ++frame_;
        if (show == "select") Select();
        if (show == "shop") Shop();
        if (show == "hud") Hud();
    }

private:
    // Wrapping the coroutine already runs it far enough to create the items, so they can be
    // dressed in the same frame. Nothing clicks an item here, hence the empty callback.
    void Select() {
        auto* w = Find<UiSelectWindow>("HudKit/SelectWindow");
        if (!w) return;
        if (frame_ == 20) {
            co_.emplace(
                w->CoOpen({std::string("Katana"), std::string("Sabre"), std::string("Cleaver")},
                          [](const std::any&) {}));
            // Both arrays follow the order of the strings passed to CoOpen and need an entry for
            // each, because the loop is bounded by the item count and not by the arrays.
            const char* names[] = {"Katana", "Sabre", "Cleaver"};
            const zk::Color colors[] = {
                {0.95f, 0.75f, 0.3f, 1}, {0.5f, 0.8f, 1, 1}, {1, 0.45f, 0.4f, 1}};
            for (std::size_t i = 0; i < w->items().size(); ++i) {
                UiSelectItem* item = w->items()[i].get();
                if (auto* label = item->transform().Find("Label"))
                    label->gameObject().GetComponent<zk::Text>()->SetText(names[i]);
                if (item->iconImage) item->iconImage->SetColor(colors[i]);
            }
            seen.selectItems = static_cast<int>(w->items().size());
        }
        // Empty until frame 20; from then on the window's coroutine advances one step per frame,
        // starting in the frame that opened it.
        if (co_) co_->MoveNext();
    }
    void Shop() {
        auto* w = Find<ShopWindow>("HudKit/ShopWindow");
        if (!w || frame_ != 20) return;
        std::vector<ShopItemData> offers(10);
        const char* names[] = {"Blade", "Guard", "Speed", "Reach",  "Grip",
                               "Boots", "Cape",  "Helm",  "Shield", "Charm"};
        for (int i = 0; i < 10; ++i) {
            offers[i].name = names[i];
            // Prices run from 100 for the first row to 1000 for the tenth.
            offers[i].price = 100 * (i + 1);
        }
        w->Open(offers);
        seen.shopRows = static_cast<int>(w->items().size());
    }
    // The timeline: full gauge at 5, pop-up at 10, loss and count at 70, a check that the pop-up
    // has gone at 75, and the pop-up again at 76 for the picture.
    void Hud() {
        auto* hp = Find<UiHp>("HudKit/Gauge");
        auto* number = Find<UiNumber>("HudKit/Number");
        zk::Transform* popup = transform().Find("HudKit/Damage");
        if (!hp || !number || !popup) return;
        if (frame_ == 5) {
            hp->SetValue(100, 100, true);
            number->Set(0, false);
        }
        if (frame_ == 70) {  // the red trail still shows in the last frame
            hp->SetValue(35, 100, false);
            number->Set(1250, true);
        }
        ZarvikLevel* level = Registries::level;
        // Null when there is no level, no enemy or an empty first entry; the pop-up then keeps its
        // position.
        ZarvikUnit* enemy = level && !level->enemies.empty() && level->enemies[0]
                                ? level->enemies[0]->unit.get()
                                : nullptr;
        if (frame_ == 10 || frame_ == 76) {
            popup->gameObject().SetActive(true);
            popup->gameObject().GetComponent<UiDamage>()->SetDamage({}, 120);
            seen.damageShown = true;
        }
        if (enemy && popup->gameObject().activeSelf())
            popup->gameObject().GetComponent<WorldPosToCanvasOverlayPos>()->SetWorldPos(
                enemy->HipsPosition(), frame_ == 10 || frame_ == 76);
        // Has to come before the second showing at 76. Frame 75 is 65 frames after the first, a
        // little over a second at 60 frames a second.
        if (frame_ == 75) seen.damageGone = !popup->gameObject().activeSelf();
        // Overwritten each frame, so the test sees the values of the last one.
        seen.green = hp->greenValue;
        seen.number = number->value;
    }

    int frame_ = 0;
    std::optional<ManualCoroutine> co_;
};
ZK_COMPONENT_IMPL(HudKitDemo)

int RunKit(const std::string& show, float seconds, const fs::path& shot) {
    // The run gets its own asset and data folders, so the script goes into a copy of the level and
    // the fixture stays unchanged.
    zk::test::TempDir dir("zarvik_hudkit");
    const fs::path assets = dir.path() / "assets";
    fs::create_directories(assets / "Levels");
    fs::create_directories(assets / "LevelTables");
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/assets/Levels/HudKit.json");
    zk::Json level = zk::Json::parse(in);
    level["components"].push_back({{"type", "HudKitDemo"}, {"show", show}});
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(assets / "Levels" / "HudKit.json") << level.dump(1);
    std::ifstream table(std::string(ZK_SOURCE_DIR) +
                        "/tests/fixtures/assets/LevelTables/HudKit.json");
    std::ofstream(assets / "LevelTables" / "HudKit.json") << table.rdbuf();
    // A player past the first level: the HUD's buttons and level number
    // show, the first level's dragging hint does not.
    fs::create_directories(dir.path() / "data");
    const zk::Json record = {{"level", 2}, {"ui", true}, {"created", false}};
    // The user record is stored as a string holding JSON, not as a nested object, hence the inner
    // dump.
    const zk::Json prefs = {{"strings", {{"user_data", record.dump()}}},
                            {"ints", zk::Json::object()}};
    std::ofstream(dir.path() / "data" / "prefs.json") << prefs.dump(1);
    std::vector<std::string> args = {
        "zarvik",    "--headless",           "--data-dir",    (dir.path() / "data").string(),
        "--assets",  assets.string(),        "--level-table", "LevelTables/HudKit",
        "--seconds", std::to_string(seconds)};
    if (!shot.empty()) {
        args.push_back("--screenshot");
        args.push_back(shot.string());
    }
    // These pointers refer to the strings in args, so args must not grow or change from here on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return GameProgram::Run(static_cast<int>(argv.size()), argv.data());
}

// An unset or empty variable gives an empty path, and RunKit then leaves out the screenshot
// option.
fs::path Shot(const char* name) {
    const char* out = std::getenv("ZARVIK_SHOWCASE_SHOTS");
    if (!out || !*out) return {};
    fs::create_directories(out);
    return fs::path(out) / name;
}

TEST(HudKitShow, PiecesWorkInTheGame) {
    // Must precede the runs, since the level names the script by its type.
    zk::ComponentRegistry::Register<HudKitDemo>();
    seen = {};
    ASSERT_EQ(RunKit("hud", 1.7f, Shot("hud_kit.png")), 0);
    EXPECT_TRUE(seen.damageShown);
    EXPECT_TRUE(seen.damageGone);  // a second after it was shown
    EXPECT_FLOAT_EQ(seen.green, 35);
    EXPECT_EQ(seen.number, 1250);

    // Cleared before each run so that results of an earlier one can't satisfy the checks.
    seen = {};
    ASSERT_EQ(RunKit("select", 1.0f, Shot("select_window.png")), 0);
    EXPECT_EQ(seen.selectItems, 3);

    seen = {};
    ASSERT_EQ(RunKit("shop", 1.0f, Shot("shop_window.png")), 0);
    EXPECT_EQ(seen.shopRows, 10);
}

}  // namespace
}  // namespace zarvik
