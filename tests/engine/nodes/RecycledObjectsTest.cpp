// Objects made in recycled memory or with storage kept from dead ones must be indistinguishable from
// new ones. The memory a reused object gets is filled with garbage first, so a field that is not set
// afresh on creation shows up as a difference from an object made with the pool empty.
#include "NodeFixture.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/BlockPool.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/ActionComposite.h"
#include "engine/runtime/ActionInstant.h"
#include "engine/runtime/ActionInterval.h"
#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Leaves blocks full of 0xA5 at the head of every size class, so whatever is made next gets them.
void dirtyThePool() {
    // Stepping by the granule visits each size class once.
    for (size_t size = blockpool::kGranule; size <= blockpool::kLargest; size += blockpool::kGranule) {
        void* blocks[4];
        // All four blocks are held at the same time before any is freed. Freeing each one at once
        // would hand out and dirty the same block four times.
        for (void*& b : blocks) {
            b = blockpool::allocate(size);
            std::memset(b, 0xA5, size);
        }
        for (void* b : blocks)
            blockpool::deallocate(b, size);
    }
}

// Turns a node's state into text, so that two nodes compare with one string test and a failure
// shows which field differs. The byte-sized values are cast to int because a stream would print
// them as characters, and the parent is reduced to yes or no because its address differs between
// runs. A new Node field takes part in these comparisons only once it is added here.
std::string describe(const Node* n) {
    std::ostringstream out;
    out << "pos " << n->getPositionX() << "," << n->getPositionY() << " anchor " << n->getAnchorPoint().x
        << "," << n->getAnchorPoint().y << " size " << n->getContentSize().width << "x"
        << n->getContentSize().height << " scale " << n->getScaleX() << "," << n->getScaleY() << " rot "
        << n->getRotation() << " opacity " << int(n->getOpacity()) << " colour " << int(n->getColor().r)
        << "," << int(n->getColor().g) << "," << int(n->getColor().b) << " visible " << n->isVisible()
        << " tag " << n->getTag() << " name '" << n->getName() << "' data " << n->getUserData()
        << " children " << n->getChildrenCount() << " z " << n->getLocalZOrder() << " drawLast "
        << n->getDrawLast() << " overlay " << n->isOverlayRoot() << " parent " << (n->getParent() != nullptr)
        << " running " << n->isRunning() << " actions " << n->getNumberOfRunningActions();
    return out.str();
}

using Recycled = RunningScene;

TEST(BlockPool, AFreedBlockServesOnlyItsOwnSizeClassAndTheKeptAreCapped) {
    // Empties the pool, so that the block freed next is the only one its class can hand out.
    blockpool::trim();
    void* a = blockpool::allocate(24);
    blockpool::deallocate(a, 24);
    // 40 bytes is beyond the 17 to 32 class that the 24-byte block went back to, so that block
    // must not be used here although it is free.
    void* other = blockpool::allocate(40); // the next class up
    EXPECT_NE(other, a);
    void* same = blockpool::allocate(32); // 17..32 bytes share a class
    EXPECT_EQ(same, a);
    // Each block goes back with the size it was asked for, since that size selects its class.
    blockpool::deallocate(other, 40);
    blockpool::deallocate(same, 32);

    blockpool::trim();
    const size_t limit = blockpool::keptLimit(64);
    // The whole burst is held at once, so limit + 10 blocks really come back and the last ten find
    // the class full.
    std::vector<void*> burst(limit + 10);
    for (void*& b : burst)
        b = blockpool::allocate(64);
    for (void* b : burst)
        blockpool::deallocate(b, 64);
    EXPECT_EQ(blockpool::keptBlocks(), limit) << "a burst leaves at most the limit behind";
    // One byte above the largest class bypasses the pool, so the kept count stays as it was.
    void* big = blockpool::allocate(blockpool::kLargest + 1);
    blockpool::deallocate(big, blockpool::kLargest + 1);
    EXPECT_EQ(blockpool::keptBlocks(), limit) << "large blocks go straight back to the heap";
    blockpool::trim();
    EXPECT_EQ(blockpool::keptBlocks(), 0u);
}

TEST(BlockPool, AnObjectAlignedBeyondTheBlocksGetsItsAlignment) {
    // Asks for 64-byte alignment, more than the pool's size steps provide by themselves.
    struct alignas(64) Wide : Ref {
        bool init() { return true; }
        float lanes[16] = {};
    };
    // Several rounds, so that a later object may meet memory an earlier one gave back.
    for (int i = 0; i < 3; ++i) {
        Wide* w = new Wide();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
        w->release();
    }
}

