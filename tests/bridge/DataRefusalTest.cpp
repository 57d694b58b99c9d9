// A round the game's files cannot carry: START stays on the title and says which file is damaged.
#include "BridgeFixture.h"

#include "Game/FishGameData.h"
#include "Game/FishGameScene.h"
#include "Game/GB2ShapeCache.h"
#include "Game/GameDataCheck.h"
#include "data/JsonDataUtil.h"
#include "data/TextUtils.h"
#include "ui/AppDelegate.h"
#include "ui/CommonDialog.h"
#include "ui/FishLoginScene.h"
#include "ui/LaunchOptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace bridgetest;

namespace {

class DataRefusal : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        JavaSide::install(nullptr);
        // A copy of the shipped resources, so one file can be damaged.
        m_tree = scratch.path() + "/Resources";
        std::filesystem::copy(std::string(REEFSHOT_BINARY_DIR) + "/Resources", m_tree,
                              std::filesystem::copy_options::recursive);
        eng::FileUtils::getInstance()->setResourceRoot(m_tree);
        forgetLoadedData();
        startHeadless();
    }
    void TearDown() override {
        app.reset();
        applyLaunchOptions(LaunchOptions());
        setRequestedExitStatus(0);
        gamedatacheck::clearPendingRefusal();
        BridgeFixture::TearDown();
        forgetLoadedData();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::EngineHost::shutdown();
    }
    static void forgetLoadedData() {
        JsonDataUtil::DestoryInstance();
        FishGameData::closeInstance();
        GB2ShapeCache::purgeSharedGB2ShapeCache();
        TextUtils::destoryInstance(); // its texts came from the scratch copy
    }
    FishLoginScene* title() {
        app = std::make_unique<AppDelegate>();
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        frames(2);
        return dynamic_cast<FishLoginScene*>(director->getRunningScene());
    }
    CommonDialog* openDialog(eng::Scene* scene) {
        for (eng::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<CommonDialog*>(child))
                return dialog;
        return nullptr;
    }
    void expectPictureRefused(bool headless) {
        flipBody("frames/ui2.png");
        LaunchOptions options;
        options.headless = headless;
        applyLaunchOptions(options);
        FishLoginScene* scene = title();
        ASSERT_NE(scene, nullptr);
        scene->Login_CallBack();
        frames(120);
        auto* back = dynamic_cast<FishLoginScene*>(director->getRunningScene());
        ASSERT_NE(back, nullptr) << "no round without its pictures";
        CommonDialog* dialog = openDialog(back);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->m_message.find("frames/ui2.png"), std::string::npos) << dialog->m_message;
        EXPECT_EQ(requestedExitStatus(), headless ? 3 : 0);
        EXPECT_EQ(director->isEnding(), headless);
    }
    // Flips bytes in the middle of a picture: its header still reads, its body does not decode.
    void flipBody(const std::string& relative) {
        const std::string path = m_tree + "/" + relative;
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(bytes.size(), 1000u);
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string m_tree;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(DataRefusal, StartStaysOnTheTitleWithAnOkOnlyMessageNamingTheFile) {
    std::filesystem::remove(m_tree + "/configs/gameBasic.xml");
    FishLoginScene* scene = title();
    ASSERT_NE(scene, nullptr);
    scene->Login_CallBack();
    frames(3);
    ASSERT_EQ(director->getRunningScene(), scene) << "never a silent return, never a round";
    CommonDialog* dialog = openDialog(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->m_message.find("configs/gameBasic.xml"), std::string::npos) << dialog->m_message;
    EXPECT_EQ(dialog->m_buttonTexts.size(), 1u);
    EXPECT_EQ(dialog->m_dialogDelegate, nullptr) << "OK must not reach the title's quit handler";

    scene->Login_CallBack();
    frames(1);
    int dialogs = 0;
    for (eng::Node* child : scene->getChildren())
        dialogs += dynamic_cast<CommonDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1) << "a second START does not stack another message";

    // Index 0 is the single button counted above. The dialog pointer is not used after this click;
    // the checks look the scene up afresh.
    dialog->buttonClick(0);
    frames(1);
    EXPECT_EQ(openDialog(scene), nullptr);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(requestedExitStatus(), 0);
}

TEST_F(DataRefusal, HeadlessRunEndsWithStatusThree) {
    std::filesystem::remove(m_tree + "/animation/fishshapedef.plist");
    LaunchOptions headless;
    headless.headless = true;
    // The options must be in force before title() launches the app.
    applyLaunchOptions(headless);
    FishLoginScene* scene = title();
    ASSERT_NE(scene, nullptr);
    scene->Login_CallBack();
    // No frame runs between the callback and these checks, so the status, the ending and the
    // dialog must all be set within Login_CallBack itself.
    EXPECT_EQ(requestedExitStatus(), 3);
    EXPECT_TRUE(director->isEnding());
    CommonDialog* dialog = openDialog(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->m_message.find("animation/fishshapedef.plist"), std::string::npos) << dialog->m_message;
}

// A sheet whose header reads but whose body does not decode is found while the loading bar
// decodes the pictures: the round is refused with the message naming it, as for any damaged file.
TEST_F(DataRefusal, APictureWhoseBodyWillNotDecodeRefusesTheRoundNamingIt) { expectPictureRefused(false); }

TEST_F(DataRefusal, APictureWhoseBodyWillNotDecodeEndsAHeadlessRunWithStatusThree) {
    expectPictureRefused(true);
}

// No cooldown and no bullets are values of the design (a shot every firing tick; no shooting at
// all): the round starts with them as written.
TEST_F(DataRefusal, ShootingConstantsOfZeroStartTheRoundAsWritten) {
    std::ofstream(m_tree + "/configs/gameBasic.xml")
        << "<Datas><Data key=\"BULLET_COLD_CD\">0</Data><Data key=\"BULLET_MAX_AMOUT\">0</Data></Datas>";
    FishLoginScene* scene = title();
    ASSERT_NE(scene, nullptr);
    scene->Login_CallBack();
    frames(3);
    // The title is gone (not to be touched again): the loading scene runs on towards the round.
    EXPECT_EQ(dynamic_cast<FishLoginScene*>(director->getRunningScene()), nullptr)
        << "the round is not refused";
    FishGameData* data = FishGameData::getInstance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_gameBasicConfig["BULLET_COLD_CD"], 0.f);
    EXPECT_EQ(data->m_gameBasicConfig["BULLET_MAX_AMOUT"], 0.f);
}

} // namespace
