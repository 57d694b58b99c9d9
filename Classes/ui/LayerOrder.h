#pragma once
// Where the game's layers sit (z-order on their parent) and the tags that find them again, in one
// table: a new layer is placed by name among the others, and two layers never share a tag by chance.
namespace layerorder {

// On a scene (the title or the play scene).
constexpr int kRobotZ = -100;        // the autoplay robot's node, under everything
constexpr int kRoundLayersZ = 0;     // the play scene's sea, HUD and offer layers
constexpr int kDialogZ = 10;         // modal dialogs: purchases, offers, settings, login panel, exit
constexpr int kRewardZ = 100;        // a reward's popup, above the dialog or board that paid it
constexpr int kTestStoreZ = 100;     // the desktop test store, above the purchase dialog that asked
constexpr int kNoticeZ = 200;        // a purchase's answer line: above dialogs and the test store
constexpr int kTitleBubblesZ = 1000; // the title's rising bubbles, over its buttons
constexpr int kTitleDialogZ = 1100;  // the title's dialogs, above its bubbles
constexpr int kTitleVersionZ = kTitleBubblesZ + 1; // the version label in the corner, over the bubbles
constexpr int kHelpMinZ = kDialogZ; // help opens above everything the scene shows, at least here

// On the sea layer (fish, cannon and the catch effects).
constexpr int kSeaBedZ = -1;              // the background, on the sea's grid
constexpr int kFishZ = 2;                 // every fish's sprite
constexpr int kCannonZ = 4;               // the cannon layer, over the fish
constexpr int kCoinZ = 5;                 // a catch's flying coins
constexpr int kCatchFigureZ = 6;          // a catch's figure, and the room's cut scene
constexpr int kLevelUpZ = 20;             // the level-up celebration
constexpr int kCelebrationZ = 100;        // a big catch's glow and banner
constexpr int kCollisionShapesZ = 10000;  // the F4 debug outlines, over everything on the sea
constexpr int kBackgroundBubblesZ = 1000; // the background's bubbles, over its picture

// On the HUD layer.
constexpr int kMallGlowZ = 10;      // the glow turning behind BUY COINS
constexpr int kFrozenOverlayZ = 15; // the ice over the screen while the fish are frozen
constexpr int kHudBannerZ = 20;     // banners and the passion dial, over the buttons

// Tags. kNoTag leaves a node's tag alone.
constexpr int kNoTag = -1;
// The play scene's own layers.
constexpr int kSeaLayerTag = 1;
constexpr int kHudLayerTag = 2;
constexpr int kOfferLayerTag = 3;
// The screen-bomb offer when the coins run short; asked once at a time.
constexpr int kScreenBombOfferTag = 8;
// Power-up and gift dialogs on the play scene: while any of 11 to 17 is open no timed offer opens.
// The exit question and the timed gift offer share 11 with the energy gift, as they always have.
constexpr int kEnergyTag = 11;
constexpr int kExitDialogTag = 11;
constexpr int kGiftOfferTag = 11;
constexpr int kScreenBombTag = 12;
constexpr int kPassionTag = 13;
constexpr int kAssuranceTag = 15;
constexpr int kFrozenTag = 16;
constexpr int kSummonTag = 17;
constexpr int kFirstGiftTag = 11;
constexpr int kLastGiftTag = 17;
// The title scene.
constexpr int kDataRefusalTag = 77; // the damaged-file message: one at a time
constexpr int kVersionTag = 78;     // the version label in the corner
// The sea layer and the HUD layer.
constexpr int kCelebrationGlowTag = 201; // stopped when the next big catch replaces it
constexpr int kMallGlowTag = 1012;
// Layers any scene may show, found again by tag.
constexpr int kTestStoreTag = 9917;
constexpr int kNoticeTag = 9918;
constexpr int kHelpTag = 9919;

} // namespace layerorder