// Each kind of action a round makes by the hundred, run once with the pool empty and once in
// dirtied recycled memory: the node must go through the same states frame by frame.
TEST_F(Recycled, AReusedActionBehavesAsANewOne) {
    struct Case {
        const char* name;
        // A factory and not a ready action, because each run has to build its own after the pool
        // has been prepared. The counter is passed in so that callbacks count into the current
        // run's variable.
        std::function<Action*(int& calls)> make;
    };
    Texture2D* sheet = Texture2D::createWithPixels(std::vector<uint8_t>(16 * 16 * 4, 200).data(), 16, 16);
    std::vector<SpriteFrame*> sheetFrames;
    for (int i = 0; i < 3; ++i) {
        // The three frames are 4x4, 4x8 and 4x12, so a wrong frame also shows up in the sprite's
        // size.
        sheetFrames.push_back(SpriteFrame::createWithTexture(sheet, Rect(4.f * i, 0, 4, 4 + 4.f * i)));
        // The frames are used across many runs and frames, so the test needs a hold of its own,
        // given back at the end.
        sheetFrames.back()->retain();
    }
    const Case cases[] = {
        {"ScaleTo", [](int&) { return ScaleTo::create(0.5f, 2.f, 3.f); }},
        {"FadeOut", [](int&) { return FadeOut::create(0.4f); }},
        {"DelayTime then CallFunc",
         [](int& calls) {
             return Sequence::create(DelayTime::create(0.2f), CallFunc::create([&calls] { ++calls; }));
         }},
        {"Spawn",
         [](int&) {
             return Spawn::create(ScaleTo::create(0.3f, 0.5f), MoveBy::create(0.6f, {30, -10}));
         }},
        {"Sequence of three",
         [](int& calls) {
             return Sequence::create(FadeOut::create(0.2f), CallFunc::create([&calls] { ++calls; }),
                                     MoveTo::create(0.3f, {5, 5}));
         }},
        {"RepeatForever", [](int&) { return RepeatForever::create(RotateBy::create(0.25f, 90.f)); }},
        {"Animate",
         [&](int&) { return Animate::create(Animation::createWithSpriteFrames(sheetFrames, 0.1f)); }},
    };
    for (const Case& c : cases) {
        // Plays one case from start to end and returns the node's state after each frame. The pool
        // is emptied first in both modes, so the clean run cannot pick up blocks left by an
        // earlier case.
        auto run = [&](bool dirty) {
            blockpool::trim();
            if (dirty)
                dirtyThePool();
            // Must be read after the dirtying and before the sprite and action are made, because
            // their allocations are what lowers it.
            const size_t keptBefore = blockpool::keptBlocks();
            Sprite* s = Sprite::createWithSpriteFrame(sheetFrames[0]);
            m_scene->addChild(s);
            int calls = 0;
            s->runAction(c.make(calls));
            // Guards the comparison itself: if nothing had come out of the pool, equal states
            // would prove nothing about reuse.
            if (dirty)
                EXPECT_LT(blockpool::keptBlocks(), keptBefore) << c.name << ": made in recycled memory";
            std::vector<std::string> states;
            // Fifty frames are about 0.8 s, longer than the longest finite action here, the 0.6 s
            // Spawn, so the state after finishing is compared too. The 0.25 s rotation starts over
            // several times.
            for (int f = 0; f < 50; ++f) {
                frames(1);
                // The position in the list is recorded, not the pointer. A frame that is not in
                // the list gives 3, one past the end.
                const auto shown = std::find(sheetFrames.begin(), sheetFrames.end(), s->getSpriteFrame());
                states.push_back(describe(s) + " frame " + std::to_string(shown - sheetFrames.begin()) +
                                 " calls " + std::to_string(calls));
            }
            // The sprite is taken out and a frame run, so that it is gone before the next run
            // empties the pool.
            s->removeFromParent();
            frames(1);
            return states;
        };
        const std::vector<std::string> fresh = run(false);
        EXPECT_EQ(run(true), fresh) << c.name;
    }
    for (SpriteFrame* f : sheetFrames)
        f->release();
}

