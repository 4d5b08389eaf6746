// The HUD's message list in the test street: messages go to the message box
// one at a time, in order, each after the box has closed on the one before;
// a message made from a hint shows only while the hint is below its limit.
#include <cmath>
#include <string>
#include <vector>

#include "game/framework/global_settings.h"
#include "game/localisation/pop_up_massages.h"
#include "game/story/massage_box.h"
#include "hud_street_fixture.h"

namespace game {
namespace {

// One stretch of frames in which the box showed one text fully.
struct Showing {
  std::string text;
  // Counts the first fully visible frame too: Watch adds the entry with 0 and raises it in the
  // same pass.
  int frames = 0;
};

// Tests add messages through Queue and then let Watch run the frames, so openings and queued are
// kept here for both to share.
class HudMessages : public HudStreet {
 protected:
  // The street's own arrival hint would join the messages under test.
  HudMessages() { engine::GameObject::Find("HintOnArrival")->SetActive(false); }
  // Looked up at each use, so a missing box can be handled by InState and no old pointer is kept.
  MassageBox* box() { return MassageBox::Instance(); }
  bool InState(const char* state) {
    MassageBox* b = box();
    // A missing or idle box counts as being in no state, whatever its animator last played.
    return b && b->Busy() && b->animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  // Open, and neither opening nor closing.
  bool FullyVisible() { return InState("MassageShown") && box()->text->color.a == 1; }
  // Steps until the list is empty and the box has closed (at most `maxFrames`),
  // writing down each stretch of full visibility and the box's openings.
  std::vector<Showing> Watch(int maxFrames) {
    std::vector<Showing> out;
    // An opening already under way when Watch starts is not counted; only those that begin during
    // the watch are.
    bool was = false, wasOpening = InState("MassageShow");
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      bool now = FullyVisible();
      if (now && !was) out.push_back({box()->text->text, 0});
      if (now) ++out.back().frames;
      bool busy = box()->Busy();
      bool opening = InState("MassageShow");
      if (opening && !wasOpening) ++openings;
      // queued is the length after the last Queue call, so it is an upper bound while nothing more
      // is added.
      EXPECT_LE(hud->MassageListCount(), queued) << "the list never grows by itself";
      was = now;
      wasOpening = opening;
      // The box is also idle between two messages, so an idle box alone does not mean the end; the
      // list must be empty and its running flag down as well.
      if (!busy && hud->MassageListCount() == 0 && !hud->massageListShow) break;
    }
    return out;
  }
  void Queue(Massage m) {
    hud->ShowMassage(std::move(m));
    // Taken before any frame runs, so it still includes the messages added earlier in the same
    // frame.
    queued = hud->MassageListCount();
  }

