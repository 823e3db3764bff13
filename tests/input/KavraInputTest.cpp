// Named actions: key repeat of watched actions, disable requests, intents, the navigation
// vector, pads and their pairing, device tracking and button hints.
#include <cmath>
#include <vector>

#include "InputRig.h"
#include "engine/Log.h"
#include "input/GameActions.h"
#include "input/InputGlyph.h"
#include "input/PlayerInput.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

using State = KavraInput::ActionState;

// Tests follow one pattern: put raw key or pad events into the rig through in(), run Frame() so
// that the input system takes them in, then ask KavraInput's static queries. An event has no
// effect on the queries until a frame has run, so the order of these calls matters in each test.
class KavraInputTest : public InputRig {
protected:
    // Looks the instance up on each call instead of keeping a reference, so a test that resets the
    // engine and creates the input object again reads the new one. I() is dereferenced unchecked,
    // so the input object must exist first.
    static KavraInput& kv() { return *KavraInput::I(); }
    static constexpr int kPad = 3;
};

TEST_F(KavraInputTest, HeldNavigateIsDownOnceThenRepeatsFromDelayPlusOnePeriod) {
    // The key goes down once and stays down for the whole loop, so each later repeat comes from
    // the watcher's own timing and not from new key events.
    in().KeyDown(Key::Right);
    // Taken before the first Frame(), with one step added, so that t is 0 in the frame that sees
    // the press and the due times below can be compared with it directly.
    const double pressTime = Time::unscaledTime + kStep;  // the press is seen in the next frame
    std::vector<double> repeats;
    int downs = 0;
    for (int f = 0; f < 64; ++f) {  // one second
        Frame();
        const double t = Time::unscaledTime - pressTime;
        if (KavraInput::IsRightButtonDown()) {
            ++downs;
            EXPECT_EQ(f, 0);
        }
        const bool repeating = KavraInput::IsRightButtonRepeating();
        // The press itself also counts as a repeat, so a menu that listens only for repeats moves
        // at once. It is kept out of the vector, which holds just the timed repeats.
        if (f == 0) {
            EXPECT_TRUE(repeating);
        }
        if (f > 0 && repeating) repeats.push_back(t);
        EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kMenuNavigate));
        // All four directions share the single navigate action, so a direction query has to look
        // at the action's value too. Holding right must not make left repeat.
        EXPECT_FALSE(KavraInput::IsLeftButtonRepeating());
    }
    EXPECT_EQ(downs, 1);
    // 0.35 s delay, then every 0.1 s: 0.45, 0.55, ..., 0.95 s; each seen within two frames.
    ASSERT_EQ(repeats.size(), 6u);
    // The lower bound shows that no repeat comes early, and the upper one allows two frames of
    // lag. For i = 5 the due time is 0.45 + 0.5 = 0.95 s. The 1e-9 only absorbs floating-point
    // rounding.
    for (size_t i = 0; i < repeats.size(); ++i) {
        const double due = 0.45 + 0.1 * double(i);
        EXPECT_GE(repeats[i], due - 1e-9) << i;
        EXPECT_LE(repeats[i], due + 2 * kStep + 1e-9) << i;
    }

    // Up lasts for a single frame: the first frame after the release reports it, and the second
    // finds the watcher back in Off.
    in().KeyUp(Key::Right);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionUp(GameActions::kMenuNavigate));
    EXPECT_FALSE(KavraInput::IsActionOn(GameActions::kMenuNavigate));
    Frame();
    EXPECT_FALSE(KavraInput::IsActionUp(GameActions::kMenuNavigate));
    EXPECT_EQ(
        KavraInput::FindWatcher(KavraInput::GetAction(GameActions::kMenuNavigate))->actionState,
        State::Off);
}