TEST_F(Recycled, AReusedSpriteStartsAsANewOne) {
    Texture2D* tex = Texture2D::createWithPixels(std::vector<uint8_t>(8 * 8 * 4, 90).data(), 8, 8);
    // The texture has to outlive the frames stepped below, so the test holds it itself.
    tex->retain();
    blockpool::trim();
    // Descriptions are kept and not the sprites, which nothing holds on to once a frame has
    // passed.
    const std::string fresh = describe(Sprite::create());
    const std::string freshWithTexture = describe(Sprite::createWithTexture(tex));
    frames(1);

    // A sprite that has been through everything a round does to one, then dies.
    Sprite* used = Sprite::createWithTexture(tex);
    m_scene->addChild(used, 3, 77);
    used->setName("net");
    used->setPosition(100, 50);
    used->setScale(2.f, 0.5f);
    used->setRotation(33.f);
    used->setOpacity(10);
    used->setColor(Color3B(1, 2, 3));
    used->setVisible(false);
    used->setFlippedX(true);
    used->setAdditive(true);
    used->setDrawLast(true);
    // Any non-null value would do; the point is that a leftover would show in the description.
    used->setUserData(used);
    used->addChild(Sprite::create());
    used->runAction(ScaleTo::create(5.f, 3.f));
    frames(2);
    // The order matters: the sprite is removed, a frame lets it die, and only then is the pool
    // dirtied, so that its freed memory can be among the blocks overwritten.
    used->removeFromParent();
    frames(1);
    dirtyThePool();

    Sprite* again = Sprite::create();
    EXPECT_EQ(describe(again), fresh);
    // The texture, blend mode and sprite frame are not part of describe(), so they are asked for
    // separately.
    EXPECT_EQ(again->getTexture(), nullptr);
    EXPECT_EQ(again->getBlendMode(), BlendMode::Normal);
    Sprite* textured = Sprite::createWithTexture(tex);
    EXPECT_EQ(describe(textured), freshWithTexture);
    EXPECT_EQ(textured->getSpriteFrame(), nullptr);
    frames(1);
    tex->release();
}

// A short burst: emission stops after 0.5 s and a particle lives about 0.4 s. The texture name is
// too long for the usual in-place string buffer, so copying it into reused storage involves memory
// of its own.
ParticleConfig sparkConfig() {
    ParticleConfig c;
    c.maxParticles = 40;
    c.duration = 0.5f;
    c.life = 0.4f;
    c.speed = 80.f;
    c.speedVar = 20.f;
    c.angleVar = 180.f;
    c.textureName = "a_name_longer_than_fifteen.png";
    return c;
}

TEST(RecycledParticles, AnEmitterOnKeptStorageEmitsAsANewOne) {
    // Records five numbers for each live particle and then the active flag, frame by frame. Forty
    // frames are 0.67 s, so the end of emission at 0.5 s is included.
    auto history = [](ParticleEmitter& e) {
        std::vector<float> h;
        for (int f = 0; f < 40; ++f) {
            e.update(1.f / 60.f, Vec2(10, 20));
            for (const Particle& p : e.particles())
                h.insert(h.end(), {p.pos.x, p.pos.y, p.size, p.color.a, p.timeToLive});
            h.push_back(e.isActive() ? 1.f : 0.f);
        }
        return h;
    };
    // Drops storage left by earlier tests, so that the reference emitter really starts on new
    // memory.
    ParticleEmitter::releaseSpareStorage();
    ParticleEmitter fresh(sparkConfig(), 42);
    // The reference and the reused emitter share a seed, so their random draws match and the
    // floats can be compared exactly.
    const std::vector<float> expected = history(fresh);
    {
        // A busy emitter of another configuration dies and leaves its storage.
        ParticleConfig other = sparkConfig();
        // Room for 200 particles against 40, and a short name against a long one, so the storage
        // left behind differs from what the next emitter needs.
        other.maxParticles = 200;
        other.textureName = "x";
        ParticleEmitter busy(other, 7);
        for (int f = 0; f < 30; ++f)
            busy.update(1.f / 60.f, Vec2());
        ASSERT_GT(busy.particles().size(), 0u);
    }
    // Just one, because the reference emitter is still alive and holds on to its own storage.
    ASSERT_EQ(ParticleEmitter::spareStorageCount(), 1u);
    ParticleEmitter reused(sparkConfig(), 42);
    EXPECT_EQ(ParticleEmitter::spareStorageCount(), 0u) << "the new emitter took the kept storage";
    EXPECT_EQ(reused.config().textureName, "a_name_longer_than_fifteen.png");
    EXPECT_EQ(history(reused), expected);

    // Starting over in place is the same as starting new.
    reused.reset(sparkConfig(), 42);
    EXPECT_EQ(history(reused), expected);
}

TEST(RecycledParticles, KeptStorageIsCapped) {
    ParticleEmitter::releaseSpareStorage();
    {
        // The emitters must all be alive together. Made and destroyed one by one, they could pass
        // a single storage along and never reach the cap.
        std::vector<std::unique_ptr<ParticleEmitter>> many;
        for (size_t i = 0; i < ParticleEmitter::kSpareStorage + 5; ++i)
            many.push_back(std::make_unique<ParticleEmitter>(sparkConfig(), 1));
    }
    EXPECT_EQ(ParticleEmitter::spareStorageCount(), ParticleEmitter::kSpareStorage);
    ParticleEmitter::releaseSpareStorage();
    EXPECT_EQ(ParticleEmitter::spareStorageCount(), 0u);
}

