// The HUD's screen effects in the test street: the controls faded out and in,
// the vignette's black screen and eyelids, and the photo flash, each driven to
// its end state.
#include <string>

#include "engine/ui/ui_service.h"
#include "game/player/player_hooks.h"
#include "hud_street_fixture.h"

namespace game {
namespace {

// The helpers read the live overlays through the fixture's hud pointer and keep nothing between
// calls, so a value belongs to the last frame stepped, or to the last HUD call if no frame has
// passed since.
class HudEffects : public HudStreet {
 protected:
  engine::Animator& Vignette() { return *hud->vignette; }
  bool VignetteIn(const char* state) {
    return Vignette().GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  float VignetteAlpha() { return hud->vignetteImage->color.a; }
  float MaskAlpha() { return hud->mask->color.a; }
  // An enabled mask animator is how the tests tell that a hide or show sequence is still running;
  // they wait for it to switch off.
  bool MaskAnimating() { return hud->maskAnimator->enabled(); }
  // Steps until `done` holds, at most `maxFrames`; the frames it took.
  template <class F>
  int StepUntil(F done, int maxFrames = 600) {
    // A condition that already holds costs no frame and returns 0. Running out of frames returns
    // maxFrames without failing, so callers check the end state themselves.
    int frames = 0;
    while (!done() && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }
  // Whether a tap at the Jump button reaches it (a hidden mask stops taps).
  bool JumpTapReaches() {
    // The handler writes to a local, so it must be unsubscribed before returning. Comparing with
    // exactly 1 also rejects a tap that raises the event twice.
    int jumps = 0;
    CanvasUIController::e_JumpButtonClick.Subscribe(this, [&jumps] { ++jumps; });
    TapButton("JumpBtn");
    CanvasUIController::e_JumpButtonClick.Unsubscribe(this);
    return jumps == 1;
  }
};

TEST_F(HudEffects, TheHudFindsItsThreeOverlaysAndStartsWithTheControlsShown) {
  ASSERT_TRUE(hud->mask && hud->maskAnimator && hud->vignette && hud->vignetteImage &&
              hud->photoBlink);
  EXPECT_EQ(MaskAlpha(), 1);
  EXPECT_FALSE(MaskAnimating()) << "the mask's animation is off while idle";
  EXPECT_EQ(VignetteAlpha(), 0);
  EXPECT_TRUE(VignetteIn("Default"));
}

TEST_F(HudEffects, HideAndShowSequencesFadeTheControlsThroughTheNoise) {
  hud->DisableUIAnim();
  EXPECT_TRUE(MaskAnimating());
  Step(3);
  EXPECT_TRUE(hud->maskAnimator->GetCurrentAnimatorStateInfo(0).IsName("UI_Noise"));
  int frames = StepUntil([&] { return !MaskAnimating(); });
  // The three frames stepped above belong to the hide as well: 1.5 s at 60 frames a second is 90.
  EXPECT_NEAR(frames + 3, 90, 2) << "the hide takes 1.5 s";
  EXPECT_EQ(MaskAlpha(), 0);
  EXPECT_FALSE(JumpTapReaches()) << "hidden controls take no taps";

  hud->EnableUIAnim();
  // Read before a frame passes, so a show that began with a flash of full controls would fail
  // here.
  EXPECT_EQ(MaskAlpha(), 0) << "the show starts from hidden";
  frames = StepUntil([&] { return !MaskAnimating(); });
  EXPECT_NEAR(frames, 92, 4) << "1.5 s of noise and the frames into and out of it";
  EXPECT_EQ(MaskAlpha(), 1);
  EXPECT_TRUE(hud->maskAnimator->GetCurrentAnimatorStateInfo(0).IsName("Default"));
  EXPECT_TRUE(JumpTapReaches());
}

TEST_F(HudEffects, AShowAskedForDuringAHideLeavesTheControlsShown) {
  hud->DisableUIAnim();
  // Half a second into the 1.5 s hide, so the two sequences overlap.
  Step(30);
  hud->EnableUIAnim();
  StepUntil([&] { return !MaskAnimating(); });
  // Two more seconds outlast a whole hide, so one that finished late and blanked the controls
  // again would be caught.
  Step(120);
  EXPECT_EQ(MaskAlpha(), 1);
}

TEST_F(HudEffects, FastHideAndShowAreImmediate) {
  hud->DisableUIFast();
  EXPECT_EQ(MaskAlpha(), 0);
  hud->EnableUIFast();
  EXPECT_EQ(MaskAlpha(), 1);
  auto sprite = std::make_shared<engine::Sprite>();
  hud->defaultMaskSprite = sprite;
  // Cleared first, so the sprite can only match if the hide puts the default back.
  hud->mask->sprite = nullptr;
  hud->DisableUIFast();
  EXPECT_EQ(hud->mask->sprite, sprite) << "the mask returns to its default picture";
}

TEST_F(HudEffects, TheEyesCloseAndOpenAndTheirRequestsAreCleared) {
  hud->CloseEyes();
  Step();
  EXPECT_TRUE(VignetteIn("Eyes_Close"));
  StepUntil([&] { return VignetteIn("Eyes_Closed"); });
  EXPECT_EQ(VignetteAlpha(), 1) << "the eyes stay shut";
  EXPECT_FALSE(Vignette().GetBool("close")) << "the close animation clears its request";
  Step(60);
  EXPECT_EQ(VignetteAlpha(), 1);

  hud->OpenEyes();
  Step();
  EXPECT_TRUE(VignetteIn("Eyes_Open"));
  StepUntil([&] { return VignetteIn("Default"); });
  EXPECT_EQ(VignetteAlpha(), 0);
  EXPECT_FALSE(Vignette().GetBool("open"));
}

TEST_F(HudEffects, OpeningWhileTheCloseIsStillFlaggedWaitsForItToClear) {
  hud->CloseEyes();
  Step(5);
  // Without the flag still set, the loop below would have nothing to wait for.
  ASSERT_TRUE(Vignette().GetBool("close"));
  hud->OpenEyes();
  int waited = 0;
  // The flag is read before each step, so open is checked on every frame that begins with close
  // set, up to 120 frames.
  while (Vignette().GetBool("close") && waited < 120) {
    EXPECT_FALSE(Vignette().GetBool("open")) << "open waits while close is flagged";
    Step();
    ++waited;
  }
  EXPECT_GT(waited, 0);
  StepUntil([&] { return VignetteIn("Default") && !Vignette().GetBool("open"); });
  EXPECT_EQ(VignetteAlpha(), 0) << "closed, then opened again";
}

TEST_F(HudEffects, SlowEyeOpeningWithTheControlsHidesThemAtOnceAndFadesThemIn) {
  struct Case {
    const char* what;
    bool withUIEnable;
  };
  // The order matters: the first case ends with the mask back at 1, which the second expects to
  // find untouched.
  for (Case c : {Case{"with the controls", true}, Case{"alone", false}}) {
    SCOPED_TRACE(c.what);
    hud->OpenEyesSlow(c.withUIEnable);
    // No frame has passed yet, so the controls must vanish within the call itself.
    EXPECT_EQ(MaskAlpha(), c.withUIEnable ? 0 : 1);
    Step();
    EXPECT_TRUE(VignetteIn("Eyes_Open_Slow"));
    Step(2);
    EXPECT_FALSE(Vignette().GetBool("openSlow")) << "a two-frame pulse";
    StepUntil([&] { return !VignetteIn("Eyes_Open_Slow"); });
    EXPECT_EQ(VignetteAlpha(), 0) << "the eyes end open";
    Step();  // the routine sees the state gone on its next turn
    EXPECT_EQ(MaskAnimating(), c.withUIEnable) << "the show sequence follows the eyes";
    // In the second case the mask never started animating, so this returns at once.
    StepUntil([&] { return !MaskAnimating(); });
    EXPECT_EQ(MaskAlpha(), 1);
  }
}

TEST_F(HudEffects, IntroVignetteRevealsTheSceneAndBlackScreenHidesIt) {
  hud->BlackScreen();
  // The whole colour is compared, before any frame, so both the black and its full alpha are set
  // by the call.
  EXPECT_EQ(hud->vignetteImage->color, engine::Color::black());
  Step(3);
  EXPECT_FALSE(Vignette().GetBool("hide"));
  StepUntil([&] { return VignetteIn("Hidden"); });
  Step(30);
  EXPECT_EQ(VignetteAlpha(), 1) << "the screen stays black";

  hud->IntroVignette();
  EXPECT_EQ(VignetteAlpha(), 1) << "opaque black first";
  Step(3);
  EXPECT_FALSE(Vignette().GetBool("unhide"));
  StepUntil([&] { return VignetteIn("Default"); });
  EXPECT_EQ(VignetteAlpha(), 0) << "the scene is revealed";
}

TEST_F(HudEffects, TwoPhotosInOneFrameMakeOneFlash) {
  engine::Image* flash = hud->photoBlink->GetComponent<engine::Image>();
  ASSERT_TRUE(flash);
  // The second round shows that the blink request was reset and the flash can play again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hud->MakePhoto();
    hud->MakePhoto();
    int flashes = 0;
    bool inBlink = false;
    float peak = 0;
    // Watching continues for 1.5 s so that a second flash queued by the second call would be seen.
    for (int i = 0; i < 90; ++i) {
      Step();
      bool now = hud->photoBlink->GetCurrentAnimatorStateInfo(0).IsName("Blink");
      // Only the frame that enters Blink counts; a flash lasting many frames is still one.
      if (now && !inBlink) ++flashes;
      inBlink = now;
      peak = std::max(peak, flash->color.a);
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_GT(peak, 0.9f) << "the screen flashes white";
    EXPECT_EQ(flash->color.a, 0) << "and clears again";
    EXPECT_FALSE(hud->photoBlink->GetBool("blink"));
  }
}

TEST_F(HudEffects, ThePlayersHooksReachTheEffects) {
  PlayerHooks& hooks = PlayerHooks::Get();
  ASSERT_TRUE(hooks.closeEyes && hooks.openEyes && hooks.disableUIAnim && hooks.enableUIAnim);
  hooks.closeEyes();
  Step();
  EXPECT_TRUE(VignetteIn("Eyes_Close"));
  StepUntil([&] { return VignetteIn("Eyes_Closed"); });
  hooks.openEyes();
  Step();
  EXPECT_TRUE(VignetteIn("Eyes_Open"));
  // The eyes have only begun to open here, so the mask's sequence has to run alongside the
  // vignette's.
  hooks.disableUIAnim();
  EXPECT_TRUE(MaskAnimating());
  StepUntil([&] { return !MaskAnimating(); });
  EXPECT_EQ(MaskAlpha(), 0);
  hooks.enableUIAnim();
  StepUntil([&] { return !MaskAnimating(); });
  EXPECT_EQ(MaskAlpha(), 1);
}

}  // namespace
}  // namespace game
