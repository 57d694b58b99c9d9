#pragma once
// The seven-day login reward: one box per day of the streak, today's box claimable once. Shown at
// the first round of a new day and at every round after it until today's box is paid; claiming
// pays the day's coins and announces them.
#include "ui/CommonLayer.h"
#include "ui/CongratulationsLayerDelegate.h"

namespace eng {
class Ref;
}
class ZqGameButton;

class LoginReward : public CommonLayer, public CongratulationsLayerDelegate {
public:
    static constexpr int kDays = 7;

    static LoginReward* create();
    /// Today's box is on offer and has not been paid yet.
    static bool todayIsUnpaid();
    /// The panel is to be shown: the first round of a new day, or a day whose panel was never shown
    /// (the player left from the title) and whose box is unpaid.
    static bool dueToday();
    /// Records that today's panel was shown; closing it unclaimed then forfeits the day's box.
    static void markShown();
    bool init() override;

    void RecvCallBack(eng::Ref* sender);
    void CloseCallBack();
    void confirmBtnClick(CongratulationsLayer* layer) override;

    ZqGameButton* getDayBox(int k) const { return k >= 0 && k < kDays ? m_days[k] : nullptr; }
    /// The claimed stamp on box k (its child with tag k).
    eng::Node* getStamp(int k) const;
    ZqGameButton* getCloseButton() const { return m_close; }
    /// Today's box while it can still be claimed, else null.
    ZqGameButton* claimableBox() const;

    LoginReward() = default;

private:
    /// Box k with its glow, coins, figure, day name and stamp, set for `today` (the streak day).
    ZqGameButton* buildDayBox(int k, int today, bool claimedToday, bool missed);

    ZqGameButton* m_days[kDays] = {};
    ZqGameButton* m_close = nullptr;
};