TEST_F(Recycled, AParticleSystemMadeAfterOneDiedStartsEmpty) {
    ParticleSystem* first = ParticleSystem::createWithConfig(sparkConfig(), nullptr);
    m_scene->addChild(first);
    // Twenty frames are about 0.33 s, inside the 0.5 s of emission, so the system dies with live
    // particles.
    frames(20);
    ASSERT_GT(first->getParticleCount(), 0u);
    first->removeFromParent();
    frames(1);
    dirtyThePool();

    ParticleSystem* next = ParticleSystem::createWithConfig(sparkConfig(), nullptr);
    // Checked before any frame runs, so a particle seen here could only be a leftover.
    EXPECT_EQ(next->getParticleCount(), 0u);
    EXPECT_TRUE(next->isActive());
    EXPECT_EQ(next->getConfig().textureName, "a_name_longer_than_fifteen.png");
    EXPECT_FLOAT_EQ(next->getDuration(), 0.5f);
    m_scene->addChild(next);
    frames(2);
    EXPECT_GT(next->getParticleCount(), 0u);
    // The configuration's own maximum still applies on reused memory.
    EXPECT_LE(next->getParticleCount(), 40u);
}

TEST(RecycledTriangles, AListOnKeptStorageStartsEmpty) {
    TriangleList::releaseSpareStorage();
    {
        TriangleList used;
        // The same four points serve as positions and as texture coordinates; only the fact that
        // the list has been filled matters.
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 10; ++i)
            used.addQuad(AffineTransform::IDENTITY, corners, corners, Color4B(1, 2, 3, 4));
    }
    // The list left its storage behind when the scope closed, and the next list has to take it.
    ASSERT_EQ(TriangleList::spareStorageCount(), 1u);
    TriangleList next;
    EXPECT_EQ(TriangleList::spareStorageCount(), 0u);
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(next.vertexCount(), 0u);
    // Gives back anything kept, so that the next test does not inherit it.
    TriangleList::releaseSpareStorage();
}

// Timer and update entries (and their callback boxes) are reused; a new timer counts its own
// repeats and delay, and a finished timer's captures die with it as before.
TEST_F(Recycled, AReusedTimerCountsAfreshAndFinishedCallbacksLetGoOfTheirCaptures) {
    Scheduler& sched = *Director::getInstance()->getScheduler();
    // The use count shows how many captures are alive: 1 means that only this variable is left.
    auto token = std::make_shared<int>(0);
    int first = 0;
    // Repeat 1 means one call beyond the first, so two calls 0.1 s apart, well within the 30
    // frames.
    sched.schedule([&first, token](float) { ++first; }, this, 0.1f, 1, 0.f, false,
                   "a timer key longer than sso");
    frames(30);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(token.use_count(), 1) << "the finished timer's callback is gone";

    int second = 0;
    // Interval, repeat count and delay all differ from the first timer's. A repeat count left over
    // from it would give two calls instead of three.
    sched.schedule([&second](float) { ++second; }, this, 0.2f, 2, 0.3f, false, "another key longer than sso");
    frames(15); // 0.25 s: the delay has not passed
    EXPECT_EQ(second, 0);
    frames(60);
    EXPECT_EQ(second, 3) << "repeat 2 = three calls, nothing carried over from the last timer";

    // A timer that renews itself from its own callback, with a new callback each time.
    int renewals = 0;
    // Declared apart from its value because the lambda refers to the variable itself. The
    // scheduled callbacks reach it by reference, so it must stay alive and set while they can
    // still run.
    std::function<void(float)> renew;
    renew = [&, token](float) {
        // The first two calls each schedule a successor under the same key while the current
        // callback is still running; the third stops. The running callback's captures must
        // therefore survive being replaced.
        if (++renewals < 3)
            sched.schedule([&, token](float dt) { renew(dt); }, this, 0.f, 0, 0.1f, false, "self");
    };
    sched.schedule(renew, this, 0.f, 0, 0.1f, false, "self");
    frames(40);
    EXPECT_EQ(renewals, 3);
    // The test's own function holds a token too, so it has to be cleared before the count can fall
    // to 1.
    renew = nullptr;
    frames(1);
    EXPECT_EQ(token.use_count(), 1) << "replaced callbacks die once no frame runs them";
    // The callbacks refer to local variables, so none may stay scheduled once the test returns.
    sched.unscheduleAllForTarget(this);
}