TEST_F(KavraInputTest, LongFrameQueuesAtMostFourStatesAndPlaysThemOutOnePerFrame) {
    in().KeyDown(Key::Down);
    Frame();
    // The watcher is fetched once and kept, because its queue is read after the stall. It is
    // asserted non-null since it is dereferenced below.
    auto* w = KavraInput::FindWatcher(KavraInput::GetAction(GameActions::kMenuNavigate));
    ASSERT_NE(w, nullptr);
    Time::fixedStep = 1.2f;  // a stall: nine repeats are owed at once
    // The long frame is run on the engine directly, with its own length, and the rig's BeginFrame
    // is then called by hand. The key is still held, so the whole 1.2 s counts towards repeats.
    Engine::RunFrame(1.2);
    in().BeginFrame();
    // The normal step has to be back before the queue is played out, or the frames in the loop
    // below would be stalls as well.
    Time::fixedStep = kStep;
    // The cap keeps a stall from sending the menu running on for many frames afterwards: repeats
    // beyond the limit are dropped and not owed.
    EXPECT_EQ(w->pendingCount(), KavraInput::ActionWatcher::kMaxQueuedForRepeat);
    int repeating = 0;
    // Each normal frame takes one state from the queue, so four queued repeats give four frames in
    // a row that report a repeat.
    for (int f = 0; f < 4; ++f) {
        Frame();
        if (KavraInput::IsDownButtonRepeating()) ++repeating;
    }
    EXPECT_EQ(repeating, 4);
}

TEST_F(KavraInputTest, PressAndReleaseWithinOneFrameGiveOneDownThenOneUp) {
    // Both events arrive before any frame has run. The press must not be lost because the key is
    // already up again, so Down and Up are spread over two frames, and the third frame reports
    // neither.
    in().KeyDown(Key::Return);
    in().KeyUp(Key::Return);
    Frame();
    EXPECT_TRUE(KavraInput::IsSelectButtonDown());
    Frame();
    EXPECT_FALSE(KavraInput::IsSelectButtonDown());
    EXPECT_TRUE(KavraInput::IsActionUp(GameActions::kMenuSelect));
    Frame();
    EXPECT_FALSE(KavraInput::IsActionUp(GameActions::kMenuSelect));
}

TEST_F(KavraInputTest, DisableRequestsSilenceQueriesUnlessIgnored) {
    // The request is made before the press, so the queries are blocked from the first frame in
    // which the key is seen.
    KavraInput::AddDisableRequest();
    in().KeyDown(Key::Space);
    Frame();
    EXPECT_FALSE(KavraInput::IsSelectButtonDown());
    EXPECT_FALSE(KavraInput::IsIntentButtonDown());
    EXPECT_FALSE(KavraInput::IsActionOn(GameActions::kMenuSelect));
    EXPECT_FALSE(KavraInput::IsActionRepeating(GameActions::kMenuSelect));
    // Passing true skips the disable check. The same press is visible this way, which shows that
    // requests silence the answers while the watcher goes on tracking the key.
    EXPECT_TRUE(KavraInput::IsSelectButtonDown(true));
    EXPECT_TRUE(KavraInput::IsIntentButtonDown(true));
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kMenuSelect, true));

    // One request is removed twice. The count must stop at 0: at -1, the next AddDisableRequest
    // would only bring it back to 0 and input would stay enabled.
    KavraInput::RemoveDisableRequest();
    KavraInput::RemoveDisableRequest();
    EXPECT_EQ(kv().disableRequests, 0);
    // No frame has run since the blocked queries, so this is still the frame of the press and Down
    // shows again as soon as the block is gone.
    EXPECT_TRUE(KavraInput::IsSelectButtonDown());
    KavraInput::AddDisableRequest();
    EXPECT_TRUE(KavraInput::isDisabled());
}

// Keys held together and the direction expected from them, with y positive upwards: Down gives -1
// and W gives 1.
struct NavCase {
    std::vector<Key> keys;
    int x, y;
};

