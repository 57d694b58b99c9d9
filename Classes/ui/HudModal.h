#pragma once
// Small pieces every HUD dialog shares: joined texts, the dim behind a dialog, and the one way to show
// a modal layer (delegate and layer-stack push together, so the back key always reaches it).
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ui/LayerOrder.h"

namespace eng {
class ColorLayer;
class Node;
class Scene;
} // namespace eng
class CommonLayer;
class CommonScene;

namespace hudui {

/// The texts of `keys` joined with "\n".
std::string lines(std::initializer_list<const char*> keys);
/// How dark the dim behind a modal dialog is: the sea stays readable beneath, the dialog stands out.
constexpr uint8_t kModalDimAlpha = 175;
/// Adds a window-sized black layer of `alpha` to `parent` and returns it. Cascading is off, so a
/// panel added on the dim keeps its own colour and opacity.
eng::ColorLayer* addDimmer(eng::Node* parent, uint8_t alpha = kModalDimAlpha);
/// The running scene as a layer-stack owner, or null.
CommonScene* runningScene();
/// Shows `layer` as a modal layer on `scene`: the scene becomes its delegate, it takes `tag` (unless
/// kNoTag), goes on the scene's layer stack with flag 0 (the back key closes it) and is added at
/// `zOrder`. False (layer untouched) when there is no layer or no scene.
bool showModalOn(CommonScene* scene, CommonLayer* layer, int zOrder, int tag = layerorder::kNoTag);
/// showModalOn the running scene, at the dialogs' z-order.
bool showModal(CommonLayer* layer, int tag = layerorder::kNoTag);
/// True when the running scene has a child with any of the power-up and gift dialog tags.
bool giftDialogOpen();
/// True while a modal layer (dialog, reward, settings drawer, help) is open on the running scene or a
/// finger is down: an offer that falls due then waits, so it never stacks on another layer nor
/// catches a click meant for what was under the finger.
bool offerMustWait();
/// How often a waiting offer looks again.
constexpr float kOfferRetrySeconds = 0.25f;
/// Asked by a timed offer each time it falls due or looks again (`offer` names it): true when it
/// may open now, which is when nothing makes it wait and no other offer has been waiting longer.
/// Offers that waited thus open in the order they fell due, one at a time.
bool offerMayOpen(const void* offer);
/// The offer no longer waits (dropped, or its screen is gone).
void forgetOffer(const void* offer);
/// A new game screen: nothing waits.
void forgetAllOffers();

} // namespace hudui