// Entering and leaving run on snapshots stacked in one buffer; handlers that change the tree at
// several depths must still reach every attached node exactly once.
struct Meddler : Node {
    // Optional, and run during entering to change the tree at that moment.
    std::function<void(Meddler*)> onEntering;
    int entered = 0, exited = 0;
    static Meddler* create() { return createAutoreleased<Meddler>(); }
    void onEnter() override {
        ++entered;
        // The hook runs before Node::onEnter, so it acts while the parent is still walking its
        // children and before this node passes the event on to its own.
        if (onEntering)
            onEntering(this);
        Node::onEnter();
    }
    void onExit() override {
        ++exited;
        Node::onExit();
    }
};

TEST_F(Recycled, HandlersChangingTheTreeAtEveryDepthStillEnterEachNodeOnce) {
    Meddler* root = Meddler::create();
    std::vector<Meddler*> kids;
    for (int i = 0; i < 4; ++i) {
        Meddler* k = Meddler::create();
        kids.push_back(k);
        root->addChild(k);
        for (int j = 0; j < 3; ++j)
            k->addChild(Meddler::create());
    }
    Meddler* late = Meddler::create();
    // The first child removes the last one before it is entered and adds a new sibling; a
    // grandchild adds a child to its own parent while the parent's children are being walked.
    kids[0]->onEntering = [&](Meddler*) {
        // Both changes hit the list the root is walking at that moment: one takes away a node
        // whose turn has not come, the other adds one the walk did not start with.
        root->removeChild(kids[3]);
        root->addChild(late);
    };
    // The cast holds because the tree below the root is built from Meddlers only.
    auto* grand = static_cast<Meddler*>(kids[1]->getChildren()[0]);
    Meddler* nephew = Meddler::create();
    grand->onEntering = [&](Meddler*) { kids[1]->addChild(nephew); };
    // Removal drops the parent's hold, and the counters of this node are read afterwards.
    kids[3]->retain();

    // The scene is already running, so adding the root sends the whole tree through entering
    // within this call.
    m_scene->addChild(root);
    EXPECT_EQ(root->entered, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->entered, 1) << "child " << i;
        // For child 1 this includes the nephew, which was added in the middle of the walk.
        for (Node* g : kids[i]->getChildren())
            EXPECT_EQ(static_cast<Meddler*>(g)->entered, 1) << "grandchild of " << i;
    }
    EXPECT_EQ(kids[3]->entered, 0) << "removed before its turn";
    // Exactly once: being added to a running parent and being met by the walk must not both enter
    // it.
    EXPECT_EQ(late->entered, 1);
    EXPECT_EQ(nephew->entered, 1);

    root->removeFromParent();
    EXPECT_EQ(kids[0]->exited, 1);
    EXPECT_EQ(nephew->exited, 1);
    // A node that was never entered must not be told to exit.
    EXPECT_EQ(kids[3]->exited, 0);
    kids[3]->release();
}

TEST(RecycledAudioRecords, AReusedCallRecordKeepsNothingOfTheOldCall) {
    NullAudioEngine audio;
    // Sets the loop flag and gives every number a non-zero value, so anything left in the record
    // would show.
    audio.playEffect("audio/a_long_effect_name.mp3", true, 1.5f, -0.5f, 0.3f);
    // Counting from 1 fills the remaining records exactly. With room for four, the effect and
    // three stops would fill them, and the volume call would then take the oldest.
    for (size_t i = 1; i < NullAudioEngine::kKeptCalls; ++i)
        audio.stopAllEffects();
    audio.setEffectsVolume(0.25f); // takes over the effect's record
    const auto calls = audio.getCalls();
    ASSERT_EQ(calls.size(), NullAudioEngine::kKeptCalls);
    // The calls come back oldest first, and the effect that used to lead is gone.
    EXPECT_EQ(calls.front().what, "stopAllEffects");
    const NullAudioEngine::Call& last = calls.back();
    EXPECT_EQ(last.what, "setEffectsVolume");
    EXPECT_EQ(last.path, "");
    EXPECT_FLOAT_EQ(last.value, 0.25f);
    EXPECT_FALSE(last.loop);
    EXPECT_EQ(last.pan, 0.f);
    EXPECT_EQ(last.gain, 0.f);
    EXPECT_TRUE(audio.callsNamed("playEffect").empty());
    // The tally is kept apart from the records, so it still counts a call whose record has been
    // reused.
    EXPECT_EQ(audio.callCount("playEffect"), 1u);
}

} // namespace