// Uses WithParamInterface because the fixture already derives from the test base class;
// TestWithParam would bring in that base a second time.
class NavigationVectorTest : public KavraInputTest,
                             public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationVectorTest, FirstRepeatingDirectionInLeftRightUpDownOrder) {
    // All keys go down before the one frame, so the order in the list plays no part and only the
    // order of the checks decides.
    for (Key k : GetParam().keys) in().KeyDown(k);
    Frame();
    const auto v = KavraInput::GetNavigationVector();
    EXPECT_EQ(v.x, GetParam().x);
    EXPECT_EQ(v.y, GetParam().y);
    Frame();  // held but not repeating yet
    EXPECT_EQ(KavraInput::GetNavigationVector(), (KavraInput::IntVec2{0, 0}));
}

// Left with Up gives (-1, 0) and Up with Right gives (1, 0), since the horizontal directions are
// asked first and the result is never diagonal. With S, W and D held, Right is found before the
// opposed vertical keys matter. The empty list covers no input at all.
INSTANTIATE_TEST_SUITE_P(Order, NavigationVectorTest,
                         ::testing::Values(NavCase{{Key::Left, Key::Up}, -1, 0},
                                           NavCase{{Key::Up, Key::Right}, 1, 0},
                                           NavCase{{Key::S, Key::W, Key::D}, 1, 0},
                                           NavCase{{Key::Down}, 0, -1}, NavCase{{Key::W}, 0, 1},
                                           NavCase{{}, 0, 0}),
                         [](const ::testing::TestParamInfo<NavCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the joined key names go through CaseName.
                             std::string keys;
                             for (Key k : info.param.keys) keys += std::string(KeyName(k)) + " ";
                             return CaseName(keys);
                         });

TEST_F(KavraInputTest, UnwatchedActionsFallBackToTriggeredAndLogTheFixedErrors) {
    // Escape drives both the cancel and the back action, so one press serves both checks.
    in().KeyDown(Key::Escape);
    Frame();
    EXPECT_TRUE(KavraInput::IsCancelButtonDown());  // unwatched: triggered this frame
    EXPECT_TRUE(KavraInput::IsActionDown(GameActions::kMenuBack));
    Frame();
    // The key is still held, but the fallback reports only the frame of the trigger. Without a
    // watcher there is no held state to ask for.
    EXPECT_FALSE(KavraInput::IsCancelButtonDown());

    // Cleared so that each message below can be counted as exactly one. The four queries need a
    // watcher; lacking one, each logs its own error and returns false or 0.
    Log::ClearRecord();
    EXPECT_FALSE(KavraInput::IsActionOn(GameActions::kMenuCancel));
    EXPECT_FALSE(KavraInput::IsActionRepeating(GameActions::kMenuCancel));
    EXPECT_FALSE(KavraInput::IsActionUp(GameActions::kMenuCancel));
    EXPECT_EQ(KavraInput::GetActionLifetime(GameActions::kMenuCancel), 0);
    for (const char* text : {"Checking if action is on, but we never started processing it!",
                             "Checking if action is repeating, but we never started processing it!",
                             "Checking if action is up, but we never started processing it!",
                             "Trying to get action lifetime, but we never started processing it!"})
        EXPECT_EQ(Log::Count(LogLevel::Error, text), 1) << text;
}

TEST_F(KavraInputTest, ReadingAnActionOfADisabledMapWarns) {
    InputAction* move = KavraInput::GetAction(GameActions::kGameMove);
    ASSERT_NE(move, nullptr);
    // Disabled only after the lookup, because a lookup by name enables the map. For the same
    // reason the two reads below pass the pointer and not the name.
    move->map()->Disable();
    Log::ClearRecord();
    EXPECT_FALSE(KavraInput::IsActionTriggered(move));
    EXPECT_EQ(KavraInput::GetActionVector(move), Vec2{});
    EXPECT_EQ(Log::Count(LogLevel::Warning,
                         "Checking if action [Move] is triggered, but it is a part of map [Game], "
                         "which has not been enabled."),
              1);
    EXPECT_EQ(Log::Count(LogLevel::Warning,
                         "Trying to read action [Move], but it is a part of map [Game], which has "
                         "not been enabled."),
              1);
    // Looking it up by name enables it again.
    in().KeyDown(Key::A);
    // The result is dropped on purpose: the call is made to enable the map. It has to come before
    // the frame so that the held key is read with the map on.
    KavraInput::GetAction(GameActions::kGameMove);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionTriggered(GameActions::kGameMove));
    EXPECT_EQ(KavraInput::GetActionVector(GameActions::kGameMove), (Vec2{-1, 0}));
}

