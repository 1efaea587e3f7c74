// A question box as the program shows it on the e-reader's screens: the
// whole title, both lines of the question and the three buttons, at
// 600 x 800 and at 1072 x 1448 (a size no class lists), Yes framed in solid
// black as the focused button.
#include <gtest/gtest.h>

#include <string>

#include "ReferenceImage.h"
#include "core/MessageBox.h"

namespace {

struct MessageBoxImage : zvtest::ProgramScreenTest, ::testing::WithParamInterface<std::pair<unsigned, unsigned>> {};

}  // namespace

TEST_P(MessageBoxImage, TwoLineQuestionMatchesItsReferenceImage) {
  const auto [w, h] = GetParam();
  SetUpScreen(w, h);
  ShootThenPress(dlgkey::Return);
  EXPECT_EQ(MessageBoxX("Reset every airspace class\nto its factory settings?", "Airspace class settings",
                        mbYesNoCancel),
            IdYes);
  zvtest::ExpectReferenceImage(
      shot, "ui/dialog/MessageBox_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, MessageBoxImage,
                         ::testing::Values(std::pair{600u, 800u}, std::pair{1072u, 1448u}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