  // Adds up over successive Watch calls, so tests that loop over cases set it back to 0.
  int openings = 0;
  int queued = 0;
};

TEST_F(HudMessages, ThreeMessagesQueuedInOneFrameShowOneAfterAnotherWithTheirTimes) {
  ASSERT_TRUE(box());
  EXPECT_FALSE(box()->Busy()) << "the box starts closed";
  Queue(Massage(nullptr, "one", 1.0f));
  Queue(Massage(nullptr, "two", 2.0f));
  Queue(Massage(nullptr, "three", 0.5f));
  EXPECT_EQ(hud->MassageListCount(), 3);
  std::vector<Showing> shown = Watch(60 * 20);
  ASSERT_EQ(shown.size(), 3u);
  // On the frame clock these are 60, 120 and 30 frames of full visibility.
  const float times[] = {1.0f, 2.0f, 0.5f};
  const char* texts[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(shown[i].text, texts[i]);
    // Its time on the frame clock (1/60 s), give or take the frame the count ends in.
    EXPECT_NEAR(shown[i].frames, times[i] * 60, 2);
  }
  EXPECT_EQ(openings, 3) << "the box closes and opens again between messages";
  EXPECT_EQ(hud->MassageListCount(), 0);
  EXPECT_FALSE(hud->massageListShow);
}

TEST_F(HudMessages, TheShowLimitOfAHintDropsTheCopiesBeyondIt) {
  struct Case {
    const char* what;
    int showLimit, numbersBefore, copies;
    int shown, numbersAfter;
  };
  // With limit 2 and three copies the counter goes 0, 1, 2 and the third copy is dropped. A
  // counter already past its limit, 5 against 2, stays at 5.
  const Case cases[] = {
      {"limit 2, three copies", 2, 0, 3, 2, 2},
      {"limit 1, once already shown", 1, 1, 2, 0, 1},
      {"limit 0 never shows", 0, 0, 2, 0, 0},
      {"limit 3, two copies", 3, 0, 2, 2, 2},
      {"shown beyond its limit before", 2, 5, 1, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The queued messages keep a pointer to this local hint, so Watch must empty the list before
    // the case ends.
    PopUp hint("TestHint");
    hint.displayedText = "hint text";
    // The interval becomes the message's show time, so zero keeps the cases short.
    hint.interval = 0;
    hint.showLimit = c.showLimit;
    hint.numbersOfDisplay = c.numbersBefore;
    openings = 0;
    // The copies are queued together before a frame passes, so the limit has to hold among
    // messages waiting at the same time.
    for (int i = 0; i < c.copies; ++i) Queue(Massage(nullptr, &hint));
    Watch(60 * 10);
    EXPECT_EQ(openings, c.shown);
    EXPECT_EQ(hint.numbersOfDisplay, c.numbersAfter);
    EXPECT_EQ(hud->MassageListCount(), 0) << "every copy leaves the list, shown or not";
  }
}

TEST_F(HudMessages, AMessageWithoutAHintAlwaysShowsAndAHintMessageCopiesItsHint) {
  PopUp hint("Door");
  hint.displayedText = "The door is locked.";
  hint.interval = 4;
  Massage fromHint(nullptr, &hint);
  EXPECT_EQ(fromHint.massage, "The door is locked.");
  EXPECT_FLOAT_EQ(fromHint.showTime, 4);
  // The hint itself is shared by pointer so that its display counter can be updated, while the
  // text is a copy.
  EXPECT_EQ(fromHint.popUp, &hint);
  hint.displayedText = "changed later";
  EXPECT_EQ(fromHint.massage, "The door is locked.") << "the text is copied when made";
  Massage plain(nullptr, "plain", 0.1f);
  EXPECT_EQ(plain.popUp, nullptr);
  for (int i = 0; i < 3; ++i) Queue(plain);
  Watch(60 * 10);
  EXPECT_EQ(openings, 3);
}

TEST_F(HudMessages, AHundredMessagesInOneFrameAllShowInOrder) {
  // Each is fully visible for about 3 frames, and the numbered texts expose a swapped or lost
  // message.
  for (int i = 0; i < 100; ++i) Queue(Massage(nullptr, "m" + std::to_string(i), 0.05f));
  ASSERT_EQ(hud->MassageListCount(), 100);
  // 7200 frames allow 72 for each message, against roughly 30 for opening and closing plus the 3
  // shown.
  std::vector<Showing> shown = Watch(60 * 120);
  ASSERT_EQ(shown.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(shown[i].text, "m" + std::to_string(i));
  EXPECT_EQ(openings, 100);
  EXPECT_EQ(hud->MassageListCount(), 0);
}

TEST_F(HudMessages, AMessageAddedWhileTheListRunsFollowsTheOnesBefore) {
  Queue(Massage(nullptr, "first", 0.5f));
  // Ten frames fall within the quarter-second opening, so the first message is not yet fully
  // visible and Watch still records it.
  Step(10);
  Queue(Massage(nullptr, "second", 0.5f));
  std::vector<Showing> shown = Watch(60 * 10);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "first");
  EXPECT_EQ(shown[1].text, "second");
}

TEST_F(HudMessages, AnEmptyTextOrAMissingPictureShowsWhatThereIs) {
  auto picture = std::make_shared<engine::Sprite>();
  struct Case {
    const char* what;
    std::shared_ptr<engine::Sprite> image;
    std::string text;
    bool pictureShown;
  };
  // The last row follows one with a picture, so it also shows that the old sprite is cleared away.
  const Case cases[] = {
      {"text without a picture", nullptr, "words", false},
      {"a picture without text", picture, "", true},
      {"neither", nullptr, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Queue(Massage(c.image, c.text, 0.5f));
    bool sawOpen = false;
    for (int i = 0; i < 60 * 3 && !sawOpen; ++i) {
      Step();
      sawOpen = FullyVisible();
    }
    ASSERT_TRUE(sawOpen) << "the box opens and shows its content";
    // Measured only once the box is fully open, when its content has taken its place.
    engine::Rect textRect = engine::RectTransformOf(box()->text->gameObject()).screenRect();
    engine::Rect pictureRect = engine::RectTransformOf(box()->image->gameObject()).screenRect();
    if (c.pictureShown) {
      EXPECT_GE(textRect.xMin(), pictureRect.xMax()) << "the text stands beside the picture";
    } else {
      EXPECT_LT(textRect.xMin(), pictureRect.center().x) << "the text takes the picture's place";
    }
    EXPECT_EQ(box()->image->gameObject().activeSelf(), c.pictureShown);
    EXPECT_EQ(box()->image->sprite, c.image);
    EXPECT_EQ(box()->text->text, c.text);
    // Runs the box to its close, so the next case does not start on this one's content.
    Watch(60 * 5);
    EXPECT_FALSE(box()->Busy()) << "and closes after its time";
  }
}

TEST_F(HudMessages, ANegativeOrNotANumberTimeClosesAsSoonAsItHasOpened) {
  // Comparisons with a value that is not a number are false, so a countdown waiting for one to
  // come true might never end.
  for (float t : {-5.0f, std::nanf("")}) {
    SCOPED_TRACE(t);
    openings = 0;
    Queue(Massage(nullptr, "odd time", t));
    int frames = 0;
    // Counts every frame from queueing to closing, which Watch does not report. The state is read
    // before and after each step to catch the moment an opening begins.
    while (frames < 600 && (hud->MassageListCount() > 0 || box()->Busy())) {
      bool opening = InState("MassageShow");
      Step();
      ++frames;
      if (!opening && InState("MassageShow")) ++openings;
    }
    EXPECT_EQ(openings, 1);
    // Opening and closing take a quarter of a second each, and a few frames between.
    EXPECT_LE(frames, 40);
    EXPECT_FALSE(box()->Busy());
  }
}

// Uses the plain street fixture because HudMessages switches off the arrival hint, the very thing
// tested here.
TEST_F(HudStreet, TheStreetShowsItsArrivalHintInThePlayersLanguageOnce) {
  struct Case {
    Languages language;
    const char* text;
  };
  const Case cases[] = {
      {Languages::en, "Press Interact to use doors, terminals and other objects."},
      {Languages::es, "Pulsa Interactuar para usar puertas, terminales y otros objetos."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageName(c.language));
    // Set before loading, so the new scene starts in this language.
    GlobalSettings::Language(c.language);
    Load();
    MassageBox* box = MassageBox::Instance();
    // With the 20 frames Load has already run, this is 80 frames after arrival, past the
    // one-second delay.
    Step(60);
    ASSERT_TRUE(box->Busy()) << "the hint shows a second after arrival";
    EXPECT_EQ(box->text->text, c.text);
    PopUp* hint = PopUpMassages::Instance()->GetHintByName("InteractHelp");
    EXPECT_EQ(hint->numbersOfDisplay, 1);
    StepSeconds(8);
    EXPECT_FALSE(box->Busy()) << "gone after its six seconds";
    hud->ShowHintMassage("InteractHelp");
    // Half a second is twice the opening time, so a box that wrongly opened would be busy by now.
    Step(30);
    EXPECT_FALSE(box->Busy()) << "its show limit is one";
  }
  // An unknown name must leave a log line and add nothing to the list.
  hud->ShowHintMassage("NoSuchHint");
  EXPECT_TRUE(log.Contains("CanvasUIController: no hint \"NoSuchHint\" to show"));
  EXPECT_EQ(hud->MassageListCount(), 0);
}

}  // namespace
}  // namespace game