TEST_F(KavraInputTest, MoveTriggersOnPressAndPreviewIsHeldThenUp) {
    // The preview is held throughout the movement checks, which shows that the two actions do not
    // disturb each other.
    in().KeyDown(Key::LeftShift);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kGameTogglePreview));
    in().KeyDown(Key::Right);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionTriggered(GameActions::kGameMove));
    EXPECT_EQ(KavraInput::GetActionVector(GameActions::kGameMove), (Vec2{1, 0}));
    Frame();
    // Triggered holds only for the frame in which the value changed, while the vector goes on
    // giving the held direction. Code that moves step by step needs the first, continuous movement
    // the second.
    EXPECT_FALSE(KavraInput::IsActionTriggered(GameActions::kGameMove));
    EXPECT_EQ(KavraInput::GetActionVector(GameActions::kGameMove), (Vec2{1, 0}));
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kGameTogglePreview));
    in().KeyUp(Key::LeftShift);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionUp(GameActions::kGameTogglePreview));
}

TEST_F(KavraInputTest, PadsArePairedOnConnectAndTheirButtonsDriveActionsUntilRemoved) {
    // No pairing call is made here: the frame after the connection pairs the pad by itself.
    in().PadConnected(kPad, "Xbox Series X Controller");
    Frame();
    EXPECT_TRUE(kv().playerInput->IsPaired(kPad));
    in().PadButtonChange(kPad, PadButton::A, true);
    Frame();
    EXPECT_TRUE(KavraInput::IsSelectButtonDown());
    // The device last used decides the two flags and the glyph set, so a single pad button
    // switches the hints from keyboard to pad pictures.
    EXPECT_TRUE(InputWatcher::isUsingGamepad);
    EXPECT_FALSE(InputWatcher::isUsingKeyboard);
    EXPECT_EQ(InputWatcher::gamepadType(), GamepadType::Xbox);
    EXPECT_EQ(KavraInput::GetGlyph(InputActionType::Select), "glyph_xbox_a");
    Frame(2);
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kMenuSelect));

    // The A button is still down when the pad goes, and no release event will follow. Removal
    // itself has to release the action, or it would stay on.
    in().PadRemoved(kPad);
    Frame();
    EXPECT_FALSE(kv().playerInput->IsPaired(kPad));
    EXPECT_TRUE(KavraInput::IsActionUp(GameActions::kMenuSelect));
    EXPECT_EQ(InputWatcher::gamepadType(), GamepadType::None);

    // One key press turns the flags and the glyphs back to the keyboard.
    in().KeyDown(Key::Return);
    Frame();
    EXPECT_TRUE(InputWatcher::isUsingKeyboard);
    EXPECT_FALSE(InputWatcher::isUsingGamepad);
    EXPECT_EQ(KavraInput::GetGlyph(InputActionType::Select), "glyph_kb_enter");
}

TEST_F(KavraInputTest, PadAlreadyConnectedAtStartIsPaired) {
    // The scene is thrown away and built again so that the pad is present before the input object
    // is created. Pairing must then come from looking at the pads already connected, and it is
    // checked without running a frame.
    Engine::Reset();
    in().Reset();
    in().PadConnected(8, "Steam Deck");
    CreateInputObject();
    EXPECT_TRUE(kv().playerInput->IsPaired(8));
}

