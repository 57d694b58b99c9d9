#pragma once
// The title scene: artwork, start button, music toggle. Starting it is where a new calendar day
// is recognised and the once-a-day state is reset.
#include "platform/CommonMsgHandler.h"
#include "ui/CommonDialog.h"
#include "ui/CommonScene.h"
#include "ui/LayerOrder.h"
#include "ui/NewDayCheck.h"

class ZqGameButton;
namespace eng {
class Sprite;
}

class FishLoginScene : public CommonScene, public CommonDialogDelegate, public MsgReceiver {
public:
    static FishLoginScene* create();
    ~FishLoginScene() override;
    bool init() override;
    void onEnter() override;
    void backBottonClick() override;
    void clickedButtonAtIndex(CommonDialog* dialog, int index) override;
    void didGetHttpData(BaseHttpObject*) {}

    void Login_CallBack();
    /// Tells the player the round was refused because a game file is damaged (OK only, back to the
    /// title); headless, prints the same and ends the run with status 3.
    void showDataRefusal(const std::string& file);
    /// Whether the run is headless (nobody to read the message), handed in at start.
    static void setHeadless(bool headless);
    void moreAppClicked();
    void AudioCallback();

    /// The tag of the version label in the corner.
    static constexpr int kVersionTag = layerorder::kVersionTag;

    /// Runs the new-day check on the user-default store for the local date now.
    static NewDayResult runNewDayCheck();

private:
    FishLoginScene();
    // create() builds it through createAutoreleased, which needs the constructor.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    void buildStartAndMore(eng::Sprite* bg);
    /// The sprite frames the round needs, loaded while the title shows.
    void loadRoundFrames();
    void buildMusicButtons(eng::Sprite* bg);
    void addBubbles();
    /// The game's version, small in the corner.
    void addVersionLabel();
    ZqGameButton* m_startButton = nullptr;
    ZqGameButton* m_musicOnButton = nullptr;
    ZqGameButton* m_musicOffButton = nullptr;
    float m_autoStart = -1.f;
};
