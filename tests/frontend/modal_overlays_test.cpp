/*
 * Checks which input the help panel and the quit question keep for themselves. Commands and
 * pointer events go to the overlays first, and the outcome says whether the input passes on to
 * what lies beneath, was taken, or means quit. The question can lie over the panel, and answering
 * it with Stay uncovers what was there.
 */
#include "frontend/modal_overlays.h"

#include <gtest/gtest.h>

namespace {

using frontend::Command;
using frontend::ModalOverlays;
using Outcome = frontend::ModalOverlays::Outcome;

TEST(ModalOverlays, WithNothingOpenEverythingPassesOn) {
    ModalOverlays overlays;
    for (Command command : {Command::Press, Command::Back, Command::Left, Command::Shortcut, Command::FocusNext})
        EXPECT_EQ(overlays.command(command), Outcome::Passed);
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Press, 10, 10), Outcome::Passed);
    EXPECT_EQ(overlays.shown(), nullptr);
}

TEST(ModalOverlays, TheHelpPanelClosesOnAPressAndLetsTheFocusMoveUnderIt) {
    ModalOverlays overlays;
    overlays.toggleHelp();
    ASSERT_NE(overlays.shown(), nullptr);
    EXPECT_EQ(overlays.command(Command::FocusNext), Outcome::Passed);
    EXPECT_EQ(overlays.command(Command::Down), Outcome::Passed);
    EXPECT_EQ(overlays.command(Command::Shortcut), Outcome::Taken) << "a level must not start under the panel";
    // Moving the pointer is swallowed without closing the panel; only the press below closes it.
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Move, 10, 10), Outcome::Taken);
    EXPECT_NE(overlays.shown(), nullptr);
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Press, 10, 10), Outcome::Taken);
    EXPECT_EQ(overlays.shown(), nullptr);
    // Opened again to show that Back closes it as a press does.
    overlays.toggleHelp();
    EXPECT_EQ(overlays.command(Command::Back), Outcome::Taken);
    EXPECT_EQ(overlays.shown(), nullptr);
}

TEST(ModalOverlays, TheQuitQuestionStaysUnlessQuitIsChosen) {
    ModalOverlays overlays;
    overlays.toggleHelp();
    overlays.askToQuit();  // over the panel
    // Kept only to compare addresses: after Stay, the help panel is shown again, so the top
    // overlay is another one, not null.
    const frontend::Overlay* question = overlays.shown();
    EXPECT_EQ(overlays.command(Command::Press), Outcome::Taken) << "Stay is focused first";
    EXPECT_NE(overlays.shown(), question);
    overlays.askToQuit();
    EXPECT_EQ(overlays.command(Command::Shortcut), Outcome::Taken);
    EXPECT_EQ(overlays.command(Command::Up), Outcome::Taken);
    // Right takes the focus from Stay to Quit, so the same Press that meant staying above now
    // quits.
    EXPECT_EQ(overlays.command(Command::Right), Outcome::Taken);
    EXPECT_EQ(overlays.command(Command::Press), Outcome::Quit);
}

TEST(ModalOverlays, TheQuitQuestionsButtonsAnswerPresses) {
    using frontend::QuitQuestion;
    // Taken from the button's own rectangle, so the presses still hit if the layout moves.
    const auto centre = [](const frontend::Rect& r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };
    ModalOverlays overlays;
    overlays.askToQuit();
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Press, 5, 5), Outcome::Taken) << "beside the buttons";
    auto [stayX, stayY] = centre(QuitQuestion::kStayButton);
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Release, stayX, stayY), Outcome::Taken);
    EXPECT_NE(overlays.shown(), nullptr) << "only a press answers";
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Press, stayX, stayY), Outcome::Taken);
    EXPECT_EQ(overlays.shown(), nullptr);
    overlays.askToQuit();
    auto [quitX, quitY] = centre(QuitQuestion::kQuitButton);
    EXPECT_EQ(overlays.pointer(frontend::PointerPhase::Press, quitX, quitY), Outcome::Quit);
}

}  // namespace