TEST_F(KavraInputTest, StickMovesWithDeadZoneAndNavigatesOneAxisAtATime) {
    in().PadConnected(kPad, "Generic Pad");
    in().PadAxisChange(kPad, PadAxis::LeftX, 0.1f);  // inside the dead zone
    Frame();
    EXPECT_EQ(KavraInput::GetActionVector(GameActions::kGameMoveStick), Vec2{});
    EXPECT_FALSE(KavraInput::IsIntentButtonDown());

    // Magnitude is about 0.63, past the dead zone but short of full, so the vector must lie
    // between 0 and 1. The negative pad y must come out positive, as up is positive in the game.
    in().PadAxisChange(kPad, PadAxis::LeftX, 0.6f);
    in().PadAxisChange(kPad, PadAxis::LeftY, -0.2f);  // pads report up as negative
    Frame();
    const Vec2 v = KavraInput::GetActionVector(GameActions::kGameMoveStick);
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_LT(v.Magnitude(), 1);
    EXPECT_TRUE(KavraInput::IsIntentButtonDown());
    // x at 0.6 outweighs y at 0.2, so the menu sees Right alone, although the movement vector
    // above keeps both parts.
    EXPECT_TRUE(KavraInput::IsRightButtonDown());
    EXPECT_FALSE(KavraInput::IsUpButtonDown());  // the stick steers menus along one axis

    // 0.97 must already count as full deflection, so a stick that never quite reaches 1 can still
    // give full speed.
    in().PadAxisChange(kPad, PadAxis::LeftX, 0.97f);
    in().PadAxisChange(kPad, PadAxis::LeftY, 0);
    Frame();
    EXPECT_FLOAT_EQ(KavraInput::GetActionVector(GameActions::kGameMoveStick).Magnitude(), 1);
}

TEST_F(KavraInputTest, TriggersAndShouldersHoldThePreview) {
    in().PadConnected(kPad, "PS5 Controller");
    in().PadAxisChange(kPad, PadAxis::TriggerLeft, 0.8f);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kGameTogglePreview));
    // An analogue trigger is read as a button. A preview already held stays on at 0.45 and ends at
    // 0.1, so small wavering of the finger does not switch it off and on.
    in().PadAxisChange(kPad, PadAxis::TriggerLeft, 0.45f);  // above the release point
    Frame();
    EXPECT_TRUE(KavraInput::IsActionOn(GameActions::kGameTogglePreview));
    in().PadAxisChange(kPad, PadAxis::TriggerLeft, 0.1f);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionUp(GameActions::kGameTogglePreview));
    // The hint shows the shoulder button even though the trigger was the control just used.
    EXPECT_EQ(KavraInput::GetGlyph(InputActionType::Preview), "glyph_ps_l1");
}

TEST_F(KavraInputTest, StopProcessingRemovesTheWatcherAtTheLastRequest) {
    InputAction* cancel = KavraInput::GetAction(GameActions::kMenuCancel);
    // The arguments are the delay in seconds and the rate in repeats per second. The watcher
    // stores the rate as a period: 1 / 20 = 0.05 s.
    KavraInput::StartProcessingAction(cancel, 0.2f, 20);
    // A second request adds to the count and leaves the delay and rate of the first as they were.
    KavraInput::StartProcessingAction(cancel);
    auto* w = KavraInput::FindWatcher(cancel);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->watchRequests, 2);
    EXPECT_FLOAT_EQ(w->repeatDelay, 0.2f);
    EXPECT_FLOAT_EQ(w->repeatRate, 0.05f);
    // Every start needs its own stop: the first one takes the count from 2 to 1 and the watcher
    // stays. After the second it is gone, so w is not used again.
    KavraInput::StopProcessingAction(cancel);
    EXPECT_NE(KavraInput::FindWatcher(cancel), nullptr);
    KavraInput::StopProcessingAction(cancel);
    EXPECT_EQ(KavraInput::FindWatcher(cancel), nullptr);
}

