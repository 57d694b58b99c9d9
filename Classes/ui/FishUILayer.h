#pragma once
// The round's heads-up layer: power-up buttons on both screen edges, the subsidy button, shop and
// settings, the daily-task board, the freeze/passion/subsidy effects and a 10 s button pulse.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "ui/FishPayLayer.h"
#include "ui/LayerOrder.h"

namespace eng {
class Action;
class NinePatchSprite;
} // namespace eng
class FishGameScene;
class GameTaskLayer;
class ZqGameButton;

class FishUILayer : public eng::Layer, public FishPayLayerDelegate {
public:
    /// Purchase dialog tags; confirmPayBtnClick dispatches on them.
    enum DialogTag {
        kEnergyTag = layerorder::kEnergyTag,
        kScreenBombTag = layerorder::kScreenBombTag,
        kPassionTag = layerorder::kPassionTag,
        kAssuranceTag = layerorder::kAssuranceTag,
        kFrozenTag = layerorder::kFrozenTag,
        kSummonTag = layerorder::kSummonTag
    };

    static FishUILayer* createUILayer(FishGameScene* scene);
    bool init() override;

    void setDibaoVisible(bool visible);
    void setPassionDialog();
    void addPassionEffect();
    /// `text` is not shown; callers pass "".
    void addFrozenEffect(float seconds, const std::string& text);
    void addAssuranceEffect(long long amount);
    void updateTextrute(float);
    /// Tells the player when their progress stops being saved.
    void watchSaves();
    bool m_toldSaveFailing = false;

    void SettingCallBack();
    void EnergyCallBack();
    void ScreenBoomCallBack();
    void PassionFisherCallBack();
    void Assurance();
    void summonFishClicked();
    void moreAppClicked();
    void MallCallBack();
    void ForzenCallBack();

    void ForzenScreenCallFun(eng::Node* node, void* sprite);
    void PassionCallFun(eng::Node* node, void* sprite);

    void confirmPayBtnClick(FishPayLayer* dialog) override;

    GameTaskLayer* getTaskLayer() const { return m_taskLayer; }
    int32_t getFrozenCount() const { return m_frozenCount; }
    const std::vector<eng::NinePatchSprite*>& getPulseList() const { return m_pulseList; }

    FishUILayer() = default;
    ~FishUILayer() override;

private:
    // create() builds it through createAutoreleased, with the init overload below.
    template <class T, class... Args> friend T* eng::createAutoreleased(Args&&...);
    bool init(FishGameScene* scene);

    /// Names, anchors, places and adds `b` (null is skipped); its size, or zero.
    eng::Size place(ZqGameButton* b, const char* name, const eng::Vec2& anchor, const eng::Vec2& at, int z);
    ZqGameButton* frameButton(const char* frame, void (FishUILayer::*handler)());
    ZqGameButton* fileButton(const char* file, void (FishUILayer::*handler)());
    /// Adds `b` to the buttons that pulse in turn.
    void addPulse(ZqGameButton* b);
    /// Energy, bomb and frenzy up the right edge of a window `W` wide; returns the top of the stack.
    float buildPowerUps(float W);
    void buildFishButtons(float powerUpsTop);
    void buildMall(const eng::Size& win);

    /// The dialog of one row of the dialog table, shown on the running scene.
    void openDialog(int tag, const std::string& title, const std::string& message, const std::string& image,
                    const std::string& button, bool showPrice, int price);
    void applyFreeze();
    /// The fading banner with a 40-point text, used by the three effects.
    void addBanner(const std::string& text, float wait);
    /// The countdown dial at `at`, running down over `seconds`.
    eng::Node* addCountdown(const eng::Vec2& at, float seconds, bool fromTop);

    GameTaskLayer* m_taskLayer = nullptr;
    ZqGameButton* m_dibaoButton = nullptr;
    FishGameScene* m_scene = nullptr;
    int32_t m_frozenCount = 0;
    std::vector<eng::NinePatchSprite*> m_pulseList;
    /// One beat per pulsing button, made once and run again each turn (retained).
    std::vector<eng::Action*> m_pulseBeats;
    uint64_t m_pulseCount = 0;
};