TEST_F(KavraInputTest, ProcessorDisabledReleasesAndIgnoresWatchedActions) {
    InputAction* select = KavraInput::GetAction(GameActions::kMenuSelect);
    in().KeyDown(Key::Return);
    Frame(3);
    // Return is still physically held. Switching the processor off must report Up once, so that
    // nothing waits for a release that will not be seen.
    KavraInput::SetActionProcessorEnabled(false);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionUp(select));
    in().KeyUp(Key::Return);
    Frame();
    in().KeyDown(Key::Return);
    Frame();
    EXPECT_FALSE(KavraInput::IsActionDown(select));
    EXPECT_FALSE(KavraInput::IsActionOn(select));
    // The key was pressed again while the processor was off. It is still held now, so the next
    // frame treats it as a new press and reports Down.
    KavraInput::SetActionProcessorEnabled(true);
    Frame();
    EXPECT_TRUE(KavraInput::IsActionDown(select));
}

TEST_F(KavraInputTest, UnknownActionIsLoggedOnceAndReadsAsNothing) {
    EXPECT_EQ(KavraInput::GetAction("Menu/Nothing"), nullptr);
    // This is the second lookup of the same missing name, yet the error count below is still 1, so
    // repeated queries do not flood the log. The query itself gives false for the null action.
    EXPECT_FALSE(KavraInput::IsActionDown("Menu/Nothing"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "No action named 'Menu/Nothing'"), 1);
}

struct PadName {
    const char* name;
    GamepadType type;
};
// Needs no rig, since the type is worked out from the name alone.
class GamepadTypeTest : public ::testing::TestWithParam<PadName> {};
TEST_P(GamepadTypeTest, FamilyFromProductName) {
    EXPECT_EQ(InputWatcher::TypeFromName(GetParam().name), GetParam().type);
}
// The last two names belong to none of the known families and must give Unknown instead of the
// nearest match.
INSTANTIATE_TEST_SUITE_P(
    Names, GamepadTypeTest,
    ::testing::Values(PadName{"Xbox 360 Controller", GamepadType::Xbox},
                      PadName{"Xbox Series X Controller", GamepadType::Xbox},
                      PadName{"PS5 Controller", GamepadType::DualSense},
                      PadName{"Sony Interactive Entertainment DualSense Wireless Controller",
                              GamepadType::DualSense},
                      PadName{"Steam Deck", GamepadType::SteamDeck},
                      PadName{"8BitDo Pro 2", GamepadType::Unknown},
                      PadName{"PS4 Controller", GamepadType::Unknown}),
    [](const ::testing::TestParamInfo<PadName>& info) { return CaseName(info.param.name); });

struct ParseCase {
    const char* text;
    InputActionType type;
};
class GlyphParseTest : public ::testing::TestWithParam<ParseCase> {};
TEST_P(GlyphParseTest, ParsesTheThreeGlyphTagsAndWarnsOnAnythingElse) {
    // Warnings are expected here, so they are kept from the output while still being recorded for
    // the count.
    Log::SetEcho(false);
    Log::ClearRecord();
    EXPECT_EQ(InputGlyph::Parse(GetParam().text), GetParam().type);
    const std::string warning = std::string("Cannot parse Input Action '") + GetParam().text + "'";
    // The comparison yields 1 or 0, so a bad tag must warn exactly once and a good one not at all.
    EXPECT_EQ(Log::Count(LogLevel::Warning, warning), GetParam().type == InputActionType::None);
}
// Tags are matched whole and by case: the full action name with Toggle in it is refused, and so is
// the empty text.
INSTANTIATE_TEST_SUITE_P(Tags, GlyphParseTest,
                         ::testing::Values(ParseCase{"Game/Move", InputActionType::Move},
                                           ParseCase{"Menu/Select", InputActionType::Select},
                                           ParseCase{"Game/Preview", InputActionType::Preview},
                                           ParseCase{"Game/Toggle Preview", InputActionType::None},
                                           ParseCase{"menu/select", InputActionType::None},
                                           ParseCase{"", InputActionType::None}),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                             // Lower case is a case of its own: the tags are case-sensitive.
                             const std::string text = info.param.text;
                             const bool lower = !text.empty() && text[0] >= 'a' && text[0] <= 'z';
                             return CaseName((lower ? "lower " : "") + text);
                         });

// Derives from Component so that it can be attached to an object, and from GlyphPicture so that
// the glyph can drive it. An empty string stands for hidden.
class RecordingPicture : public Component, public GlyphPicture {
public:
    void ShowGlyph(const std::string& t) override { shown = t; }
    void HideGlyph() override { shown.clear(); }
    std::string shown;
};

TEST_F(KavraInputTest, GlyphFollowsTheDeviceAndShiftsItsNeighbour) {
    GameObject* neighbour = GameObject::Create("Label");
    neighbour->transform.localPosition = {1, 2, 0};
    GameObject* o = GameObject::Create("Glyph");
    o->transform.localScale = {0.5f, 0.5f, 1};
    // Added before the glyph, which is expected to find it on its own object: sprite is never set
    // here.
    auto* picture = o->AddComponent<RecordingPicture>();
    auto* glyph = o->AddComponent<InputGlyph>();
    glyph->action = InputActionType::Select;
    glyph->showBehavior = InputGlyph::ShowBehavior::ShowWithController;
    glyph->shiftBuffer = 0.25f;
    glyph->shiftDirection = InputGlyph::ShiftDirection::Right;
    glyph->SetShiftObject(&neighbour->transform);
    // Called by hand to set the first state without a frame. No pad is in use, so
    // ShowWithController hides the picture and leaves the neighbour at x = 1.
    glyph->UpdateGlyph();
    EXPECT_EQ(glyph->sprite, picture);
    EXPECT_FALSE(glyph->shown);
    EXPECT_EQ(picture->shown, "");
    EXPECT_FLOAT_EQ(neighbour->transform.localPosition.x, 1);

    in().PadConnected(kPad, "Sony DualSense");
    in().PadButtonChange(kPad, PadButton::A, true);
    Frame();
    EXPECT_TRUE(glyph->shown);
    EXPECT_EQ(picture->shown, "glyph_ps_cross");
    // 1 + 0.5 + 0.25 = 1.75: the start position, an amount equal to the glyph's scale, and the
    // buffer.
    EXPECT_FLOAT_EQ(neighbour->transform.localPosition.x, 1.75f);

    in().KeyDown(Key::M);
    Frame();
    EXPECT_FALSE(glyph->shown);
    // The neighbour returns to exactly where it began, so showing and hiding repeatedly does not
    // make it drift.
    EXPECT_FLOAT_EQ(neighbour->transform.localPosition.x, 1);
}

TEST(GlyphSets, EverySetHasExactlyOnePictureForEveryAction) {
    Log::SetEcho(false);
    Log::ClearRecord();
    // Action values 1 to 8 are tried in every set, so a new action needs this bound raised. rfind
    // with position 0 serves as a test for the prefix.
    for (const ActionGlyphData& set :
         {ActionGlyphData::Keyboard(), ActionGlyphData::Xbox(), ActionGlyphData::DualSense(),
          ActionGlyphData::SteamDeck(), ActionGlyphData::Generic()})
        for (int a = 1; a <= 8; ++a)
            EXPECT_EQ(set.Find(static_cast<InputActionType>(a)).rfind("glyph_", 0), 0u)
                << set.name << " " << a;
    EXPECT_EQ(Log::Count(LogLevel::Error, "ActionGlyphData"), 0);

    // Move has two pictures and Back has none. Both lookups return an empty name and log one error
    // each, hence the count of 2.
    ActionGlyphData broken;
    broken.name = "broken";
    broken.pairs = {{InputActionType::Move, "a"}, {InputActionType::Move, "b"}};
    EXPECT_EQ(broken.Find(InputActionType::Move), "");
    EXPECT_EQ(broken.Find(InputActionType::Back), "");
    EXPECT_EQ(Log::Count(LogLevel::Error, "ActionGlyphData 'broken'"), 2);
}

}  // namespace
}  // namespace pellix::test
